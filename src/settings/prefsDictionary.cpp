#include "prefsDictionary.h"

#include "TextFileSaver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace prefsDictionary
{

QString preferencesFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation);
    return QDir(folder).filePath(QStringLiteral("Vellumary Preferences"));
}

void getPreferences()
{
    QFile file(preferencesFilePath());
    prefsDict = file.open(QIODevice::ReadOnly) ? decodePreferences(file.read(4096)) : Preferences{};
}

void savePreferences()
{
    const QString path = preferencesFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A write that fails (a full disk) leaves the earlier file as it was.
    saveFileAtomically(path, encodePreferences(prefsDict));
}

} // namespace prefsDictionary
