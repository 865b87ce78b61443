/*
 * Paints the stored pixmap unscaled at the widget's top-left and repaints after each setBackdrop;
 * a null pixmap leaves it unpainted.
 */
#include "IconCanvas.h"

#include <QPainter>

IconCanvas::IconCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void IconCanvas::setBackdrop(const QPixmap& backdrop)
{
    m_backdrop = backdrop;
    update();
}

void IconCanvas::paintEvent(QPaintEvent*)
{
    if (m_backdrop.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_backdrop);
}
