/*
 * Paints the bar with its backdrop picture, or with the palette's window colour when the picture
 * is null.
 */
#include "BackdropBar.h"

#include <QPainter>

BackdropBar::BackdropBar(const QPixmap& backdrop, QWidget* parent)
    : QWidget(parent), m_backdrop(backdrop)
{
    setFocusPolicy(Qt::NoFocus);
}

void BackdropBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_backdrop.isNull()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    painter.drawPixmap(QRect(0, 0, width(), m_backdrop.height()), m_backdrop);
}
