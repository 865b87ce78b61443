#pragma once

#include "ColorValues.h"

#include <QHash>
#include <QObject>

class CodeArea;
class QWidget;

// In style sheets (Sass and Less too), pages and JSON data, a bar of its colour under each colour
// value on screen and a chip of the line's first colour in a margin beside the text; and the value
// under the caret, for the Colors command to change.
class ColorSwatches : public QObject
{
    Q_OBJECT
public:
    explicit ColorSwatches(CodeArea* area);

    // The colour value the caret is on, its start and length as offsets in the area's text;
    // none in languages without colour values.
    std::optional<ColorValue> valueAtCaret() const;

    // The area's indicator that draws the swatches.
    static constexpr int indicator = 10;

    // The colour of the chip beside each shown line that holds a colour value.
    const QHash<int, QColor>& chips() const { return m_chips; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How the file's language writes colour values; none for a language without them.
    std::optional<ColorNames> colorValues() const;
    void scheduleUpdate();
    void updateShownLines();
    void updateLine(int line);
    void paintChips(QWidget* chips);

    CodeArea* m_area;
    QHash<int, size_t> m_shownLines; // what each line held when its swatches were drawn
    QHash<int, QColor> m_chips;
    QWidget* m_chipMargin = nullptr;
    bool m_updateScheduled = false;
};
