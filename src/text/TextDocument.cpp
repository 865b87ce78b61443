/*
 * Keeps a text file's tie, its format and a record of what the disk held, while its View holds the
 * text, and decides at each commit point whether edits are saved, dropped or kept. load decodes
 * the bytes and takes the record. settleEdits compares the disk with that record, puts any change
 * or failed write to the user through choose, and writes through VersionedSave; commit then closes
 * or reloads as the policy says. m_asking blocks re-entry while a question or save dialog is open,
 * and m_questions counts questions so that a deferred commit can tell one was asked.
 */
#include "TextDocument.h"

#include "FileHistory.h"
#include "ItemAccess.h"
#include "ItemKind.h"
#include "ItemPath.h"
#include "VersionedSave.h"

#include <QFile>
#include <QFileInfo>

namespace
{
QString quoted(const QString& path)
{
    // Only the file name, without its folders, goes into messages, between quotation marks.
    return QStringLiteral("\u201C%1\u201D").arg(QFileInfo(path).fileName());
}
} // namespace

const QString& TextDocument::tabText()
{
    // Example: "a\tb" loads as "a", six spaces and "b"; a later save writes the spaces, not the
    // tab.
    static const QString six = QStringLiteral("      ");
    return six;
}

TextDocument::TextDocument(View& view, const VersionedSave& saves, QObject* parent)
    : QObject(parent), m_view(view), m_saves(saves)
{
}

void TextDocument::load(const QString& path)
{
    // The old tie goes first, so that each failure below leaves the document untied with its
    // edited flag cleared.
    close();
    QFile file;
    if (!ItemAccess::openForReading(path, file)) {
        const QString note = ItemAccess::note(ItemAccess::inspect(path));
        // An empty note from ItemAccess falls back to a general message.
        m_view.showNote(note.isEmpty() ? QStringLiteral("This file cannot be read.") : note);
        return;
    }
    QByteArray bytes = file.readAll();
    file.close();
    // The record is taken from the very bytes read, so that later comparisons measure against this
    // read.
    const DiskRecord record = DiskRecord::of(path, bytes);
    DecodedText decoded = decodeTextFile(bytes);
    bytes = QByteArray(); // the view's copy is the one to keep
    // A NUL byte marks the file as binary: it gets a note and stays untied, since close already
    // cleared m_path.
    if (decoded.binary) {
        m_view.showNote(QStringLiteral("This file is not a text file."));
        return;
    }
    if (decoded.text.contains(QLatin1Char('\t')))
        decoded.text.replace(QLatin1Char('\t'), tabText());
    m_format = decoded.format;
    m_record = record;
    m_path = path;
    // m_edited is cleared after showText, so any markEdited raised during the load cannot leave
    // the document marked edited.
    m_view.showText(decoded.text);
    m_edited = false;
}

void TextDocument::close()
{
    // Only the tie, the edited flag and the record go; the view's text is left as it is.
    m_path.clear();
    m_edited = false;
    m_record = {};
}

void TextDocument::reload()
{
    // Copied before close clears m_path.
    const QString path = m_path;
    close();
    // Another program may have put a folder or a picture in the file's place: the window then
    // shows the item afresh, as a selection would.
    const QString kind = itemKind(path);
    // A path no longer on disk, or now holding a folder or an image, goes to showVanished;
    // anything else is loaded again, which may still end in a note.
    if (!ItemPath::isOnDisk(path) || kind == QLatin1String("folder") ||
        kind == QLatin1String("image"))
        m_view.showVanished();
    else
        load(path);
}

bool TextDocument::changedOnDisk() const
{
    // An untied document never counts as changed.
    return !m_path.isEmpty() && metadataChanged(m_path, m_record);
}

void TextDocument::checkOnActivation()
{
    // An edited document is never reloaded here, so unsaved edits are not lost.
    if (!m_edited && changedOnDisk())
        reload();
}

void TextDocument::followRename(const QString& from, const QString& to)
{
    m_saves.history().followRename(from, to);
    // Example: from "/a" to "/b" with m_path "/a/x.txt" gives "/b/x.txt"; the part after from's
    // length is kept.
    if (ItemPath::isAtOrInside(m_path, from))
        m_path = to + m_path.mid(from.size());
}

TextDocument::Resolution TextDocument::settleEdits()
{
    if (m_asking)
        return Resolution::Stay; // a question about these edits is open: it is answered first
    // Untied or unedited counts as saved, so a commit point with nothing to do succeeds.
    if (m_path.isEmpty() || !m_edited)
        return Resolution::Saved;
    return saveWithQuestions();
}

bool TextDocument::commit(Policy policy)
{
    const Resolution resolution = settleEdits();
    if (resolution == Resolution::Stay)
        return false;
    // Release closes whatever the outcome; KeepOnScreen reloads only after a drop, so that the
    // view shows the disk's version instead of the dropped edits.
    if (policy == Policy::Release)
        close();
    else if (resolution == Resolution::Dropped)
        reload();
    return true;
}

