#include "Drawing.h"

#include <QPainter>
#include <QSvgRenderer>

namespace Drawing
{

Rendered render(const QByteArray& svg, QSize fit)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    Rendered rendered;
    // The default size is the width and height, or the viewBox's when they are not given.
    rendered.actualSize = renderer.defaultSize();
    if (rendered.actualSize.isEmpty())
        return {};
    QSize drawn = rendered.actualSize;
    if (fit.isValid() && (drawn.width() > fit.width() || drawn.height() > fit.height()))
        drawn = drawn.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    rendered.image = QImage(drawn, QImage::Format_ARGB32_Premultiplied);
    rendered.image.fill(Qt::transparent);
    QPainter painter(&rendered.image);
    renderer.render(&painter);
    return rendered;
}

} // namespace Drawing
