#include "OtherHostsGuard.h"

#include "ThemeScheme.h"

bool OtherHostsGuard::allows(const QUrl& url) const
{
    const QString scheme = url.scheme();
    // The page's own data and the blobs its scripts make stay within the page.
    if (scheme == QLatin1String(ThemeScheme::kName) || scheme == QLatin1String("data") ||
        scheme == QLatin1String("blob"))
        return true;
    static const QStringList web{QStringLiteral("http"), QStringLiteral("https"),
                                 QStringLiteral("ws"), QStringLiteral("wss")};
    return m_otherHostsAllowed && web.contains(scheme);
}

void OtherHostsGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (!allows(info.requestUrl()))
        info.block(true);
}
