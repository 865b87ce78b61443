#include "ColorSwatches.h"

#include "CodeArea.h"
#include "SpellCheckHighlighter.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>

#include <functional>

namespace
{

// Each range of the indicator is drawn in the colour it carries.
constexpr long kValueForeground = 1;
constexpr int kChipMargin = 1;
constexpr int kChipWidth = 14;

// Paints the chips over the area's chip margin; clicks go through to the area.
class ChipMargin : public QWidget
{
public:
    ChipMargin(QWidget* parent, std::function<void(QWidget*)> paint)
        : QWidget(parent), m_paint(std::move(paint))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override { m_paint(this); }

private:
    std::function<void(QWidget*)> m_paint;
};

} // namespace

ColorSwatches::ColorSwatches(CodeArea* area) : QObject(area), m_area(area)
{
    area->SendScintilla(CodeArea::SCI_INDICSETSTYLE, CodeArea::messageArg(indicator),
                        static_cast<long>(CodeArea::INDIC_COMPOSITIONTHICK));
    area->SendScintilla(CodeArea::SCI_INDICSETFLAGS, CodeArea::messageArg(indicator),
                        kValueForeground);
    connect(area, &CodeArea::SCN_MODIFIED, this,
            [this](int, int, const char*, int, int linesAdded, int, int, int, int, int) {
                if (linesAdded != 0) {
                    m_shownLines.clear();
                    m_chips.clear();
                }
                scheduleUpdate();
            });
    connect(area, &CodeArea::SCN_UPDATEUI, this, &ColorSwatches::scheduleUpdate);
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ColorSwatches::scheduleUpdate);
    area->viewport()->installEventFilter(this);
    m_chipMargin = new ChipMargin(area->viewport(), [this](QWidget* chips) { paintChips(chips); });
    m_chipMargin->hide();
}

bool ColorSwatches::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        scheduleUpdate();
    return QObject::eventFilter(watched, event);
}

std::optional<ColorNames> ColorSwatches::colorValues() const
{
    switch (m_area->language()) {
    case CodeLanguage::Css:
    case CodeLanguage::Scss:
    case CodeLanguage::Less:
    case CodeLanguage::Sass:
    case CodeLanguage::Html:
    case CodeLanguage::Template:
        return ColorNames::AreValues;
    case CodeLanguage::Json:
        return ColorNames::AreNotValues;
    case CodeLanguage::Plain:
    case CodeLanguage::JavaScript:
    case CodeLanguage::Xml:
    case CodeLanguage::Yaml:
    case CodeLanguage::Settings:
    case CodeLanguage::Markdown:
    case CodeLanguage::Shell:
        break;
    }
    return std::nullopt;
}

void ColorSwatches::scheduleUpdate()
{
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    QMetaObject::invokeMethod(this, &ColorSwatches::updateShownLines, Qt::QueuedConnection);
}

void ColorSwatches::updateShownLines()
{
    m_updateScheduled = false;
    if (!m_area->isVisible())
        return; // the Show event brings us back
    const bool shown = colorValues().has_value();
    const int width = shown ? kChipWidth : 0;
    if (m_area->marginWidth(kChipMargin) != width)
        m_area->setMarginWidth(kChipMargin, width);
    const auto [first, last] = m_area->shownLines();
    for (int line = first; line <= last; ++line)
        updateLine(line);
    m_chipMargin->setGeometry(m_area->marginWidth(0), 0, width, m_area->viewport()->height());
    m_chipMargin->setVisible(shown);
    m_chipMargin->update();
}

