/*
 * Holds the version check's rules. The published text's first two lines become a name and a
 * version. Versions become comparable numbers by dropping dots and padding to three digits. The
 * version-text and download addresses are built on the maker's site, which a static override can
 * replace.
 */
#include "VersionCheck.h"

#include <limits>
#include <optional>

namespace VersionCheck
{

QString theAppName;
QString theVersionString;

namespace
{

std::optional<QUrl>& siteOverride()
{
    static std::optional<QUrl> site;
    return site;
}

QUrl onSite(const QString& path)
{
    const QUrl site = makerSite();
    if (!site.isValid() || site.isEmpty())
        return {};
    QUrl address = site;
    QString sitePath = address.path();
    // Trailing slashes are dropped so that joining with a path that starts with "/" leaves a
    // single slash: site path "/app/" and "/a.txt" give "/app/a.txt".
    while (sitePath.endsWith(QLatin1Char('/')))
        sitePath.chop(1);
    address.setPath(sitePath + path);
    return address;
}

} // namespace

QString normalizedVersion(const QString& version)
{
    QString digits = version;
    digits.remove(QLatin1Char('.'));
    if (digits.size() == 2)
        digits += QLatin1Char('0');
    if (digits.size() == 1)
        digits += QStringLiteral("00");
    return digits;
}

quint64 versionValue(const QString& version)
{
    constexpr quint64 largest = std::numeric_limits<quint64>::max();
    quint64 value = 0;
    for (const QChar c : normalizedVersion(version)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        const quint64 digit = quint64(c.unicode() - u'0');
        // This checks for overflow before multiplying: value * 10 + digit exceeds the maximum
        // exactly when value > (max - digit) / 10 in integer division. A version too long to hold
        // therefore reads as the largest value.
        if (value > (largest - digit) / 10)
            return largest;
        value = value * 10 + digit;
    }
    return value;
}

bool isNewer(const QString& publishedVersion)
{
    return versionValue(ownVersion) < versionValue(publishedVersion);
}

VersionText readVersionText(const QByteArray& body)
{
    QList<QByteArray> lines;
    QByteArray line;
    // The loop stops once two lines are complete, so nothing after the second line break is
    // scanned.
    for (qsizetype i = 0; i < body.size() && lines.size() < 2; ++i) {
        const char c = body.at(i);
        if (c == '\r' || c == '\n') {
            lines.append(line);
            line.clear();
            if (c == '\r' && i + 1 < body.size() && body.at(i + 1) == '\n')
                ++i;
        } else {
            line.append(c);
        }
    }
    // A last line with no break still counts, while an empty trailing piece adds nothing. For
    // "App\n1.2" the loop yields one line and this step adds "1.2".
    if (lines.size() < 2 && !line.isEmpty())
        lines.append(line);
    VersionText text;
    if (!lines.isEmpty())
        text.appName = QString::fromUtf8(lines.at(0));
    if (lines.size() > 1)
        text.version = QString::fromUtf8(lines.at(1));
    return text;
}

QString promptText(const QString& appName)
{
    return QStringLiteral("There is a newer version of ") + appName +
           QStringLiteral(" available. Would you like to download it now?");
}

QUrl makerSite()
{
    if (siteOverride())
        return *siteOverride();
    return QUrl(QStringLiteral(VELLUMARY_MAKER_SITE));
}

void setMakerSite(const QUrl& site)
{
    siteOverride() = site;
}

QUrl versionInfoAddress()
{
    return onSite(QStringLiteral("/VersionInfo/Vellumary.txt"));
}

QUrl downloadAddress()
{
    return onSite(QStringLiteral("/vellumary.zip"));
}

} // namespace VersionCheck
