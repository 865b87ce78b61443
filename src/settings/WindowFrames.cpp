#include "WindowFrames.h"

QString windowDataLine(const WindowFrame& frame)
{
    if (frame.theName.isEmpty() || frame.theName.startsWith(QLatin1Char(';')))
        return {};
    return QStringLiteral("%1;%2;%3;%4;%5")
        .arg(frame.theName)
        .arg(frame.theLeft)
        .arg(frame.theTop)
        .arg(frame.theWidth)
        .arg(frame.theHeight);
}

QByteArray encodeWindowFrames(const QList<WindowFrame>& frames)
{
    QByteArray lines;
    for (const WindowFrame& frame : frames) {
        const QString line = windowDataLine(frame);
        if (!line.isEmpty())
            lines += line.toUtf8() + '\n';
    }
    return lines;
}
