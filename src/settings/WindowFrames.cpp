#include "WindowFrames.h"

#include "TextFileSaver.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace smartWindowsGlobals
{

QString windowDataLine(const WindowFrame& specs)
{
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
    QByteArray lines;
    for (const WindowFrame& specs : std::as_const(windowSpecs)) {
        const QString line = windowDataLine(specs);
        if (!line.isEmpty())
            lines += line.toUtf8() + '\n';
    }
    const QString path = windowDataFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A write that fails (a full disk) leaves the earlier file as it was.
    saveFileAtomically(path, lines);
}

} // namespace smartWindowsGlobals
