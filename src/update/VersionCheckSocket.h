#pragma once

#include "HttpResponseReader.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <optional>

class QTcpSocket;

// Fetches the version text into memory over plain HTTP/1.1 (or HTTPS), on the window's own
// event loop: no thread, so giving up never waits for one. It keeps to a few kilobytes of
// headers and body, gives up when the whole exchange takes longer than its deadline, and
// follows at most a few redirects, each within the address's own scheme. Every failure is
// silent: DownloadComplete is raised only for a whole, successful answer; finished() follows
// in every case.
class VersionCheckSocket : public QObject
{
    Q_OBJECT
public:
    // A version text is two short lines; anything longer is not one.
    static constexpr qint64 maximumBody = 4 * 1024;
    static constexpr int maximumRedirects = 5;
    static constexpr std::chrono::milliseconds defaultDeadline{20000};

    explicit VersionCheckSocket(QObject* parent = nullptr);
    ~VersionCheckSocket() override;

    // Applies to fetches started afterwards.
    void setDeadline(std::chrono::milliseconds deadline) { m_deadlineLength = deadline; }
    // Starts fetching the address and returns at once; false when the address is not an HTTP
    // or HTTPS one, or a fetch is already running.
    bool get(const QUrl& address);
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    void DownloadComplete(const QByteArray& body);
    void finished();

private:
    bool ask(const QUrl& address);
    void sendRequest();
    void readAnswer();
    void connectionEnded();
    void connectionFailed(int error);
    void takeAnswer(HttpResponseReader::State state);
    void follow(const QByteArray& location);
    void giveUp();
    void end();
    void dropConnection();

    QPointer<QTcpSocket> m_connection;
    std::optional<HttpResponseReader> m_answer;
    QUrl m_address;
    QString m_scheme;
    int m_redirects = 0;
    bool m_running = false;
    QTimer m_deadline;
    std::chrono::milliseconds m_deadlineLength = defaultDeadline;
};
