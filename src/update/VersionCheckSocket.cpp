/*
 * Performs one HTTP GET by hand over a QTcpSocket or QSslSocket. get checks the address and starts
 * the deadline; ask opens a connection whose connected or encrypted signal sends the request. Each
 * arrival of data goes to an HttpResponseReader, whose state decides the next step. A redirect
 * replaces the connection through follow, and a success emits DownloadComplete. Every outcome ends
 * in end() and finished(), and the reader and connection are created and dropped together.
 */
#include "VersionCheckSocket.h"

#include "VersionCheck.h"

#include <QSslSocket>
#include <QTcpSocket>

namespace
{
const QString http = QStringLiteral("http");
const QString https = QStringLiteral("https");

// What a connection may hold unread; the answer's own bounds are smaller still.
constexpr qint64 readBufferSize = 16 * 1024;

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QByteArray requestFor(const QUrl& address)
{
    // Fully encoded, the address can carry no line break into the request.
    QByteArray target =
        address.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty())
        target = "/";
    // User info is removed so that a name and password in the address never reach the Host header;
    // a port given in the address stays in it.
    const QByteArray host =
        address.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1();
    return "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\nUser-Agent: Vellumary/" +
           VersionCheck::ownVersion.toLatin1() +
           "\r\nAccept: text/plain, */*\r\nConnection: close\r\n\r\n";
}
} // namespace

VersionCheckSocket::VersionCheckSocket(QObject* parent) : QObject(parent)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &VersionCheckSocket::giveUp);
}

VersionCheckSocket::~VersionCheckSocket()
{
    dropConnection();
}

bool VersionCheckSocket::get(const QUrl& address)
{
    if (m_running || !address.isValid() || address.host().isEmpty() ||
        (address.scheme() != http && address.scheme() != https))
        return false;
    m_scheme = address.scheme();
    m_redirects = 0;
    if (!ask(address))
        return false;
    m_running = true;
    // The deadline covers the whole exchange, redirects included, because follow never restarts
    // it.
    m_deadline.start(m_deadlineLength);
    return true;
}

bool VersionCheckSocket::ask(const QUrl& address)
{
    const QString host = address.host(QUrl::FullyEncoded);
    QTcpSocket* connection = nullptr;
    if (m_scheme == https) {
        // Without TLS support in the Qt build an https address cannot be fetched, and get then
        // returns false.
        if (!QSslSocket::supportsSsl())
            return false;
        auto* secure = new QSslSocket(this);
        connect(secure, &QSslSocket::encrypted, this, &VersionCheckSocket::sendRequest);
        connection = secure;
    } else {
        connection = new QTcpSocket(this);
        connect(connection, &QTcpSocket::connected, this, &VersionCheckSocket::sendRequest);
    }
    connection->setReadBufferSize(readBufferSize);
    connect(connection, &QTcpSocket::readyRead, this, &VersionCheckSocket::readAnswer);
    connect(connection, &QTcpSocket::disconnected, this, &VersionCheckSocket::connectionEnded);
    connect(connection, &QTcpSocket::errorOccurred, this, &VersionCheckSocket::connectionFailed);
    m_connection = connection;
    m_address = address;
    m_answer.emplace(maximumBody);
    if (auto* secure = qobject_cast<QSslSocket*>(connection))
        secure->connectToHostEncrypted(host, quint16(address.port(443)));
    else
        connection->connectToHost(host, quint16(address.port(80)));
    return true;
}

void VersionCheckSocket::sendRequest()
{
    if (m_connection)
        m_connection->write(requestFor(m_address));
}

void VersionCheckSocket::readAnswer()
{
    if (m_connection && m_answer)
        takeAnswer(m_answer->read(m_connection->readAll()));
}

void VersionCheckSocket::connectionEnded()
{
    if (!m_connection || !m_answer)
        return;
    m_answer->read(m_connection->readAll());
    takeAnswer(m_answer->closed());
}

void VersionCheckSocket::connectionFailed(int error)
{
    // A server that hangs up also ends the connection, which says whether the answer is whole.
    if (error != QAbstractSocket::RemoteHostClosedError)
        giveUp();
}

void VersionCheckSocket::takeAnswer(HttpResponseReader::State state)
{
    using State = HttpResponseReader::State;
    // Head means the headers are still incomplete, so this waits for more data.
    if (state == State::Head)
        return;
    if (state == State::Failed)
        return giveUp();
    // The headers are in: a redirect or a refusal needs none of the body.
    const int status = m_answer->status();
    if (isRedirect(status))
        return follow(m_answer->header("location"));
    if (status < 200 || status >= 300)
        return giveUp();
    // A 2xx answer whose body is still arriving waits for the next readyRead or for the server to
    // hang up.
    if (state != State::Done)
        return;
    // The body is copied out before end() resets the reader that holds it.
    const QByteArray body = m_answer->body();
    end();
    Q_EMIT DownloadComplete(body);
    Q_EMIT finished();
}

void VersionCheckSocket::follow(const QByteArray& location)
{
    // An http address may not lead to a file or to another protocol, and an https one may
    // not fall back to plain http.
    const QUrl target = m_address.resolved(QUrl::fromEncoded(location));
    // m_redirects counts the hops already taken; with maximumRedirects at 5, the sixth redirect
    // gives up.
    if (location.isEmpty() || !target.isValid() || target.host().isEmpty() ||
        target.scheme() != m_scheme || m_redirects == maximumRedirects)
        return giveUp();
    ++m_redirects;
    dropConnection();
    if (!ask(target))
        giveUp();
}

void VersionCheckSocket::giveUp()
{
    // This stops a second finished(): a timeout, an error or a hang-up can still arrive after the
    // fetch has ended.
    if (!m_running)
        return;
    end();
    Q_EMIT finished();
}

void VersionCheckSocket::end()
{
    m_running = false;
    m_deadline.stop();
    dropConnection();
}

void VersionCheckSocket::dropConnection()
{
    m_answer.reset();
    QTcpSocket* connection = m_connection;
    m_connection = nullptr;
    if (!connection)
        return;
    // Signals are cut first so that abort cannot re-enter connectionEnded or connectionFailed.
    // deleteLater is used because this may run inside one of the socket's own signal handlers.
    connection->disconnect(this);
    connection->abort();
    connection->deleteLater();
}
