/*
 * Builds a tree of the drawing's elements from start, end, text, style-sheet and picture events
 * fed in reading order. Each element keeps its own points, its dash state, its children and its
 * <use> target, and an id table maps names to elements. total() walks the tree, adding to each
 * element's points those of its children and of what it draws again, with counts reused per
 * element and dash state and capped one past Drawing::kPointLimit.
 */
#include "DrawingCost.h"

#include "Drawing.h"

#include <QXmlStreamAttributes>

#include <algorithm>

namespace
{
// Numbers as a path's data or a polygon's points write them: "1.5.5-2e3" is three.
qint64 countNumbers(QStringView text)
{
    // A digit or dot outside a number starts one, and so does a dot after a number's dot or
    // exponent; any other character, a sign outside an exponent included, ends it. In "1.5.5-2e3",
    // "1.5" is one, the second dot starts ".5", the minus ends it and "2e3" is the third.
    qint64 count = 0;
    bool inNumber = false;
    bool point = false;
    bool exponent = false;
    QChar before;
    for (const QChar c : text) {
        if (c.isDigit()) {
            if (!inNumber) {
                ++count;
                inNumber = true;
                point = exponent = false;
            }
        } else if (c == QLatin1Char('.')) {
            if (!inNumber || point || exponent) {
                ++count;
                inNumber = true;
                exponent = false;
            }
            point = true;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && inNumber && !exponent) {
            exponent = true;
        } else if ((c == QLatin1Char('-') || c == QLatin1Char('+')) &&
                   (before == QLatin1Char('e') || before == QLatin1Char('E')) && inNumber) {
            // the exponent's sign
        } else {
            inNumber = false;
        }
        before = c;
    }
    return count;
}

bool speaksOfDashes(QStringView css)
{
    // A backslash may escape any letter of a property's name.
    return css.contains(QLatin1String("dash"), Qt::CaseInsensitive) ||
           css.contains(QLatin1Char('\\'));
}

// Every count saturates here, so sums of capped values never overflow and any result above
// kPointLimit means too much.
constexpr qint64 kPastLimit = Drawing::kPointLimit + 1;

qint64 sum(qint64 a, qint64 b)
{
    return std::min(a + b, kPastLimit);
}
} // namespace

void DrawingCost::startElement(QStringView name, const QXmlStreamAttributes& attributes,
                               QStringView link)
{
    Element element;
    // The element itself is one point, and each pair of numbers adds one more, so d="M0 0L10 10"
    // gives 1 + 4/2 = 3.
    element.own += (countNumbers(attributes.value(QLatin1String("d"))) +
                    countNumbers(attributes.value(QLatin1String("points")))) /
                   2;
    const QStringView style = attributes.value(QLatin1String("style"));
    const QStringView dashes = attributes.value(QLatin1String("stroke-dasharray")).trimmed();
    // A style attribute that may name a dash property marks the element dashed even over
    // stroke-dasharray="none"; otherwise "none" makes it solid, and an absent or "inherit" value
    // takes the parent's state.
    if (speaksOfDashes(style))
        element.dash = Dash::Dashed;
    else if (dashes == QLatin1String("none"))
        element.dash = Dash::Solid;
    else if (!dashes.isEmpty() && dashes != QLatin1String("inherit"))
        element.dash = Dash::Dashed;
    element.text = name == QLatin1String("text") || name == QLatin1String("tspan") ||
                   name == QLatin1String("textArea");
    link = link.trimmed();
    if (name == QLatin1String("use") && link.startsWith(QLatin1Char('#')))
        element.linkId = link.mid(1).toString();

    const int index = int(m_elements.size());
    // Both id forms map to this element. A later element with the same id replaces an earlier one,
    // so a <use> draws the last one read.
    for (const char* idName : {"id", "xml:id"}) {
        const QStringView id = attributes.value(QLatin1String(idName));
        if (!id.isEmpty())
            m_ids.insert(id.toString(), index);
    }
    // The new element is appended to the innermost open element's children, kept as first, last
    // and next-sibling indices.
    if (!m_open.empty()) {
        Element& parent = m_elements[std::size_t(m_open.back())];
        if (parent.lastChild < 0)
            parent.firstChild = index;
        else
            m_elements[std::size_t(parent.lastChild)].nextSibling = index;
        parent.lastChild = index;
    }
    m_elements.push_back(std::move(element));
    m_open.push_back(index);
}

void DrawingCost::endElement()
{
    if (!m_open.empty())
        m_open.pop_back();
}

void DrawingCost::addText(QStringView text)
{
    if (m_open.empty())
        return;
    Element& element = m_elements[std::size_t(m_open.back())];
    // Only characters directly inside a text element count, one point per 16 after trimming, so 40
    // characters add 2.
    if (element.text)
        element.own += text.trimmed().size() / 16;
}

void DrawingCost::addStyleSheet(QStringView css)
{
    // total() is the only reader of this flag, so a style sheet anywhere in the text dashes every
    // element whose own state is inherited.
    m_styledDashes = m_styledDashes || speaksOfDashes(css);
}

void DrawingCost::addPicture(qint64 cost)
{
    if (!m_open.empty())
        m_elements[std::size_t(m_open.back())].own += cost;
}

// The points an element draws, with what it holds and what it draws again, each counted once
// for whether it is drawn dashed.
class DrawingCost::Count
{
public:
    // Each element has two slots, its count when drawn solid and when drawn dashed, since a <use>
    // may draw one element both ways.
    explicit Count(const DrawingCost& cost)
        : m_cost(cost), m_counted(2 * cost.m_elements.size(), kUncounted)
    {
    }

    qint64 of(int index, bool dashed, int depth)
    {
        // Deeper than any drawing's nesting and chain of uses: too much to draw.
        if (depth > kDepthLimit)
            return kPastLimit;
        const Element& element = m_cost.m_elements[std::size_t(index)];
        if (element.dash != Dash::Inherited)
            dashed = element.dash == Dash::Dashed;
        qint64& counted = m_counted[2 * std::size_t(index) + (dashed ? 1 : 0)];
        // An element inside itself, through a <use>, Qt does not draw again.
        if (counted == kCounting)
            return 0;
        // A finished count is reused, but each caller adds it again, so an element drawn by three
        // uses counts three times.
        if (counted != kUncounted)
            return counted;
        counted = kCounting;
        // Dashing multiplies only the element's own points: 3 own points drawn dashed count 300.
        qint64 total = std::min(element.own * (dashed ? Drawing::kDashedPointCost : 1), kPastLimit);
        for (int child = element.firstChild; child >= 0 && total < kPastLimit;
             child = m_cost.m_elements[std::size_t(child)].nextSibling)
            total = sum(total, of(child, dashed, depth + 1));
        if (!element.linkId.isEmpty() && total < kPastLimit) {
            const auto linked = m_cost.m_ids.constFind(element.linkId);
            if (linked != m_cost.m_ids.constEnd())
                total = sum(total, of(*linked, dashed, depth + 1));
        }
        m_counted[2 * std::size_t(index) + (dashed ? 1 : 0)] = total;
        return total;
    }

private:
    static constexpr qint64 kUncounted = -1;
    static constexpr qint64 kCounting = -2;
    static constexpr int kDepthLimit = 4096;

    const DrawingCost& m_cost;
    std::vector<qint64> m_counted;
};

qint64 DrawingCost::total() const
{
    if (m_elements.empty())
        return 0;
    // The first element started is the root, and a style sheet's dashes apply from it down.
    return Count(*this).of(0, m_styledDashes, 0);
}
