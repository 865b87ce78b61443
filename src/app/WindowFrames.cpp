/*
 * Writes the shared list of window frames to a text file in the user's configuration folder. Each
 * saved line has the form name;left;top;width;height.
 */
#include "app/WindowFrames.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace smartWindowsGlobals
{

QString windowDataLine(const windowSpecsClass& specs)
{
    // Frames whose name is empty or starts with ';' produce no line and are never written. A frame
    // named "Main" at 10, 20 and sized 300 by 200 gives "Main;10;20;300;200".
    if (specs.theName.isEmpty() || specs.theName.startsWith(QLatin1Char(';')))
        return {};
    return QStringLiteral("%1;%2;%3;%4;%5")
        .arg(specs.theName)
        .arg(specs.theLeft)
        .arg(specs.theTop)
        .arg(specs.theWidth)
        .arg(specs.theHeight);
}

QString windowDataFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation);
    return QDir(folder).filePath(QStringLiteral("Vellumary_WindowData"));
}

void saveWindowSpecs()
{
    const QString path = windowDataFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile replaces the file only on commit, so a failed write leaves the earlier file in
    // place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    for (const windowSpecsClass& specs : std::as_const(windowSpecs)) {
        const QString line = windowDataLine(specs);
        if (!line.isEmpty())
            file.write(line.toUtf8() + '\n');
    }
    file.commit();
}

} // namespace smartWindowsGlobals
