#pragma once

#include <QList>
#include <QString>

// One window's recorded frame, keyed by its title.
struct WindowFrame {
    QString theName;
    qint32 theLeft = 0;
    qint32 theTop = 0;
    qint32 theWidth = 0;
    qint32 theHeight = 0;
};

namespace smartWindowsGlobals
{

// The frames recorded during this run, in the order the windows were first recorded.
inline QList<WindowFrame> windowSpecs;

// "Name;Left;Top;Width;Height", or an empty string when the record must not be written (the
// text before the first ";" would be empty).
QString windowDataLine(const WindowFrame& specs);

// "Vellumary_WindowData" in the user's configuration folder.
QString windowDataFilePath();

// Writes every record to the window data file, replacing its content; when the new content
// cannot be written whole, the old file stays as it was.
void saveWindowSpecs();

} // namespace smartWindowsGlobals
