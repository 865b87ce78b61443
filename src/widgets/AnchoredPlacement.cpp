/*
 * Moves and resizes each registered control by the difference between the actual window size and
 * the design size.
 */
#include "AnchoredPlacement.h"

#include <QWidget>

void AnchoredPlacement::add(QWidget* control, QRect designRect, int anchors)
{
    m_placements.append({control, designRect, anchors});
}

void AnchoredPlacement::apply(QSize actualSize) const
{
    const int dx = actualSize.width() - m_designSize.width();
    const int dy = actualSize.height() - m_designSize.height();
    for (const Placement& p : m_placements) {
        QRect r = p.designRect;
        // A control anchored on both sides stretches by dx, never below zero width; one anchored
        // on the right only keeps its width and shifts. With a 400-wide design and a 500-wide
        // window, a right-anchored control at x 300 moves to 400.
        if ((p.anchors & Left) && (p.anchors & Right))
            r.setWidth(std::max(0, r.width() + dx));
        else if (p.anchors & Right)
            r.moveLeft(r.left() + dx);
        if ((p.anchors & Top) && (p.anchors & Bottom))
            r.setHeight(std::max(0, r.height() + dy));
        else if (p.anchors & Bottom)
            r.moveTop(r.top() + dy);
        p.control->setGeometry(r);
    }
}
