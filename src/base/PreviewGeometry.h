#pragma once

#include <QColor>
#include <QRect>
#include <QSize>

// Where a picture of the given size is drawn in a canvas: centred at its actual size when it
// fits (equal sizes fit), else scaled down to fit keeping its proportions. Never enlarged.
QRect previewRect(QSize canvas, QSize picture);

// The colour of line y (0..height) of a selected tree row's gradient.
QColor rowGradientColor(int y, int height);
