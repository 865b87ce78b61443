#include "PreviewDivider.h"

#include <QMouseEvent>
#include <QPainter>

PreviewDivider::PreviewDivider(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PagePreviewDivider"));
    setAccessibleName(QStringLiteral("Page Preview divider"));
    setCursor(Qt::SplitHCursor);
    setFixedWidth(kWidth);
}

void PreviewDivider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_grabbedAt = event->position().toPoint().x();
        event->accept();
    } else
        QWidget::mousePressEvent(event);
}

void PreviewDivider::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // The bar moves with the pointer, held where it was taken.
    Q_EMIT dragged(mapToParent(event->position().toPoint()).x() - m_grabbedAt);
}

void PreviewDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().mid().color());
    painter.drawLine(rect().topLeft(), rect().bottomLeft());
    painter.drawLine(rect().topRight(), rect().bottomRight());
}
