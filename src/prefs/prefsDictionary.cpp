#include "prefs/prefsDictionary.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(encodePreferences(prefsDict));
    file.commit();
}

} // namespace prefsDictionary
