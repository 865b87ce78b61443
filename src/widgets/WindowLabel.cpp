/*
 * Creates a label owned by the parent, with the given point size and a fixed dark grey text
 * colour.
 */
#include "WindowLabel.h"

#include <QLabel>

QLabel* makeWindowLabel(const QString& text, int points, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(points);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, QColor(0x4c, 0x4c, 0x4c));
    label->setPalette(colours);
    return label;
}
