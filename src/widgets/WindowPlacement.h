#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window frame of the given size goes beside the anchor frame, within the screen's
// available area: to its right when there is room, else to its left, else at the place nearest
// to either side that fits on the screen. Its top is the anchor's top, moved as little as
// keeps it on the screen.
QPoint besidePosition(const QRect& anchorFrame, QSize frameSize, const QRect& screenArea);

// Places a window that is about to open in the middle of the main screen, frame included.
void centreOnMainScreen(QWidget* window);

// Places a window that is about to open beside the anchor window, on the anchor's screen, so
// that neither hides the other.
void placeBeside(QWidget* window, const QWidget* anchor);