void ColorSwatches::paintChips(QWidget* chips)
{
    QPainter painter(chips);
    const auto [first, last] = m_area->shownLines();
    const QColor border = m_area->palette().color(QPalette::Mid);
    for (int line = first; line <= last; ++line) {
        const auto chip = m_chips.constFind(line);
        if (chip == m_chips.cend())
            continue;
        const long start =
            m_area->SendScintilla(CodeArea::SCI_POSITIONFROMLINE, CodeArea::messageArg(line));
        const int y =
            static_cast<int>(m_area->SendScintilla(CodeArea::SCI_POINTYFROMPOSITION, 0UL, start));
        const int height = static_cast<int>(
            m_area->SendScintilla(CodeArea::SCI_TEXTHEIGHT, CodeArea::messageArg(line)));
        const int side = qMin(height - 4, chips->width() - 4);
        const QRect box((chips->width() - side) / 2, y + (height - side) / 2, side, side);
        painter.setPen(border);
        painter.setBrush(*chip);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
}

void ColorSwatches::updateLine(int line)
{
    const long start =
        m_area->SendScintilla(CodeArea::SCI_POSITIONFROMLINE, CodeArea::messageArg(line));
    const long end =
        m_area->SendScintilla(CodeArea::SCI_GETLINEENDPOSITION, CodeArea::messageArg(line));
    const QByteArray bytes =
        end - start > SpellCheckHighlighter::longestCheckedLine
            ? QByteArray()
            : m_area->bytesBetween(static_cast<int>(start), static_cast<int>(end));
    const std::optional<ColorNames> names = colorValues();
    const size_t signature = qHashMulti(0, bytes, names ? int(*names) : -1);
    const auto drawn = m_shownLines.constFind(line);
    if (drawn != m_shownLines.cend() && *drawn == signature)
        return;
    m_shownLines.insert(line, signature);

    m_area->SendScintilla(CodeArea::SCI_SETINDICATORCURRENT, CodeArea::messageArg(indicator));
    m_area->SendScintilla(CodeArea::SCI_INDICATORCLEARRANGE, CodeArea::messageArg(start),
                          end - start);
    m_chips.remove(line);
    if (!names || bytes.isEmpty())
        return;
    const QString text = QString::fromUtf8(bytes);
    const QList<ColorValue> values = findColorValues(text, *names);
    if (!values.isEmpty())
        m_chips.insert(line, values.constFirst().color);
    for (const ColorValue& value : values) {
        const QRgb rgb = value.color.rgb();
        // The component wants blue, green, red from the high byte down.
        const long bgr = qBlue(rgb) << 16 | qGreen(rgb) << 8 | qRed(rgb);
        m_area->SendScintilla(CodeArea::SCI_SETINDICATORVALUE,
                              CodeArea::messageArg(bgr | CodeArea::SC_INDICVALUEBIT));
        const qsizetype from = QStringView(text).first(value.start).toUtf8().size();
        const qsizetype size = QStringView(text).sliced(value.start, value.length).toUtf8().size();
        m_area->SendScintilla(CodeArea::SCI_INDICATORFILLRANGE, CodeArea::messageArg(start + from),
                              static_cast<long>(size));
    }
}

std::optional<ColorValue> ColorSwatches::valueAtCaret() const
{
    const std::optional<ColorNames> names = colorValues();
    if (!names)
        return std::nullopt;
    const long caret = m_area->SendScintilla(CodeArea::SCI_GETCURRENTPOS);
    const long line =
        m_area->SendScintilla(CodeArea::SCI_LINEFROMPOSITION, CodeArea::messageArg(caret));
    const long start =
        m_area->SendScintilla(CodeArea::SCI_POSITIONFROMLINE, CodeArea::messageArg(line));
    const long end =
        m_area->SendScintilla(CodeArea::SCI_GETLINEENDPOSITION, CodeArea::messageArg(line));
    if (end - start > SpellCheckHighlighter::longestCheckedLine) {
        // A minified line: only the stretch around the caret can hold the value.
        const int offset = m_area->offsetOf(static_cast<int>(caret));
        const int from = qMax(0, offset - 64);
        const QString near =
            m_area->textBetween(m_area->positionOf(from), m_area->positionOf(offset + 64));
        std::optional<ColorValue> value = colorValueAt(near, offset - from, *names);
        if (value)
            value->start += from;
        return value;
    }
    const QString text = m_area->textBetween(static_cast<int>(start), static_cast<int>(end));
    const int lineOffset = m_area->offsetOf(static_cast<int>(start));
    std::optional<ColorValue> value =
        colorValueAt(text, m_area->offsetOf(static_cast<int>(caret)) - lineOffset, *names);
    if (value)
        value->start += lineOffset;
    return value;
}
