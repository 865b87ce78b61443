#include "MainWindow.h"

#include "CodeArea.h"
#include "Dialogs.h"
#include "FindCommand.h"
#include "TextAreaBinding.h"
#include "ThemeTree.h"
#include "VersionChooser.h"

#include <QKeyEvent>

// The text area: loading a file, the tab rule, saving at the commit points.

namespace
{
// Tab and Ctrl+G belong to the area, not to the focus chain or any shortcut of the window.
bool isTextAreaKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
           ((key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_G);
}
} // namespace

const QString& MainWindow::currentTextFile() const
{
    return m_textBinding->document().path();
}

bool MainWindow::textEdited() const
{
    return m_textBinding->document().isEdited();
}

void MainWindow::loadTextFile(const QString& path)
{
    showTextArea(true);
    m_textBinding->load(path);
}

bool MainWindow::commitTextFile()
{
    return m_textBinding->commit();
}

bool MainWindow::releaseTextFile()
{
    if (!m_textBinding->release())
        return false;
    showTextArea(false);
    return true;
}

void MainWindow::showEarlierVersions()
{
    // Pending edits are saved first, so that they too are among the versions and the current
    // text is what the file holds.
    if (currentTextFile().isEmpty() || !commitTextFile() || currentTextFile().isEmpty())
        return;
    const std::optional<QByteArray> chosen =
        VersionChooser::instance().chooseEarlierVersion(this, currentTextFile(), textArea->text());
    if (chosen)
        m_textBinding->document().replaceContents(*chosen);
}

void MainWindow::textAreaFocusLost()
{
    // The tie is kept: later edits of the same file are saved at the next commit point.
    m_textBinding->focusLost();
}

bool MainWindow::textAreaKeyPressed(QKeyEvent* key)
{
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        if (key->key() == Qt::Key_Tab && !textArea->hasSelectedText() && !textArea->isReadOnly())
            textArea->replaceSelectedText(TextDocument::tabText());
        return true; // a Tab never reaches the area and never moves the focus
    }
    if ((key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_G) {
        m_find->findNext();
        return true;
    }
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == textArea) {
        if (event->type() == QEvent::KeyPress)
            return textAreaKeyPressed(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::ShortcutOverride &&
            isTextAreaKey(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::FocusOut)
            textAreaFocusLost();
    } else if (watched == themeTree && event->type() == QEvent::FocusIn) {
        treeFocused();
    }
    return RememberedWindow::eventFilter(watched, event);
}
