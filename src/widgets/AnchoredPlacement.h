#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

// Places controls laid out for a window of a design size in a window of another size: an edge
// anchored to the window's edge keeps its distance from it, so a control anchored on both sides
// grows with the window and one anchored on the right or bottom alone moves with it.
class AnchoredPlacement
{
public:
    enum Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };

    explicit AnchoredPlacement(QSize designSize) : m_designSize(designSize) {}

    void add(QWidget* control, QRect designRect, int anchors);
    void apply(QSize actualSize) const;

private:
    struct Placement {
        QWidget* control;
        QRect designRect;
        int anchors;
    };
    QSize m_designSize;
    QList<Placement> m_placements;
};
