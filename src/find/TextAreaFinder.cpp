#include "TextAreaFinder.h"

#include "CodeArea.h"
#include "Dialogs.h"
#include "TextSearch.h"

TextAreaFinder::~TextAreaFinder()
{
    QObject::disconnect(m_invalidation);
}

const QString& TextAreaFinder::textOf(CodeArea* area)
{
    if (m_area != area) {
        QObject::disconnect(m_invalidation);
        m_area = area;
        m_invalidation =
            QObject::connect(area, &CodeArea::textChanged, [this] { m_textValid = false; });
        m_textValid = false;
    }
    if (!m_textValid) {
        m_text = area->text();
        m_textValid = true;
    }
    return m_text;
}

void TextAreaFinder::searchText(CodeArea* area, const QString& text)
{
    const QString& areaText = textOf(area);
    const QString trimmed = text.trimmed();
    const int trimmedPosition = TextSearch::find(areaText, trimmed, startSearch);
    if (trimmedPosition == 0) {
        Dialogs::instance().beep();
        return;
    }

    area->setFocus();

    int position = trimmedPosition;
    qsizetype length = trimmed.size();
    if (trimmed.size() != text.size()) {
        // The blanks belong to what the user looks for, so they are selected with it; when
        // the text with its blanks does not occur, the occurrence without them is selected.
        if (const int untrimmed = TextSearch::find(areaText, text, startSearch)) {
            position = untrimmed;
            length = text.size();
        }
    }

    const int from = position - 1;
    const int to = static_cast<int>(from + length);
    const int start = area->positionOf(from);
    // The match's own bytes give its end: no second walk from its line's start.
    const int end = start + int(QStringView(areaText).sliced(from, length).toUtf8().size());
    // The line above the match goes to the top, so the match is seen with what leads to it.
    // The selection is made without scrolling to it first, which would move the view twice.
    area->SendScintilla(CodeArea::SCI_SETANCHOR, static_cast<unsigned long>(start));
    area->SendScintilla(CodeArea::SCI_SETCURRENTPOS, static_cast<unsigned long>(end));
    const long line =
        area->SendScintilla(CodeArea::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    const long top = area->SendScintilla(CodeArea::SCI_VISIBLEFROMDOCLINE,
                                         static_cast<unsigned long>(qMax(line - 1, 0L)));
    area->SendScintilla(CodeArea::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(top));

    startSearch = to + 1;
}

void TextAreaFinder::replaceNext(CodeArea* area, const QString& what, const QString& replacement)
{
    const int selectionStart = area->selectionStartOffset();
    const int selectionEnd = area->selectionEndOffset();
    const QString& text = textOf(area);
    if (selectionEnd > selectionStart &&
        QStringView(text)
                .sliced(selectionStart, selectionEnd - selectionStart)
                .compare(what, Qt::CaseInsensitive) == 0) {
        area->replaceOffsets(selectionStart, selectionEnd, replacement);
        return;
    }
    if (const int found = TextSearch::find(text, what, area->caretOffset() + 1)) {
        const int from = found - 1;
        area->replaceOffsets(from, static_cast<int>(from + what.size()), replacement);
    }
}

void TextAreaFinder::replaceAll(CodeArea* area, const QString& what, const QString& replacement)
{
    const QString& text = textOf(area);
    QString changed = TextSearch::replaceAll(text, what, replacement);
    if (changed.size() == text.size() && changed == text)
        return;
    int anchorLine = 0, anchorIndex = 0, caretLine = 0, caretIndex = 0;
    area->lineIndexFromPosition(static_cast<int>(area->SendScintilla(CodeArea::SCI_GETANCHOR)),
                                &anchorLine, &anchorIndex);
    area->getCursorPosition(&caretLine, &caretIndex);
    const long top = area->SendScintilla(CodeArea::SCI_GETFIRSTVISIBLELINE);

    area->replaceOffsets(0, static_cast<int>(text.size()), changed);
    // The text was just made from changed: it needs no copy from the area.
    m_text = std::move(changed);
    m_textValid = true;

    // Each end of the selection stays on its line, at most at that line's end.
    const auto positionAt = [area](int line, int index) {
        line = qMin(line, area->lines() - 1);
        const long lineEnd =
            area->SendScintilla(CodeArea::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        return qMin(static_cast<long>(area->positionFromLineIndex(line, index)), lineEnd);
    };
    area->SendScintilla(CodeArea::SCI_SETSEL,
                        static_cast<unsigned long>(positionAt(anchorLine, anchorIndex)),
                        positionAt(caretLine, caretIndex));
    area->SendScintilla(CodeArea::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(top));
}
