#pragma once

#include <QByteArray>
#include <QString>
#include <QWebEngineUrlSchemeHandler>

// Serves the theme's files to the page preview: a file from disk, or the text area's text for
// the file it shows. Nothing outside the theme folder is served, links leading out of it
// included, and nothing is ever run: a page's template code reaches the engine as it is written.
class ThemeFiles : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void setThemeFolder(const QString& folder) { m_themeFolder = folder; }
    void setLiveText(const QString& path, const QByteArray& bytes);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QString m_themeFolder;
    QString m_livePath;
    QByteArray m_liveText;
};
