#pragma once

#include "TextDocument.h"

#include <QObject>
#include <QPointer>

class CodeArea;
class Dialogs;
class QWidget;
class Settings;
class VersionedSave;

// Ties the text area to the document of the file it shows: the area holds the text the user
// edits and shows what the document reads, and the user's answers to the document's questions
// are asked in the window.
class TextAreaBinding : public QObject, private TextDocument::View
{
    Q_OBJECT
public:
    TextAreaBinding(CodeArea* area, QWidget* window, const Settings& settings, Dialogs& dialogs,
                    const VersionedSave& saves);

    TextDocument& document() { return m_document; }
    const TextDocument& document() const { return m_document; }

    // Shows the file's text in the area and ties the area to it; a file that cannot be shown
    // as text leaves a note in the area instead and no tie.
    void load(const QString& path);
    // Shows a note instead of any text, untied.
    void showNote(const QString& note) override;
    // Empties the area and drops the tie without saving.
    void clear();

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

Q_SIGNALS:
    // The tied file, read again, is no longer there: the window shows what its path holds now.
    void fileVanished();
    // The user changed the text in the area (a load does not count).
    void edited();

private:
    void showVanished() override { Q_EMIT fileVanished(); }
    QString text() const override;
    QByteArray textUtf8() const override;
    void showText(const QString& text) override;
    int ask(const TextDocument::Question& question) override;
    QString chooseSaveTarget(const QString& startPath) override;
    void tell(const QString& message) override;
    // Replaces the area's text as the program's own doing: no edit.
    void setText(const QString& text);

    QPointer<CodeArea> m_area;
    QPointer<QWidget> m_window;
    const Settings& m_settings;
    Dialogs& m_dialogs;
    TextDocument m_document;
    bool m_loading = false;
};
