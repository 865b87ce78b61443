#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// SVG drawings: pictures written as text, shown from the text as it is edited.
namespace Drawing
{

struct Rendered {
    QImage image;     // null when the text is no drawing that renders
    QSize actualSize; // from the drawing's width and height, or else its viewBox
};

// Renders the drawing at its own size, or scaled down to fit within `fit` (device pixels).
Rendered render(const QByteArray& svg, QSize fit);

} // namespace Drawing