bool TextDocument::saveWithoutAsking()
{
    // An open question, no tie or no edits all count as done.
    if (m_asking || m_path.isEmpty() || !m_edited)
        return true;
    // No UTF-8 fallback: text the file's encoding cannot hold stays pending for the commit point
    // to ask about.
    const std::optional<QByteArray> bytes = encodedText(false);
    if (!bytes)
        return false;
    const DiskContents now = DiskContents::read(m_path);
    QString error;
    // Writes only when the disk matches the record; a change, a vanished file or a failed write
    // returns false and leaves the edits pending.
    return compareWithDisk(now, m_record) == DiskChange::None && writeEdits(*bytes, now, &error);
}

bool TextDocument::replaceContents(const QByteArray& bytes)
{
    // m_path is checked again after commit, because a drop reloads the file, and a reload that
    // ends in showVanished or a note leaves the document untied.
    if (m_path.isEmpty() || !commit(Policy::KeepOnScreen) || m_path.isEmpty())
        return false;
    QString error;
    if (!write(m_path, bytes, nullptr, &error)) {
        m_view.tell(
            QStringLiteral("The file %1 could not be saved: %2.").arg(quoted(m_path), error));
        return false;
    }
    // Reading the file back shows the new bytes and takes the format and the record from them.
    reload();
    return true;
}

TextDocument::Choice TextDocument::askAboutDisk(DiskChange change)
{
    // The button order fixes the meaning: the first is Proceed, the second Drop, the third Stay,
    // as choose maps the indices.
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
    // Any other change needs no question.
    return Choice::Proceed;
}

TextDocument::Resolution TextDocument::saveWithQuestions()
{
    // One read of the file serves both the check against the record and the version kept.
    const DiskContents now = DiskContents::read(m_path);
    switch (askAboutDisk(compareWithDisk(now, m_record))) {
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
        // Without fallback: the tied file keeps its encoding, so a character it cannot hold is a
        // failure to put to the user.
        const std::optional<QByteArray> bytes = encodedText(false);
        if (!bytes)
            error = QStringLiteral("its encoding cannot store some of the characters typed");
        else if (writeEdits(*bytes, now, &error))
            return Resolution::Saved;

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

bool TextDocument::saveAs()
{
    // m_asking is set around the save dialog, so that a deferred commit checking isAsking does not
    // start while it is open.
    m_asking = true;
    const QString target = m_view.chooseSaveTarget(m_path);
    m_asking = false;
    if (target.isEmpty())
        return false;
    QString error;
    // With fallback, a new file can take UTF-8 where the original encoding cannot hold the text,
    // such as a "€" typed into a Latin-1 file.
    const std::optional<QByteArray> bytes = encodedText(true);
    if (bytes && write(target, *bytes, nullptr, &error))
        return true;
    m_view.tell(QStringLiteral("The file %1 could not be saved: %2.").arg(quoted(target), error));
    return false;
}

std::optional<QByteArray> TextDocument::bytesToSave() const
{
    // Asked at each pause in typing: a UTF-8 file is the view's own bytes, with no round trip
    // through a QString, which for a large file would hold up the typing.
    if (m_format.encoding == TextFileFormat::Encoding::Latin1)
        return encodedText(true);
    QByteArray bytes = m_view.textUtf8();
    if (m_format.encoding == TextFileFormat::Encoding::Utf8Bom)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

std::optional<QByteArray> TextDocument::encodedText(bool utf8Fallback) const
{
    const QString text = m_view.text();
    std::optional<QByteArray> bytes = encodeTextFile(text, m_format);
    if (!bytes && utf8Fallback) {
        TextFileFormat utf8 = m_format;
        utf8.encoding = TextFileFormat::Encoding::Utf8;
        bytes = encodeTextFile(text, utf8);
    }
    return bytes;
}

bool TextDocument::writeEdits(const QByteArray& bytes, const DiskContents& now, QString* error)
{
    // What was read serves as the version for as long as the file still looks as it did then,
    // whatever time the questions took.
    if (!write(m_path, bytes, now.currentBytes(m_path), error))
        return false;
    // The record now describes the bytes just written, so the next comparison is against this
    // save.
    m_record = DiskRecord::of(m_path, bytes);
    m_edited = false;
    return true;
}

bool TextDocument::write(const QString& path, const QByteArray& bytes, const QByteArray* current,
                         QString* error)
{
    if (!m_saves.write(path, bytes, error, current))
        return false;
    // saved is emitted only after VersionedSave reports success.
    Q_EMIT saved(path);
    return true;
}

TextDocument::Choice TextDocument::choose(const QString& message, const QString& explanation,
                                          const QStringList& buttons)
{
    // The count rises before the dialog opens, so a deferred commit that captured the old count
    // sees that a question was asked.
    ++m_questions;
    m_asking = true;
    const int answer = m_view.ask({message, explanation, buttons});
    m_asking = false;
    // Index 0 is Proceed, 1 is Drop, and 2 or any other index, such as an Escape answer, is Stay.
    return answer == 0 ? Choice::Proceed : answer == 1 ? Choice::Drop : Choice::Stay;
}
