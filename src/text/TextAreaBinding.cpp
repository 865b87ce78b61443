/*
 * Connects a CodeArea to a TextDocument by acting as the document's View. The document asks it for
 * the text, has it show a file's text or a note, and sends its questions, save targets and
 * messages to the Dialogs in the window. Text changes in the area mark the document edited and
 * emit edited(), except while m_loading is set around loads the program makes itself. commit,
 * release and focusLost pass the user's commit points on to the document, and release also empties
 * the area once the edits are settled.
 */
#include "TextAreaBinding.h"

#include "CodeArea.h"
#include "CodeLanguage.h"
#include "Dialogs.h"
#include "Settings.h"

#include <QTimer>

TextAreaBinding::TextAreaBinding(CodeArea* area, QWidget* window, const Settings& settings,
                                 Dialogs& dialogs, const VersionedSave& saves)
    : QObject(window), m_area(area), m_window(window), m_settings(settings), m_dialogs(dialogs),
      m_document(*this, saves, this)
{
    // A change made while m_loading is set comes from setText or showText, not from the user, so
    // it marks nothing.
    connect(area, &CodeArea::textChanged, this, [this] {
        if (m_loading)
            return;
        m_document.markEdited();
        Q_EMIT edited();
    });
}

void TextAreaBinding::setText(const QString& text)
{
    m_loading = true;
    m_area->loadText(text);
    m_loading = false;
}

void TextAreaBinding::load(const QString& path)
{
    m_document.load(path);
}

QString TextAreaBinding::text() const
{
    return m_area->text();
}

QByteArray TextAreaBinding::textUtf8() const
{
    // The area keeps its text as UTF-8 in one block: copied as it is.
    const long length = m_area->SendScintilla(CodeArea::SCI_GETLENGTH);
    // SCI_GETCHARACTERPOINTER hands back the area's own buffer; when it gives null, the QString
    // text is converted instead, so the caller always gets the whole text.
    const auto* bytes =
        reinterpret_cast<const char*>(m_area->SendScintilla(CodeArea::SCI_GETCHARACTERPOINTER));
    return bytes ? QByteArray(bytes, qsizetype(length)) : m_area->text().toUtf8();
}

void TextAreaBinding::showText(const QString& text)
{
    m_area->setPlaceholderText(QString());
    m_area->setAccessibleDescription(QString());
    m_loading = true;
    m_area->loadText(text, m_document.format().lineEnding, codeLanguageOf(m_document.path()));
    m_loading = false;
    // Read-only follows the allowEdit preference each time a file is shown.
    m_area->setReadOnly(!m_settings.preferences().allowEdit);
}

void TextAreaBinding::showNote(const QString& note)
{
    // Nothing here can be edited: the area is not tied, so it is never written anywhere.
    m_document.close();
    setText(QString());
    m_area->setPlaceholderText(note);
    m_area->setAccessibleDescription(note); // a placeholder is not announced
    m_area->setReadOnly(true);
}

void TextAreaBinding::clear()
{
    m_document.close();
    setText(QString());
    m_area->setPlaceholderText(QString());
    m_area->setAccessibleDescription(QString());
}

bool TextAreaBinding::commit()
{
    return m_document.commit(TextDocument::Policy::KeepOnScreen);
}

bool TextAreaBinding::release()
{
    if (!m_document.commit(TextDocument::Policy::Release))
        return false;
    // The area is emptied only after a settled commit; on false the edits and the tie stay, and so
    // does the text.
    clear();
    return true;
}

void TextAreaBinding::focusLost()
{
    // Saved at once, or nothing to save: no question and no deferred commit.
    if (m_document.saveWithoutAsking())
        return;
    const int asked = m_document.questionsAsked();
    // Runs after the current event; if the question count moved meanwhile, for example because a
    // click's own commit asked, the commit is skipped so that the user is not asked twice.
    QTimer::singleShot(0, this, [this, asked] {
        if (asked == m_document.questionsAsked() && !m_document.isAsking() &&
            m_document.isEdited() && !m_document.path().isEmpty())
            commit();
    });
}

int TextAreaBinding::ask(const TextDocument::Question& question)
{
    // The last button keeps things as they are: the default, and what Escape answers.
    const int last = int(question.buttons.size()) - 1;
    return m_dialogs.ask(m_window,
                         {question.message, question.explanation, question.buttons, last, last});
}

QString TextAreaBinding::chooseSaveTarget(const QString& startPath)
{
    return m_dialogs.chooseSaveFile(m_window, {QStringLiteral("Save As"), startPath});
}

void TextAreaBinding::tell(const QString& message)
{
    m_dialogs.showMessage(m_window, message);
}
