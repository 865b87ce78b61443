/*
 * Serves a fake HTTP site on a loopback port chosen by the system, so tests can script how each
 * path answers. The route setters fill m_routes ahead of time. accept takes each new connection,
 * parents it to the server and wires its readyRead to readRequest. readRequest buffers bytes per
 * socket in m_requests until a blank line ends the headers, then looks up the path and writes a
 * canned answer, stays silent, or starts streaming. Endless routes keep feeding the socket from
 * its bytesWritten signal through sendMore, and the public counters let tests see what passed.
 */
#include "LocalHttpServer.h"

#include <QTcpSocket>

LocalHttpServer::LocalHttpServer()
{
    // Port 0 lets the system pick a free port, and site() reads it back through serverPort.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
}

QUrl LocalHttpServer::site() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void LocalHttpServer::respond(const QString& path, const QByteArray& rawResponse)
{
    // insert replaces any earlier route for the same path, so for each path the last setter called
    // wins.
    m_routes.insert(path, {Behaviour::Respond, rawResponse});
}

void LocalHttpServer::neverAnswer(const QString& path)
{
    m_routes.insert(path, {Behaviour::NeverAnswer, {}});
}

void LocalHttpServer::sendEndlessBody(const QString& path, const QByteArray& beginning)
{
    m_routes.insert(path, {Behaviour::EndlessBody, beginning});
}

void LocalHttpServer::sendEndlessHeaders(const QString& path)
{
    m_routes.insert(path, {Behaviour::EndlessHeaders, {}});
}

QByteArray LocalHttpServer::ok(const QByteArray& body)
{
    // Content-Length is the body's byte count, e.g. 16 for a 16-byte body, and Connection: close
    // tells the client that the server ends the connection after the body.
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

int LocalHttpServer::openConnections() const
{
    int open = 0;
    // QPointer turns null once a socket has been deleted after its disconnect, so only live
    // sockets that are still connected are counted.
    for (const QPointer<QTcpSocket>& client : m_clients) {
        if (client && client->state() == QAbstractSocket::ConnectedState)
            ++open;
    }
    return open;
}

void LocalHttpServer::accept()
{
    // The loop drains every pending connection, because one newConnection signal can stand for
    // several.
    while (QTcpSocket* client = m_server.nextPendingConnection()) {
        // With the server as parent, sockets that are still open are deleted along with it when a
        // test ends.
        client->setParent(this);
        ++connectionsAccepted;
        m_clients.append(client);
        connect(client, &QTcpSocket::readyRead, this, [this, client] { readRequest(client); });
        // On disconnect the request buffer is dropped and the socket is deleted later, so a
        // half-read request from a closed connection does not linger in m_requests.
        connect(client, &QTcpSocket::disconnected, this, [this, client] {
            m_requests.remove(client);
            client->deleteLater();
        });
    }
}

void LocalHttpServer::readRequest(QTcpSocket* client)
{
    // operator[] creates an empty buffer on a socket's first read, and bytes accumulate across
    // readyRead signals because a request can arrive in pieces.
    QByteArray& request = m_requests[client];
    request += client->readAll();
    const qsizetype headerEnd = request.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    // Only the request line is parsed. Splitting "GET /a HTTP/1.1" on spaces gives three parts,
    // and part 1, "/a", is the path; a request line without a space gives an empty path.
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    // Clearing lets a later request on the same connection start fresh; any bytes past the blank
    // line are dropped with it.
    request.clear();
    const QString path =
        requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
    // The path is recorded before the lookup, so paths that get a 404 also show up in
    // requestedPaths.
    requestedPaths.append(path);

    const auto route = m_routes.constFind(path);
    if (route == m_routes.constEnd()) {
        bytesSent += client->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                                   "Connection: close\r\n\r\n");
        client->disconnectFromHost();
        return;
    }
    switch (route->behaviour) {
    case Behaviour::Respond:
        bytesSent += client->write(route->bytes);
        client->disconnectFromHost();
        break;
    case Behaviour::NeverAnswer:
        // The connection stays open and silent, so only the client's own timeout or hang-up ends
        // it.
        break;
    case Behaviour::EndlessBody:
        bytesSent += client->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                                   "Connection: close\r\n\r\n" +
                                   route->bytes);
        // Each bytesWritten tops the queue up again, so the writing is paced by how fast the
        // client drains it instead of piling up in memory.
        connect(client, &QTcpSocket::bytesWritten, this,
                [this, client] { sendMore(client, bodyChunk()); });
        // A first call is needed, because bytesWritten fires only after something has been
        // written.
        sendMore(client, bodyChunk());
        break;
    case Behaviour::EndlessHeaders:
        // No blank line ever follows, so from the client's side the header block never ends.
        bytesSent += client->write("HTTP/1.1 200 OK\r\n");
        connect(client, &QTcpSocket::bytesWritten, this,
                [this, client] { sendMore(client, headerChunk()); });
        sendMore(client, headerChunk());
        break;
    }
}

const QByteArray& LocalHttpServer::bodyChunk()
{
    // The chunk is built once on first use and shared by every connection.
    static const QByteArray chunk(64 * 1024, 'x');
    return chunk;
}

const QByteArray& LocalHttpServer::headerChunk()
{
    // Each line is 11 + 51 + 2 = 64 bytes, and 1024 lines make 65536 bytes, so every chunk ends on
    // a whole line.
    static const QByteArray chunk =
        QByteArray("X-Padding: " + QByteArray(51, 'x') + "\r\n").repeated(1024);
    return chunk;
}

// Whole chunks are written while fewer than two chunks wait unsent; with 64 KiB chunks the loop
// stops once 128 KiB or more are queued.
void LocalHttpServer::sendMore(QTcpSocket* client, const QByteArray& chunk)
{
    // Keeps a little queued, so the bytes flow exactly as fast as the client reads them.
    while (client->state() == QAbstractSocket::ConnectedState &&
           client->bytesToWrite() < 2 * chunk.size() && bytesSent < endlessLimit)
        bytesSent += client->write(chunk);
    // bytesSent is shared by all connections, so once the total reaches endlessLimit (64 MiB) the
    // server hangs up itself, and a client that never stops reading cannot keep a test running
    // forever.
    if (bytesSent >= endlessLimit)
        client->disconnectFromHost();
}
