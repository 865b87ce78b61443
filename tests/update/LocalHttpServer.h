#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// An HTTP server on 127.0.0.1 for the version check to talk to. Each path is given how to
// answer; a path without one is answered "404 Not Found".
class LocalHttpServer : public QObject
{
    Q_OBJECT
public:
    enum class Behaviour {
        Respond,        // writes the given bytes, then closes the connection
        NeverAnswer,    // reads the request and says nothing, ever
        EndlessBody,    // headers, then a body that goes on until the client hangs up
        EndlessHeaders, // a status line, then header lines that go on until the client hangs up
    };

    LocalHttpServer();

    QUrl site() const;
    void respond(const QString& path, const QByteArray& rawResponse);
    void neverAnswer(const QString& path);
    // The body begins with the given bytes and then goes on (up to a limit no client should
    // reach) as long as the client keeps reading.
    void sendEndlessBody(const QString& path, const QByteArray& beginning);
    // "200 OK", then header lines without end (up to the same limit) as long as the client reads.
    void sendEndlessHeaders(const QString& path);

    // "200 OK" with the body and its length.
    static QByteArray ok(const QByteArray& body);

    QStringList requestedPaths;
    int connectionsAccepted = 0;
    qint64 bytesSent = 0;
    static constexpr qint64 endlessLimit = 64 * 1024 * 1024;
    int openConnections() const;

private:
    struct Route {
        Behaviour behaviour = Behaviour::Respond;
        QByteArray bytes;
    };
    void accept();
    void readRequest(QTcpSocket* client);
    void sendMore(QTcpSocket* client, const QByteArray& chunk);
    static const QByteArray& bodyChunk();
    static const QByteArray& headerChunk(); // 64 KB of whole header lines

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QHash<QTcpSocket*, QByteArray> m_requests;
    QList<QPointer<QTcpSocket>> m_clients;
};
