#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <vector>

class QXmlStreamAttributes;

// What a drawing costs to draw, in the points of Drawing.h, counted as its text is read: each
// element a point, a path or polygon a point for each of its points, a text a point for every
// 16 characters it draws, a picture what it says. An element drawn dashed counts its own points
// many times over; an element a <use> draws again counts again.
class DrawingCost
{
public:
    // An element by its name without prefix, and its link as Qt reads it.
    void startElement(QStringView name, const QXmlStreamAttributes& attributes, QStringView link);
    void endElement();
    void addText(QStringView text);
    // A style sheet may dash any element: with one that speaks of dashes, all count dashed.
    void addStyleSheet(QStringView css);
    // A picture of the element being read.
    void addPicture(qint64 cost);

    // The points of the whole drawing. Counting stops past Drawing::kPointLimit: what is past it
    // is not drawn anyway.
    qint64 total() const;

private:
    enum class Dash { Inherited, Dashed, Solid };
    struct Element {
        qint64 own = 1;
        Dash dash = Dash::Inherited;
        bool text = false; // an element whose characters are drawn
        int firstChild = -1;
        int lastChild = -1;
        int nextSibling = -1;
        QString linkId; // of a <use>: the element it draws again
    };
    class Count;

    std::vector<Element> m_elements;
    std::vector<int> m_open;
    QHash<QString, int> m_ids;
    bool m_styledDashes = false;
};
