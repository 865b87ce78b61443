#pragma once

#include <QByteArray>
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

// "Name;Left;Top;Width;Height", or an empty string when the record must not be written (the
// text before the first ";" would be empty).
QString windowDataLine(const WindowFrame& frame);

// The window data file's content: one line per record that may be written, in order.
QByteArray encodeWindowFrames(const QList<WindowFrame>& frames);
