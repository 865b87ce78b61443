#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches the version text into memory. It keeps to a few kilobytes, gives up when the whole
// exchange takes longer than its deadline, and follows a redirect only within the address's
// own scheme. Every failure is silent: DownloadComplete is raised only for a whole, successful
// answer; finished() follows in every case.
class VersionCheckSocket : public QObject
{
    Q_OBJECT
public:
    // A version text is two short lines; anything longer is not one.
    static constexpr qint64 maximumBody = 4 * 1024;
    static constexpr std::chrono::milliseconds defaultDeadline{20000};

    explicit VersionCheckSocket(QObject* parent = nullptr);
    ~VersionCheckSocket() override;

    // Applies to fetches started afterwards.
    void setDeadline(std::chrono::milliseconds deadline) { m_deadlineLength = deadline; }
    // Starts fetching the address and returns at once; false when the address is not an HTTP
    // or HTTPS one, or a fetch is already running.
    bool get(const QUrl& address);
    bool isRunning() const;

Q_SIGNALS:
    void DownloadComplete(const QByteArray& body);
    void finished();

private:
    void checkRedirect(const QUrl& target);
    void checkAnnouncedLength();
    void readBody();
    void complete();
    void giveUp();
    void end();

    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    std::chrono::milliseconds m_deadlineLength = defaultDeadline;
    QString m_scheme;
    QByteArray m_body;
};
