#include "find/TextAreaFinder.h"

#include "app/Platform.h"
#include "browser/text/DocumentText.h"
#include "find/TextSearch.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

TextAreaFinder::~TextAreaFinder()
{
    QObject::disconnect(m_invalidation);
}

const QString& TextAreaFinder::textOf(QTextDocument* document)
{
    if (m_document != document) {
        QObject::disconnect(m_invalidation);
        m_document = document;
        m_invalidation = QObject::connect(document, &QTextDocument::contentsChange,
                                          [this] { m_textValid = false; });
        m_textValid = false;
    }
    if (!m_textValid) {
        m_text = documentText(*document);
        m_textValid = true;
    }
    return m_text;
}

void TextAreaFinder::searchText(QPlainTextEdit* area, const QString& text)
{
    const QString& areaText = textOf(area->document());
    const QString trimmed = text.trimmed();
    const int trimmedPosition = TextSearch::find(areaText, trimmed, startSearch);
    if (trimmedPosition == 0) {
        Platform::instance().beep();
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

    // The line above the match goes to the top, so the match is seen with what leads to it.
    // Scrolling before selecting spares the area a scroll of its own to reveal the selection.
    const QTextBlock matchBlock = area->document()->findBlock(position - 1);
    const QTextBlock top = matchBlock.previous().isValid() ? matchBlock.previous() : matchBlock;
    // With the viewport's updates held, the scroll and the selection end in one repaint at the
    // next event loop pass instead of each moving pixels right away.
    area->viewport()->setUpdatesEnabled(false);
    area->verticalScrollBar()->setValue(top.firstLineNumber());

    QTextCursor cursor(area->document());
    cursor.setPosition(position - 1);
    cursor.setPosition(static_cast<int>(position - 1 + length), QTextCursor::KeepAnchor);
    area->setTextCursor(cursor);
    area->viewport()->setUpdatesEnabled(true);

    const QTextCursor selection = area->textCursor();
    startSearch = selection.selectionEnd() + 1;
}
