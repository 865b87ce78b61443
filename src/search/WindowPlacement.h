#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Places a window that is about to open in the middle of the main screen, frame included.
inline void centreOnMainScreen(QWidget* window)
{
    window->winId(); // the native window tells the frame's size
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}
