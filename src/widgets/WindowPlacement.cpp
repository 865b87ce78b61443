#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace
{

// Between two windows side by side, so that their edges do not read as one.
constexpr int WindowGap = 8;

// The nearest start, from wanted, of a length that fits between first and last (inclusive);
// the start of the room when it is too short.
int nearestFit(int wanted, int length, int first, int last)
{
    return std::max(first, std::min(wanted, last + 1 - length));
}

// The native window tells the frame's size.
QSize frameSizeOf(QWidget* window)
{
    window->winId();
    return window->frameGeometry().size();
}

} // namespace

QPoint besidePosition(const QRect& anchorFrame, QSize frameSize, const QRect& screenArea)
{
    const int right = anchorFrame.right() + 1 + WindowGap;
    const int left = anchorFrame.left() - WindowGap - frameSize.width();
    int x;
    if (right + frameSize.width() <= screenArea.right() + 1) {
        x = right;
    } else if (left >= screenArea.left()) {
        x = left;
    } else {
        const int fromRight =
            nearestFit(right, frameSize.width(), screenArea.left(), screenArea.right());
        const int fromLeft =
            nearestFit(left, frameSize.width(), screenArea.left(), screenArea.right());
        x = std::abs(fromRight - right) <= std::abs(fromLeft - left) ? fromRight : fromLeft;
    }
    const int y =
        nearestFit(anchorFrame.top(), frameSize.height(), screenArea.top(), screenArea.bottom());
    return {x, y};
}

void centreOnMainScreen(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), frameSizeOf(window));
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

void placeBeside(QWidget* window, const QWidget* anchor)
{
    QScreen* screen = anchor->screen();
    if (!screen) {
        centreOnMainScreen(window);
        return;
    }
    window->setScreen(screen);
    window->move(
        besidePosition(anchor->frameGeometry(), frameSizeOf(window), screen->availableGeometry()));
}
