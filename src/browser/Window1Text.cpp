#include "browser/Window1.h"

#include "app/Platform.h"
#include "browser/FileLister.h"
#include "browser/text/CodeArea.h"
#include "browser/text/TextFileTie.h"

#include <QKeyEvent>

// The text area: loading a file, the tab rule, saving at the commit points, find and replace.

const QString& Window1::currentTextFile() const
{
    return m_tie->path();
}

bool Window1::textEdited() const
{
    return m_tie->isEdited();
}

void Window1::loadTextFile(const QString& path)
{
    showTextArea(true);
    m_tie->load(path);
}

bool Window1::commitTextFile()
{
    return m_tie->commit();
}

bool Window1::releaseTextFile()
{
    if (!m_tie->release())
        return false;
    showTextArea(false);
    return true;
}

void Window1::showEarlierVersions()
{
    // Pending edits are saved first, so that they too are among the versions and the current
    // text is what the file holds.
    if (currentTextFile().isEmpty() || !commitTextFile() || currentTextFile().isEmpty())
        return;
    const std::optional<QByteArray> chosen =
        Platform::instance().chooseEarlierVersion(this, currentTextFile(), EditField1->text());
    if (chosen)
        m_tie->replaceContents(*chosen);
}

void Window1::EditField1_LostFocus()
{
    // The tie is kept: later edits of the same file are saved at the next commit point.
    m_tie->focusLost();
}

bool Window1::EditField1_KeyDown(QKeyEvent* key)
{
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        if (key->key() == Qt::Key_Tab && !EditField1->hasSelectedText() &&
            !EditField1->isReadOnly())
            EditField1->replaceSelectedText(TextFileTie::tabText());
        return true; // a Tab never reaches the area and never moves the focus
    }
    if ((key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_G) {
        searchText(m_finder.searchString);
        return true;
    }
    return false;
}

bool Window1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditField1) {
        if (event->type() == QEvent::KeyPress)
            return EditField1_KeyDown(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::ShortcutOverride) {
            // Tab and Ctrl+G belong to the area, not to any shortcut of the window.
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                ((key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_G)) {
                event->accept();
                return true;
            }
        }
        if (event->type() == QEvent::FocusOut)
            EditField1_LostFocus();
    } else if (watched == ListBox2 && event->type() == QEvent::FocusIn) {
        ListBox2_GotFocus();
    }
    return smartWindow::eventFilter(watched, event);
}

void Window1::searchText(const QString& text)
{
    m_finder.searchText(EditField1, text);
}

void Window1::showFind()
{
    auto* window = new findWindow(this, m_finder.searchString);
    connect(window, &findWindow::requested, this, &Window1::performFind);
    window->show();
}

void Window1::performFind(findWindow::Action action, const QString& findText,
                          const QString& replacement)
{
    if (findText.isEmpty())
        return;
    switch (action) {
    case findWindow::Action::Find:
        m_finder.startSearch = 0;
        m_finder.searchString = findText;
        searchText(findText);
        break;
    case findWindow::Action::Replace:
    case findWindow::Action::ReplaceAll: {
        if (replacement.isEmpty())
            return;
        if (action == findWindow::Action::ReplaceAll) {
            m_finder.replaceAll(EditField1, findText, replacement);
        } else {
            m_finder.replaceNext(EditField1, findText, replacement);
            searchText(replacement);
            m_finder.searchString = replacement;
        }
        break;
    }
    }
}
