/*
 * Ties a CodeArea directly to a text file. It reads and decodes the file into the area, records
 * what the disk held, and at commit points writes the area's text back, asking the user through
 * Dialogs when the file changed or vanished on disk or the write failed. textChanged marks an edit
 * unless m_loading is set around loads the program makes itself. m_asking and m_questions keep a
 * question from being asked twice, and each write keeps the replaced version in m_history before
 * saving atomically and emitting saved. A drop at commit unties the file and emits
 * reloadRequested, leaving the reload to a listener.
 */
#include "TextFileTie.h"

#include "CodeArea.h"
#include "CodeLanguage.h"
#include "Dialogs.h"
#include "ItemAccess.h"
#include "Settings.h"
#include "TextFileSaver.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace
{
QString quoted(const QString& path)
{
    // Only the file name, without its folders, goes into messages, between quotation marks.
    return QStringLiteral("\u201C%1\u201D").arg(QFileInfo(path).fileName());
}
} // namespace

const QString& TextFileTie::tabText()
{
    // Example: "a\tb" loads as "a", six spaces and "b"; a later save writes the spaces, not the
    // tab.
    static const QString six = QStringLiteral("      ");
    return six;
}

TextFileTie::TextFileTie(CodeArea* area, QWidget* window, const Settings& settings)
    : m_area(area), m_window(window), m_settings(settings)
{
    // A change made while m_loading is set comes from setText or load, not from the user, so it
    // marks nothing.
    connect(area, &CodeArea::textChanged, this, [this] {
        if (!m_loading)
            m_edited = true;
    });
}

void TextFileTie::setText(const QString& text)
{
    m_loading = true;
    m_area->loadText(text);
    m_loading = false;
}

void TextFileTie::load(const QString& path)
{
    // The old tie goes first, so that each failure below leaves the area untied with no pending
    // edits.
    untie();
    QFile file;
    if (!ItemAccess::openForReading(path, file)) {
        const QString note = ItemAccess::note(ItemAccess::inspect(path));
        // An empty note from ItemAccess falls back to a general message.
        showNote(note.isEmpty() ? QStringLiteral("This file cannot be read.") : note);
        return;
    }
    QByteArray bytes = file.readAll();
    file.close();
    // The record is taken from the very bytes read, so that later comparisons measure against this
    // read.
    const DiskRecord record = DiskRecord::of(path, bytes);
    DecodedText decoded = decodeTextFile(bytes);
    bytes = QByteArray(); // the area's copy is the one to keep
    // A NUL byte marks the file as binary: it gets a note and stays untied.
    if (decoded.binary) {
        showNote(QStringLiteral("This file is not a text file."));
        return;
    }
    if (decoded.text.contains(QLatin1Char('\t')))
        decoded.text.replace(QLatin1Char('\t'), tabText());
    // A note left by an earlier file is cleared before the text appears.
    m_area->setPlaceholderText(QString());
    m_area->setAccessibleDescription(QString());
    // m_loading stays set for the whole loadText, so that the area's change signal is not taken as
    // an edit.
    m_loading = true;
    m_area->loadText(decoded.text, decoded.format.lineEnding, codeLanguageOf(path));
    m_loading = false;
    // Once the area holds the text, the decoded copy is freed.
    decoded.text = QString();
    m_area->setReadOnly(!m_settings.preferences().allowEdit);
    m_format = decoded.format;
    m_record = record;
    m_path = path;
    // m_edited is cleared last, after everything that could have set it.
    m_edited = false;
}

void TextFileTie::showNote(const QString& note)
{
    // Nothing here can be edited: the area is not tied, so it is never written anywhere.
    untie();
    setText(QString());
    m_area->setPlaceholderText(note);
    m_area->setAccessibleDescription(note); // a placeholder is not announced
    m_area->setReadOnly(true);
}

void TextFileTie::clear()
{
    untie();
    setText(QString());
    m_area->setPlaceholderText(QString());
    m_area->setAccessibleDescription(QString());
}

