#include "ThemeScheme.h"

#include "ItemPath.h"

#include <QDir>
#include <QWebEngineUrlScheme>

namespace ThemeScheme
{

void registerScheme()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    QWebEngineUrlScheme scheme(kName);
    // With a host, a page's relative paths resolve against its folder as on a web server.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Neither local nor secure: the engine treats the page as a web page on a host of its own,
    // which may never load file:// and whose requests elsewhere all meet the guard (a secure
    // page's plain http requests would be refused before it, whatever the user allowed).
    scheme.setFlags({});
    QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl urlOf(const QString& themeFolder, const QString& path)
{
    QUrl url;
    url.setScheme(QLatin1String(kName));
    url.setHost(QLatin1String(kHost));
    url.setPath(QLatin1Char('/') + QDir(themeFolder).relativeFilePath(path));
    return url;
}

QString fileOf(const QString& themeFolder, const QUrl& url)
{
    if (url.scheme() != QLatin1String(kName) || url.host() != QLatin1String(kHost))
        return {};
    const QString path = QDir::cleanPath(themeFolder + url.path(QUrl::FullyDecoded));
    if (!ItemPath::isInside(path, themeFolder))
        return {};
    // A link inside the theme may lead anywhere: it is followed only while it stays inside.
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString realTheme = QFileInfo(themeFolder).canonicalFilePath();
    if (!real.isEmpty() && !ItemPath::isInside(real, realTheme))
        return {};
    return path;
}

} // namespace ThemeScheme
