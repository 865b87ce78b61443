#include "update/VersionCheckSocket.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace
{
bool isWebScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}
} // namespace

VersionCheckSocket::VersionCheckSocket(QObject* parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &VersionCheckSocket::giveUp);
}

VersionCheckSocket::~VersionCheckSocket()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

bool VersionCheckSocket::get(const QUrl& address)
{
    if (m_reply || !address.isValid() || !isWebScheme(address.scheme()))
        return false;
    m_scheme = address.scheme();
    m_body.clear();

    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    m_reply = m_network->get(request);
    // Unread data waiting in the reply is bounded too, not only what is kept.
    m_reply->setReadBufferSize(maximumBody + 1);
    connect(m_reply, &QNetworkReply::redirected, this, &VersionCheckSocket::checkRedirect);
    connect(m_reply, &QNetworkReply::metaDataChanged, this,
            &VersionCheckSocket::checkAnnouncedLength);
    connect(m_reply, &QIODevice::readyRead, this, &VersionCheckSocket::readBody);
    connect(m_reply, &QNetworkReply::finished, this, &VersionCheckSocket::complete);
    m_deadline.start(m_deadlineLength);
    return true;
}

bool VersionCheckSocket::isRunning() const
{
    return m_reply != nullptr;
}

void VersionCheckSocket::checkRedirect(const QUrl& target)
{
    // An http address may not lead to a file or to another protocol, and an https one may
    // not fall back to plain http.
    if (target.scheme() == m_scheme)
        Q_EMIT m_reply->redirectAllowed();
    else
        giveUp();
}

void VersionCheckSocket::checkAnnouncedLength()
{
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > maximumBody)
        giveUp();
}

void VersionCheckSocket::readBody()
{
    if (!m_reply)
        return;
    m_body += m_reply->read(maximumBody + 1 - m_body.size());
    if (m_body.size() > maximumBody)
        giveUp();
}

void VersionCheckSocket::complete()
{
    if (!m_reply)
        return;
    readBody();
    if (!m_reply)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool answered = m_reply->error() == QNetworkReply::NoError && status >= 200 &&
                          status < 300 && m_reply->atEnd();
    const QByteArray body = m_body;
    end();
    if (answered)
        Q_EMIT DownloadComplete(body);
    Q_EMIT finished();
}

void VersionCheckSocket::giveUp()
{
    if (!m_reply)
        return;
    end();
    Q_EMIT finished();
}

void VersionCheckSocket::end()
{
    m_deadline.stop();
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    m_body.clear();
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}