void TextFileTie::untie()
{
    m_path.clear();
    m_edited = false;
    m_record = {};
}

bool TextFileTie::changedOnDisk() const
{
    // An untied file never counts as changed.
    return !m_path.isEmpty() && metadataChanged(m_path, m_record);
}

TextFileTie::Resolution TextFileTie::settleEdits()
{
    if (m_asking)
        return Resolution::Stay; // a question about these edits is open: it is answered first
    // Untied or unedited counts as saved, so a commit point with nothing to do succeeds.
    if (m_path.isEmpty() || !m_edited)
        return Resolution::Saved;
    return saveWithQuestions();
}

bool TextFileTie::commit()
{
    switch (settleEdits()) {
    case Resolution::Stay:
        return false;
    // The edits are untied first, so the text left in the area belongs to no file; then
    // reloadRequested lets a listener show the disk's version.
    case Resolution::Dropped:
        untie();
        Q_EMIT reloadRequested();
        return true;
    case Resolution::Saved:
        return true;
    }
    return true;
}

bool TextFileTie::release()
{
    // Saved or Dropped both empty the area; only Stay keeps the text and the tie.
    if (settleEdits() == Resolution::Stay)
        return false;
    clear();
    return true;
}

void TextFileTie::focusLost()
{
    // An open question, no tie or no edits: nothing to save and nothing to defer.
    if (m_asking || m_path.isEmpty() || !m_edited)
        return;
    // Saved at once only when the text encodes without fallback, the disk matches the record and
    // the write succeeds; otherwise a deferred commit asks.
    const std::optional<QByteArray> bytes = areaBytes(false);
    QString error;
    if (bytes && compareWithDisk(m_path, m_record) == DiskChange::None &&
        write(m_path, *bytes, &error)) {
        m_record = DiskRecord::of(m_path, *bytes);
        m_edited = false;
        return;
    }
    // The count taken now lets the deferred commit skip itself when a question, for example from a
    // click's own commit, was asked in between.
    const int asked = m_questions;
    QTimer::singleShot(0, this, [this, asked] {
        if (asked == m_questions && !m_asking && m_edited && !m_path.isEmpty())
            commit();
    });
}

bool TextFileTie::replaceContents(const QByteArray& bytes)
{
    // m_path is checked again after commit, because a drop unties the file.
    if (m_path.isEmpty() || !commit() || m_path.isEmpty())
        return false;
    QString error;
    if (!write(m_path, bytes, &error)) {
        Dialogs::instance().showMessage(
            m_window,
            QStringLiteral("The file %1 could not be saved: %2.").arg(quoted(m_path), error));
        return false;
    }
    // The record is left as it was; reloadRequested asks a listener to read the file again and
    // show the new contents.
    Q_EMIT reloadRequested();
    return true;
}

TextFileTie::Choice TextFileTie::askAboutDisk(DiskChange change)
{
    if (change == DiskChange::Changed)
        return choose(QStringLiteral("%1 has been changed by another program since you opened it.")
                          .arg(quoted(m_path)),
                      QStringLiteral("Keep your version to write your edits over that change, or "
                                     "use the version on disk and drop your edits."),
                      {QStringLiteral("Keep My Version"), QStringLiteral("Use Version on Disk"),
                       QStringLiteral("Cancel")});
    if (change == DiskChange::Vanished)
        return choose(QStringLiteral("%1 has been moved or deleted by another program since you "
                                     "opened it.")
                          .arg(quoted(m_path)),
                      QStringLiteral("Save it again to write your edits where it was, or discard "
                                     "your edits."),
                      {QStringLiteral("Save Again"), QStringLiteral("Discard Edits"),
                       QStringLiteral("Cancel")});
    return Choice::Proceed;
}

