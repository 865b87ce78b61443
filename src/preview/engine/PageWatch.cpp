#include "PageWatch.h"

#include <QFile>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <csignal>
#include <unistd.h>

namespace
{
// Often enough that a page allocating as fast as it can is ended a few hundred megabytes past
// the limit at worst; reading /proc costs next to nothing.
constexpr int kCheckMs = 250;
} // namespace

PageWatch::PageWatch(QWebEnginePage* page) : QObject(page), m_page(page)
{
    m_timer.setInterval(kCheckMs);
    connect(&m_timer, &QTimer::timeout, this, &PageWatch::check);
    m_timer.start();
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] { ended(); });
    // The end of a stopped page's load is no news; a page that loads is.
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok && !m_stopping && m_note)
            m_note(QString());
    });
}

void PageWatch::setNoteHandler(std::function<void(const QString&)> handler)
{
    m_note = std::move(handler);
}

void PageWatch::loadStarted()
{
    m_asked.invalidate();
    ++m_question;
}

void PageWatch::check()
{
    const qint64 pid = m_page->renderProcessPid();
    if (pid <= 0 || pid == ::getpid() || m_stopping)
        return;
    if (processMemory() > kMemoryBytes) {
        stop(tr("The page used more than %1 MB of memory and was stopped.")
                 .arg(kMemoryBytes / (1024 * 1024)));
        return;
    }
    if (m_asked.isValid()) {
        if (m_asked.elapsed() > kAnswerMs)
            stop(tr("The page stopped answering and was stopped."));
        return;
    }
    // A question in a world of our own, which the page's scripts cannot see or answer.
    m_asked.start();
    const quint64 question = ++m_question;
    m_page->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                          [watch = QPointer<PageWatch>(this), question](const QVariant&) {
                              if (watch && watch->m_question == question)
                                  watch->m_asked.invalidate();
                          });
}

void PageWatch::stop(const QString& why)
{
    const qint64 pid = m_page->renderProcessPid();
    if (pid <= 0 || pid == ::getpid())
        return;
    m_stopping = true;
    m_why = why;
    ::kill(static_cast<pid_t>(pid), SIGKILL);
}

void PageWatch::ended()
{
    loadStarted();
    const QString why = m_stopping ? m_why : tr("The page's process ended unexpectedly.");
    m_stopping = false;
    if (m_note)
        m_note(why);
}

qint64 PageWatch::processMemory() const
{
    QFile status(QStringLiteral("/proc/%1/status").arg(m_page->renderProcessPid()));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // "VmRSS:   123456 kB"
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}
