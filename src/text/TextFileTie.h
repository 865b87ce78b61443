#pragma once

#include "DiskRecord.h"
#include "FileHistory.h"
#include "TextFileCodec.h"

#include <QObject>
#include <QPointer>

class CodeArea;
class QWidget;
class Settings;

// The text area's tie to the file it shows: loading, the record of what is on disk, and
// saving at the commit points so that nothing the user typed or another program wrote is
// lost without the user's word. A file is written only when the area was edited; a file that
// changed or vanished on disk meanwhile, or a write that fails, is put to the user, and until
// they answer the edits and the tie stay.
class TextFileTie : public QObject
{
    Q_OBJECT
public:
    TextFileTie(CodeArea* area, QWidget* window, const Settings& settings);

    // Shows the file's text in the area and ties the area to it; a file that cannot be shown
    // as text leaves a note in the area instead and no tie.
    void load(const QString& path);
    // Shows a note instead of any text, untied.
    void showNote(const QString& note);
    // Empties the area and drops the tie without saving.
    void clear();
    // Replaces the area's text as the program's own doing: no edit.
    void setText(const QString& text);

    // What a tab becomes in the area, whether loaded from the file or typed.
    static const QString& tabText();

    const QString& path() const { return m_path; }
    bool isEdited() const { return m_edited; }
    bool isAsking() const { return m_asking; }

    // A commit point that keeps the file on screen: saves pending edits, asking the user where
    // the disk or the write stands in the way; the area stays tied to the file (edits the user
    // drops give way to the file as it is on disk). False when the user chose to stay with
    // their edits, which then stay tied.
    bool commit();
    // A commit point that lets the file go: as commit(), then the area is emptied and untied,
    // so that nothing typed afterwards can belong to a file no longer shown.
    bool release();
    // The area lost the keyboard focus: saves at once when nothing needs asking; otherwise the
    // question waits until the event that moved the focus is over, since a click on another row
    // is a commit point that asks for itself.
    void focusLost();

    // Saves bytes as the tied file's new contents, as an edit would be saved (the pending edits
    // first); the area then shows them.
    bool replaceContents(const QByteArray& bytes);

    // True when the tied file, not edited here, looks different on disk from what was loaded.
    bool changedOnDisk() const;

Q_SIGNALS:
    // The user took the version on disk while staying on the file: the window shows it again.
    void reloadRequested();
    // The file was written with new contents.
    void saved(const QString& path);

private:
    enum class Resolution { Saved, Dropped, Stay };
    // Brings the file up to date with the area: nothing to do, saved, or dropped at the user's
    // word; Stay when the user keeps the edits unsaved.
    Resolution settleEdits();
    Resolution saveWithQuestions();
    // The three answers every question here offers: go ahead, drop the edits, stay with them.
    enum class Choice { Proceed, Drop, Stay };
    Choice choose(const QString& message, const QString& explanation, const QStringList& buttons);
    Choice askAboutDisk(DiskChange change);
    // Writes the edits to a file the user chooses; false when cancelled or failed (told).
    bool saveAs();
    bool write(const QString& path, const QByteArray& bytes, QString* error);
    std::optional<QByteArray> areaBytes(bool utf8Fallback) const;
    void untie();

    QPointer<CodeArea> m_area;
    QPointer<QWidget> m_window;
    const Settings& m_settings;
    QString m_path; // the tied file; empty when none
    bool m_edited = false;
    bool m_loading = false;
    bool m_asking = false;
    int m_questions = 0; // questions asked so far, so a deferred one is not asked twice
    TextFileFormat m_format{};
    FileHistory m_history;
    DiskRecord m_record;
};