TextFileTie::Resolution TextFileTie::saveWithQuestions()
{
    // The disk is compared with the record at the moment of saving, so a change made by another
    // program while the file was open is put to the user first.
    switch (askAboutDisk(compareWithDisk(m_path, m_record))) {
    case Choice::Drop:
        return Resolution::Dropped;
    case Choice::Stay:
        return Resolution::Stay;
    case Choice::Proceed:
        break;
    }
    // Loops until the edits are saved, dropped, kept, or saved elsewhere; a cancelled or failed
    // Save As asks again after another try of the file.
    for (;;) {
        QString error;
        const std::optional<QByteArray> bytes = areaBytes(false);
        if (!bytes)
            error = QStringLiteral("its encoding cannot store some of the characters typed");
        else if (write(m_path, *bytes, &error)) {
            // The record now describes the bytes just written, so the next comparison is against
            // this save.
            m_record = DiskRecord::of(m_path, *bytes);
            m_edited = false;
            return Resolution::Saved;
        }

        switch (
            choose(QStringLiteral("The file %1 could not be saved: %2.").arg(quoted(m_path), error),
                   QStringLiteral("Your edits are still in the window. Save them as another "
                                  "file, discard them, or keep editing."),
                   {QStringLiteral("Save As..."), QStringLiteral("Discard Edits"),
                    QStringLiteral("Keep Editing")})) {
        case Choice::Drop:
            return Resolution::Dropped;
        case Choice::Stay:
            return Resolution::Stay;
        case Choice::Proceed:
            break;
        }
        // Saved elsewhere, the edits live in the new file; the tied file stays as it is on disk.
        if (saveAs())
            return Resolution::Dropped;
        // Otherwise back to the question, with another try of the file itself.
    }
}

bool TextFileTie::saveAs()
{
    // m_asking is set around the save dialog, so that focusLost and its deferred commit stay out
    // while it is open.
    m_asking = true;
    const QString target =
        Dialogs::instance().chooseSaveFile(m_window, {QStringLiteral("Save As"), m_path});
    m_asking = false;
    if (target.isEmpty())
        return false;
    QString error;
    // With fallback, a new file can take UTF-8 where the original encoding cannot hold the text.
    const std::optional<QByteArray> bytes = areaBytes(true);
    if (bytes && write(target, *bytes, &error))
        return true;
    Dialogs::instance().showMessage(
        m_window, QStringLiteral("The file %1 could not be saved: %2.").arg(quoted(target), error));
    return false;
}

std::optional<QByteArray> TextFileTie::areaBytes(bool utf8Fallback) const
{
    const QString text = m_area->text();
    std::optional<QByteArray> bytes = encodeTextFile(text, m_format);
    // Example: a "€" typed into a Latin-1 file fails the first encoding; with utf8Fallback, a copy
    // of the format switched to Utf8 encodes it, and the line endings stay as they are in the
    // text.
    if (!bytes && utf8Fallback) {
        TextFileFormat utf8 = m_format;
        utf8.encoding = TextFileFormat::Encoding::Utf8;
        bytes = encodeTextFile(text, utf8);
    }
    return bytes;
}

bool TextFileTie::write(const QString& path, const QByteArray& bytes, QString* error)
{
    // What a save replaces can be had back from Earlier Versions; not keeping it (no room in
    // the history) is no reason to refuse the save.
    if (QFileInfo::exists(path))
        m_history.keepVersion(path);
    // saved is emitted only after the atomic save succeeds.
    if (!saveFileAtomically(path, bytes, error))
        return false;
    Q_EMIT saved(path);
    return true;
}

TextFileTie::Choice TextFileTie::choose(const QString& message, const QString& explanation,
                                        const QStringList& buttons)
{
    // The count rises before the dialog opens, so a deferred commit that captured the old count
    // sees that a question was asked.
    ++m_questions;
    m_asking = true;
    // The last button keeps things as they are: the default, and what Escape answers.
    const int answer = Dialogs::instance().ask(m_window, {message, explanation, buttons, 2, 2});
    m_asking = false;
    // Index 0 is Proceed, 1 is Drop, and 2 or any other index, such as an Escape answer, is Stay.
    return answer == 0 ? Choice::Proceed : answer == 1 ? Choice::Drop : Choice::Stay;
}
