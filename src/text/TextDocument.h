#pragma once

#include "DiskRecord.h"
#include "TextFileCodec.h"

#include <QObject>
#include <QStringList>

#include <optional>

class VersionedSave;

// A text file the user edits, apart from whatever shows it: its path, its form on disk, the
// record of what the disk held when it was last read or written, and whether it was edited
// since. It saves at the commit points so that nothing the user typed or another program wrote
// is lost without the user's word: a file is written only when it was edited; a file that
// changed or vanished on disk meanwhile, or a write that fails, is put to the user, and until
// they answer the edits and the tie stay.
//
// The document holds no text of its own: its view has the text the user edits, shows what the
// file holds, and gives the user's answers.
class TextDocument : public QObject
{
    Q_OBJECT
public:
    // A question to the user. The last button keeps things as they are: the default, and what
    // Escape answers.
    struct Question {
        QString message;
        QString explanation;
        QStringList buttons;
    };

    class View
    {
    public:
        virtual ~View() = default;
        // The text as the user has it now.
        virtual QString text() const = 0;
        // The same in UTF-8, which a view may hold already and hand over without converting.
        virtual QByteArray textUtf8() const { return text().toUtf8(); }
        // The file was read: its text, every line break as the file has it, replaces what the
        // view showed, as the program's own doing rather than an edit.
        virtual void showText(const QString& text) = 0;
        // The file cannot be shown as text: a note instead, and nothing to edit.
        virtual void showNote(const QString& note) = 0;
        // The file read again is no longer a text file there (moved away, deleted, a folder or a
        // picture in its place): what the path holds now is for the window to show.
        virtual void showVanished() = 0;
        // The index of the button the user chose.
        virtual int ask(const Question& question) = 0;
        // A file to save the edits in instead; empty when the user cancelled.
        virtual QString chooseSaveTarget(const QString& startPath) = 0;
        virtual void tell(const QString& message) = 0;
    };

    // What becomes of the file once its edits are settled.
    enum class Policy {
        KeepOnScreen, // it stays tied; edits the user drops give way to the file as it is on disk
        Release,      // it is untied, so that nothing typed afterwards can belong to it
    };

    TextDocument(View& view, const VersionedSave& saves, QObject* parent = nullptr);

    // What a tab becomes in the text, whether loaded from the file or typed.
    static const QString& tabText();

    // Reads the file, ties the document to it and has the view show its text; a file that
    // cannot be shown as text leaves a note in the view instead and no tie.
    void load(const QString& path);
    // Drops the tie without saving.
    void close();
    // The view's text changed by the user's doing.
    void markEdited() { m_edited = true; }

    const QString& path() const { return m_path; }
    // The bytes a save would write now: the text in the file's own encoding, or in UTF-8 where
    // that encoding cannot hold what was typed.
    std::optional<QByteArray> bytesToSave() const;
    bool isEdited() const { return m_edited; }
    const TextFileFormat& format() const { return m_format; }
    const DiskRecord& diskRecord() const { return m_record; }
    bool isAsking() const { return m_asking; }
    // Questions asked so far, so that one put off is not asked twice.
    int questionsAsked() const { return m_questions; }

    // A commit point: saves pending edits, asking the user where the disk or the write stands
    // in the way, then keeps or releases the file as the policy says. False when the user chose
    // to stay with their edits, which then stay tied.
    bool commit(Policy policy);
    // Saves pending edits when nothing needs asking. False when the edits are still pending
    // because the disk or the write stands in the way; a question already open counts as
    // nothing to do here.
    bool saveWithoutAsking();

    // Saves bytes as the file's new contents, as an edit would be saved (the pending edits
    // first); the view then shows them.
    bool replaceContents(const QByteArray& bytes);

    // True when the file, tied, looks different on disk from what was read or written.
    bool changedOnDisk() const;
    // The program became active again: a file another program changed meanwhile is read again.
    // Edits not yet saved are never reloaded over: the next commit point asks about them.
    void checkOnActivation();

    // The item at `from`, this file or a folder above it, was renamed to `to`: the file's
    // earlier versions, and the tie, follow it.
    void followRename(const QString& from, const QString& to);

Q_SIGNALS:
    // A file was written with new contents.
    void saved(const QString& path);

private:
    enum class Resolution { Saved, Dropped, Stay };
    // The three answers every question here offers: go ahead, drop the edits, stay with them.
    enum class Choice { Proceed, Drop, Stay };

    // Brings the file up to date with the edits: nothing to do, saved, or dropped at the user's
    // word; Stay when the user keeps the edits unsaved.
    Resolution settleEdits();
    Resolution saveWithQuestions();
    Choice choose(const QString& message, const QString& explanation, const QStringList& buttons);
    Choice askAboutDisk(DiskChange change);
    // Writes the edits to a file the user chooses; false when cancelled or failed (told).
    bool saveAs();
    // Writes the text to the tied file; `now` is what the file held when last looked at.
    bool writeEdits(const QByteArray& bytes, const DiskContents& now, QString* error);
    bool write(const QString& path, const QByteArray& bytes, const QByteArray* current,
               QString* error);
    // Reads the tied file again; the view is told when it is no longer there.
    void reload();
    std::optional<QByteArray> encodedText(bool utf8Fallback) const;

    View& m_view;
    const VersionedSave& m_saves;
    QString m_path; // the tied file; empty when none
    bool m_edited = false;
    bool m_asking = false;
    int m_questions = 0;
    TextFileFormat m_format{};
    DiskRecord m_record;
};
