#include "browser/Window1.h"

#include "app/Platform.h"
#include "browser/FileLister.h"
#include "browser/text/DocumentText.h"
#include "browser/text/TextFileSaver.h"
#include "find/TextSearch.h"
#include "prefs/prefsDictionary.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>

// The text area: loading a file, the tab rule, saving at the commit points, find and replace.

namespace
{
const QString kTab = QStringLiteral("      ");
} // namespace

void Window1::setAreaText(const QString& text)
{
    m_loadingText = true;
    EditField1->setPlainText(text);
    m_loadingText = false;
}

void Window1::loadTextFile(const QString& path)
{
    QFile file(path);
    const bool readable = file.open(QIODevice::ReadOnly);
    const DecodedText decoded = decodeTextFile(readable ? file.readAll() : QByteArray());
    showTextArea(true);
    if (!readable || decoded.binary) {
        // Nothing here can be shown or edited as text; the file is not tied, so never written.
        setAreaText(QString());
        EditField1->setPlaceholderText(readable ? QStringLiteral("This file is not a text file.")
                                                : QStringLiteral("This file cannot be read."));
        EditField1->setReadOnly(true);
        textEdited = false;
        return;
    }
    EditField1->setPlaceholderText(QString());
    QString text = decoded.text;
    text.replace(QLatin1Char('\t'), kTab);
    setAreaText(text);
    m_format = decoded.format;
    EditField1->setReadOnly(!prefsDictionary::prefsDict.allowEdit);
    currentTextFile = path;
    textEdited = false;
}

void Window1::EditField1_TextChange()
{
    if (!m_loadingText)
        textEdited = true;
}

bool Window1::saveIfEdited()
{
    if (currentTextFile.isEmpty() || !textEdited)
        return true;
    if (!saveText(currentTextFile))
        return false;
    textEdited = false;
    if (currentTextFile == m_shownPath)
        m_shownStamp = stampOf(currentTextFile);
    return true;
}

bool Window1::commitTextFile()
{
    if (m_reportingFailure)
        return false;
    if (!saveIfEdited())
        return false;
    currentTextFile.clear();
    return true;
}

void Window1::EditField1_LostFocus()
{
    // The tie is kept: later edits of the same file are saved at the next commit point.
    if (!m_reportingFailure)
        saveIfEdited();
}

bool Window1::saveText(const QString& path)
{
    const std::optional<QByteArray> bytes =
        encodeTextFile(documentText(*EditField1->document()), m_format);
    if (!bytes) {
        reportSaveFailure(path, QStringLiteral("It holds characters that its encoding cannot "
                                               "store."));
        return false;
    }
    QString error;
    if (!saveFileAtomically(path, *bytes, &error)) {
        reportSaveFailure(path, error);
        return false;
    }
    return true;
}

void Window1::reportSaveFailure(const QString& path, const QString& reason)
{
    // One message per failed version of the text: a focus loss and the click that caused it
    // both try to save, and the user needs to hear about it once.
    const int revision = EditField1->document()->revision();
    if (path == m_reportedPath && revision == m_reportedRevision)
        return;
    m_reportedPath = path;
    m_reportedRevision = revision;
    m_reportingFailure = true;
    QString message = QStringLiteral("The file \u201C%1\u201D could not be saved. Your changes are "
                                     "still in the window.")
                          .arg(QFileInfo(path).fileName());
    if (!reason.isEmpty())
        message += QLatin1Char(' ') + reason;
    Platform::instance().showMessage(this, message);
    m_reportingFailure = false;
}

bool Window1::EditField1_KeyDown(QKeyEvent* key)
{
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        if (key->key() == Qt::Key_Tab && !EditField1->textCursor().hasSelection() &&
            !EditField1->isReadOnly())
            EditField1->insertPlainText(kTab);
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
        const QString text = documentText(*EditField1->document());
        const QString changed = action == findWindow::Action::Replace
                                    ? TextSearch::replaceFirst(text, findText, replacement)
                                    : TextSearch::replaceAll(text, findText, replacement);
        if (changed != text) {
            // Replacements are edits: they go through the document so that they count as
            // such, also while the area is read-only to the user.
            QTextCursor all(EditField1->document());
            all.select(QTextCursor::Document);
            all.insertText(changed);
        }
        if (action == findWindow::Action::Replace) {
            searchText(replacement);
            m_finder.searchString = replacement;
        }
        break;
    }
    }
}
