#include "ThemeFiles.h"

#include "ThemeScheme.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>

namespace
{
QByteArray mimeTypeOf(const QString& path)
{
    // Server-side include pages are pages; the desktop's database does not always say so.
    if (path.endsWith(QLatin1String(".shtml"), Qt::CaseInsensitive))
        return QByteArrayLiteral("text/html");
    static const QMimeDatabase database;
    return database.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1();
}
} // namespace

void ThemeFiles::setLiveText(const QString& path, const QByteArray& bytes)
{
    m_livePath = path;
    m_liveText = bytes;
}

void ThemeFiles::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QString path = ThemeScheme::fileOf(m_themeFolder, job->requestUrl());
    if (path.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    if (!m_livePath.isEmpty() && path == m_livePath) {
        auto* text = new QBuffer(job);
        text->setData(m_liveText);
        text->open(QIODevice::ReadOnly);
        // Typed text renders as the saved file will: the same bytes, the same type, and the
        // encoding left to the engine to find as in the file (its meta charset, say).
        job->reply(mimeTypeOf(path), text);
        return;
    }
    if (!QFileInfo(path).isFile()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* file = new QFile(path, job);
    if (!file->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    job->reply(mimeTypeOf(path), file);
}
