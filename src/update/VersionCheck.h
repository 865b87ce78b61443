#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The version check's rules and shared state: what the maker's site publishes, how its
// version is compared with this program's own, and what the user is asked.
namespace VersionCheck
{

// This program's version as the published one is compared with it.
inline const QString ownVersion = QStringLiteral("1.0");

// The last version text read: its first line (the application's name) and its second line
// (the published version). Empty until a version text has been read.
extern QString theAppName;
extern QString theVersionString;

// Removes the dots, then pads a two-character result with one "0" and a one-character result
// with "00": "1.0.1" is "101", "1.1" is "110", "2" is "200", "10" is "100".
QString normalizedVersion(const QString& version);
// The number formed by the leading digits of the normalised version; 0 when it begins with no
// digit. Values too large to hold read as the largest one (they are newer than anything).
quint64 versionValue(const QString& version);
// True when the published version is newer than this program's own.
bool isNewer(const QString& publishedVersion);

struct VersionText {
    QString appName;
    QString version;
};
// Line 1 and line 2 of the version text; lines end with CR, LF or CR LF, and a missing line
// reads as empty text.
VersionText readVersionText(const QByteArray& body);

// "There is a newer version of <name> available. Would you like to download it now?"
QString promptText(const QString& appName);

// The maker's web site, set when the program is built; tests point it at a server of their
// own, and an empty site turns the check off.
QUrl makerSite();
void setMakerSite(const QUrl& site);
QUrl versionInfoAddress();
QUrl downloadAddress();

} // namespace VersionCheck
