#include "TextPane.h"

#include "CodeArea.h"
#include "ColorSwatches.h"
#include "Dialogs.h"
#include "SpellCheckHighlighter.h"
#include "TextAreaBinding.h"
#include "VersionChooser.h"
#include "VersionedSave.h"

#include <QKeyEvent>

#include <algorithm>

namespace
{
// Tab and Ctrl+G belong to the area, not to the focus chain or any shortcut of the window.
bool isTextAreaKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
           ((key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_G);
}
} // namespace

TextPane::TextPane(QWidget* parent, QWidget* window, const Settings& settings, Dialogs& dialogs,
                   const VersionedSave& saves)
    : QObject(window), m_window(window), m_dialogs(dialogs), m_saves(saves),
      m_area(new CodeArea(parent))
{
    m_area->setObjectName(QStringLiteral("EditField1"));
    m_area->setAccessibleName(QStringLiteral("Text"));
    m_area->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_area->installEventFilter(this);
    m_binding = new TextAreaBinding(m_area, window, settings, dialogs, saves);
    m_spellCheck = new SpellCheckHighlighter(m_area);
    m_swatches = new ColorSwatches(m_area);
}

TextDocument& TextPane::document() const
{
    return m_binding->document();
}

bool TextPane::isShown() const
{
    return m_area->isVisibleTo(m_window);
}

void TextPane::chooseColor()
{
    const QString prompt = QStringLiteral("Select a Color");
    if (isShown() && !document().path().isEmpty()) {
        if (const std::optional<ColorValue> value = m_swatches->valueAtCaret()) {
            const QColor chosen = m_dialogs.chooseColor(m_window, prompt, value->color);
            if (chosen.isValid())
                m_area->replaceOffsets(static_cast<int>(value->start),
                                       static_cast<int>(value->start + value->length),
                                       formatColorValue(chosen, *value));
            return;
        }
    }
    m_dialogs.chooseColor(m_window, prompt, QColor(0, 0, 0));
}

void TextPane::showEarlierVersions()
{
    // Pending edits are saved first, so that they too are among the versions and the current
    // text is what the file holds.
    // Saving may also end the tie, when the user drops edits of a file that is gone.
    if (document().path().isEmpty() || !m_binding->commit() || document().path().isEmpty())
        return;
    const std::optional<QByteArray> chosen = VersionChooser::instance().chooseEarlierVersion(
        m_window, m_saves.history(), document().path(), m_area->text());
    if (chosen)
        document().replaceContents(*chosen);
}

void TextPane::showLine(int line)
{
    if (document().path().isEmpty() || line > m_area->lines())
        return;
    m_area->setCursorPosition(line - 1, 0);
    const int shownLines = int(m_area->SendScintilla(CodeArea::SCI_LINESONSCREEN));
    m_area->setFirstVisibleLine(std::max(0, line - 1 - shownLines / 2));
    m_area->setFocus();
}

bool TextPane::keyPressed(const QKeyEvent* key)
{
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        if (key->key() == Qt::Key_Tab && !m_area->hasSelectedText() && !m_area->isReadOnly())
            m_area->replaceSelectedText(TextDocument::tabText());
        return true; // a Tab never reaches the area and never moves the focus
    }
    if ((key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_G) {
        Q_EMIT findNextRequested();
        return true;
    }
    return false;
}

bool TextPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area) {
        if (event->type() == QEvent::KeyPress)
            return keyPressed(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::ShortcutOverride &&
            isTextAreaKey(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        // The tie is kept: later edits of the same file are saved at the next commit point.
        if (event->type() == QEvent::FocusOut)
            m_binding->focusLost();
    }
    return QObject::eventFilter(watched, event);
}
