/*
 * Drives TextDocument through a ScriptedView that stands in for the editor and its dialogs. Each
 * test loads a file made in a TestTheme folder, types through the view so the document is marked
 * edited, then changes the file from outside, fills the disk or renames it before reaching a
 * commit point. The view records every question and answers it from its queue, so a row can check
 * which question was asked, what reached the disk, what the view holds and whether the document
 * keeps its path. Every document is built over the fixture's one VersionedSave, so tests can count
 * the versions a save kept in m_history.
 */
#include "DiskFullAfter.h"
#include "FileHistory.h"
#include "HistoryTrouble.h"
#include "OutsideChange.h"
#include "TestTheme.h"
#include "TextDocument.h"
#include "VersionedSave.h"

#include <QQueue>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

// Lets the policy, encoding and line-ending enums serve as QTest data columns and be read back
// with QFETCH, which needs them registered as metatypes.
Q_DECLARE_METATYPE(TextDocument::Policy)
Q_DECLARE_METATYPE(TextFileFormat::Encoding)
Q_DECLARE_METATYPE(TextFileFormat::LineEnding)

namespace
{
// Stands where the text area and the window's dialogs stand: holds the text the user edits and
// answers the questions as the test scripts them.
class ScriptedView : public TextDocument::View
{
public:
    QString typed; // the text as the user has it
    QString note;  // shown in place of text
    // Stays at 1 after a load that reads nothing again, which is how a test tells a skipped reread
    // from a real one.
    int shown = 0; // times the document had its text shown
    // Set by showVanished and never reset, so a test sees whether the vanished state was shown at
    // any point.
    bool vanished = false;
    QQueue<QString> answers; // button captions; the last button (stay) once none are left
    // Every question passed to ask, in order; tests count these to prove a commit point asked
    // once, twice or not at all.
    QList<TextDocument::Question> questions;
    QQueue<QString> saveTargets; // an empty one cancels the chooser
    // The start path of each chooser opening, recorded even when the chooser is cancelled.
    QStringList saveRequests;
    // Messages given through tell, which expects no answer back.
    QStringList told;
    // Runs inside ask before the answer is returned, so a test can reach another commit point
    // while a question is still open.
    std::function<void()> whileAsking;

    QString text() const override { return typed; }
    // Replaces the edited text and clears any note, the counterpart of showNote: after either call
    // only what that call shows is left.
    void showText(const QString& text) override
    {
        typed = text;
        note.clear();
        ++shown;
    }
    void showNote(const QString& shownNote) override
    {
        typed.clear();
        note = shownNote;
    }
    void showVanished() override { vanished = true; }
    int ask(const TextDocument::Question& question) override
    {
        questions.append(question);
        if (whileAsking)
            whileAsking();
        // A caption that is not among the buttons makes indexOf return -1.
        return answers.isEmpty() ? int(question.buttons.size()) - 1
                                 : int(question.buttons.indexOf(answers.dequeue()));
    }
    QString chooseSaveTarget(const QString& startPath) override
    {
        saveRequests.append(startPath);
        return saveTargets.isEmpty() ? QString() : saveTargets.dequeue();
    }
    void tell(const QString& message) override { told.append(message); }

    // Types at the end of the text, as the user would.
    void type(TextDocument& document, const QString& more)
    {
        typed += more;
        // The view's text changes first and only then is the document told, in the order an editor
        // reports a keystroke.
        document.markEdited();
    }
};
} // namespace

// The text document without a window: loading, the commit points and their questions, the
// check on activation, and renames.
class TestTextDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs raw file bytes with the text expected on screen and the format the load
    // should detect; in the first row the tab is shown as six spaces, so the screen text need not
    // match the bytes one for one.
    void load_showsTheTextInItsOwnForm_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextFileFormat::Encoding>("encoding");
        QTest::addColumn<TextFileFormat::LineEnding>("lineEnding");
        QTest::addRow("tabs become six spaces")
            << QByteArray("a {\n\tb: c;\n}\n") << QStringLiteral("a {\n      b: c;\n}\n")
            << TextFileFormat::Encoding::Utf8 << TextFileFormat::LineEnding::Lf;
        QTest::addRow("Latin-1 with CR LF")
            << QByteArray("caf\xe9\r\n") << QStringLiteral("caf\u00e9\r\n")
            << TextFileFormat::Encoding::Latin1 << TextFileFormat::LineEnding::CrLf;
        // The BOM does not reach the text, and the lone CR after the character makes Cr the line
        // ending.
        QTest::addRow("UTF-8 with BOM")
            << QByteArray("\xef\xbb\xbf\xc3\xa9\r") << QStringLiteral("\u00e9\r")
            << TextFileFormat::Encoding::Utf8Bom << TextFileFormat::LineEnding::Cr;
    }

    void load_showsTheTextInItsOwnForm()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(TextFileFormat::Encoding, encoding);
        QFETCH(TextFileFormat::LineEnding, lineEnding);
        TestTheme theme;
        const QString a = theme.addFile(QStringLiteral("a.css"), bytes);
        ScriptedView view;
        TextDocument document(view, m_saves);
        document.load(a);
        QCOMPARE(view.typed, text);
        QCOMPARE(document.path(), a);
        QVERIFY(!document.isEdited());
        QCOMPARE(document.format().encoding, encoding);
        QCOMPARE(document.format().lineEnding, lineEnding);
        // The record counts bytes, not characters: in the BOM row the file has six bytes but the
        // text only two characters.
        QCOMPARE(document.diskRecord().size, bytes.size());
        QVERIFY(!document.changedOnDisk());
    }

    // Each row names a kind of path that cannot be shown as text and the note expected in its
    // place.
    void load_leavesANoteAndNoTie_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("note");
        QTest::addRow("binary") << "binary"
                                << "This file is not a text file.";
        QTest::addRow("missing") << "missing"
                                 << "This file cannot be read.";
        QTest::addRow("dangling link") << "link"
                                       << "This link leads to an item that does not exist.";
    }

    // An edited, tied document loads a path it cannot show; the note replaces the text, the tie
    // and the edit are dropped, and the tied file is left as it was.
    void load_leavesANoteAndNoTie()
    {
        QFETCH(QString, kind);
        QFETCH(QString, note);
        TestTheme theme;
        const QString tied = theme.addFile(QStringLiteral("tied.css"), "a {}");
        const QString path = theme.pathOf(QStringLiteral("item"));
        // For the missing kind nothing is created, so path names nothing at all.
        if (kind == QLatin1String("binary"))
            theme.addFile(QStringLiteral("item"), QByteArray("a\0b", 3));
        else if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(theme.pathOf(QStringLiteral("gone")), path));
        ScriptedView view;
        TextDocument document(view, m_saves);
        document.load(tied);
        view.type(document, QStringLiteral("x"));
        document.load(path);
        QCOMPARE(view.note, note);
        QVERIFY(document.path().isEmpty());
        QVERIFY(!document.isEdited());
        QCOMPARE(fileContents(tied), QByteArray("a {}")); // a load never saves
    }

    // Crosses both policies with three outside changes and three answers, plus three answers for a
    // deleted file; committed is what commit returns, tied is whether the path is kept and
    // vanished is whether the view was told the file is gone.
    void commit_asksBeforeWritingOverAnOutsideChange_data()
    {
        QTest::addColumn<Outside>("how");
        QTest::addColumn<TextDocument::Policy>("policy");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("committed");
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<QString>("text"); // what the view holds afterwards
        QTest::addColumn<bool>("tied");
        QTest::addColumn<bool>("vanished");

        // The loaded a {}\n followed by the typed mine: the bytes a kept edit writes and the text
        // the view holds meanwhile.
        const QByteArray mine("a {}\nmine");
        const QString typed = QString::fromLatin1(mine);
        for (const auto& [policyName, policy] :
             {std::pair{"keep on screen", TextDocument::Policy::KeepOnScreen},
              std::pair{"release", TextDocument::Policy::Release}}) {
            // A successful commit keeps the tie only under KeepOnScreen; under Release the path is
            // empty afterwards.
            const bool keeps = policy == TextDocument::Policy::KeepOnScreen;
            for (const auto& [name, how] :
                 {std::pair{"in place", Outside::InPlace},
                  std::pair{"same size in place", Outside::SameSizeInPlace},
                  std::pair{"renamed over", Outside::RenamedOver}}) {
                // Dropped edits give way to the file on disk only where it stays on screen.
                QTest::addRow("%s, %s, keep mine", policyName, name)
                    << how << policy << "Keep My Version" << true << mine << typed << keeps
                    << false;
                QTest::addRow("%s, %s, use theirs", policyName, name)
                    << how << policy << "Use Version on Disk" << true << theirs(how)
                    << (keeps ? QString::fromLatin1(theirs(how)) : typed) << keeps << false;
                QTest::addRow("%s, %s, cancel", policyName, name)
                    << how << policy << "Cancel" << false << theirs(how) << typed << true << false;
            }
            QTest::addRow("%s, deleted, save again", policyName)
                << Outside::Deleted << policy << "Save Again" << true << mine << typed << keeps
                << false;
            // Nothing is left to show on screen: the window shows what the path holds now.
            QTest::addRow("%s, deleted, discard", policyName)
                << Outside::Deleted << policy << "Discard Edits" << true
                << QByteArray("<unreadable>") << typed << false << keeps;
            // Cancelling leaves the file deleted and the document tied with its edits.
            QTest::addRow("%s, deleted, cancel", policyName)
                << Outside::Deleted << policy << "Cancel" << false << QByteArray("<unreadable>")
                << typed << true << false;
        }
    }

    void commit_asksBeforeWritingOverAnOutsideChange()
    {
        QFETCH(Outside, how);
        QFETCH(TextDocument::Policy, policy);
        QFETCH(QString, answer);
        QFETCH(bool, committed);
        QFETCH(QByteArray, onDisk);
        QFETCH(QString, text);
        QFETCH(bool, tied);
        QFETCH(bool, vanished);

        TestTheme theme;
        const QString a = theme.addFile(QStringLiteral("a.css"), "a {}\n");
        ScriptedView view;
        TextDocument document(view, m_saves);
        document.load(a);
        view.type(document, QStringLiteral("mine"));
        // The change happens after the edit, so the document's record of the file is out of date
        // when commit runs.
        QVERIFY(changeOutside(a, how));

        // Only one answer is queued: a second question would fall back to the last button and fail
        // the count below.
        view.answers.enqueue(answer);
        QCOMPARE(document.commit(policy), committed);
        QCOMPARE(view.questions.size(), 1);
        // The message must name the file in curly quotes; the actual text is printed if it does
        // not.
        QVERIFY2(view.questions.first().message.contains(QStringLiteral("\u201Ca.css\u201D")),
                 qPrintable(view.questions.first().message));
        // Cancel comes last, so it is also what an empty answer queue picks.
        QCOMPARE(view.questions.first().buttons.constLast(), QStringLiteral("Cancel"));
        QCOMPARE(fileContents(a), onDisk);
        QCOMPARE(view.typed, text);
        QCOMPARE(document.path(), tied ? a : QString());
        // The user stays with their edits, still tied to the file.
        QCOMPARE(document.isEdited(), !committed);
        QCOMPARE(view.vanished, vanished);
        // Only a cancelled commit leaves the outside change still pending for the tied document.
        QCOMPARE(document.changedOnDisk(), tied && !committed);
    }

    void saveWithoutAsking_savesQuietlyOrLeavesTheQuestion()
    {
        TestTheme theme;
        const QString a = theme.addFile(QStringLiteral("a.css"), "a {}\n");
        ScriptedView view;
        TextDocument document(view, m_saves);
        document.load(a);
        QVERIFY(document.saveWithoutAsking()); // nothing to save
        view.type(document, QStringLiteral("1"));
        // With no outside change the edit is written without any question.
        QVERIFY(document.saveWithoutAsking());
        QCOMPARE(fileContents(a), QByteArray("a {}\n1"));
        QVERIFY(!document.isEdited());

        // Changed meanwhile: nothing is written and nothing asked; the next commit asks.
        view.type(document, QStringLiteral("2"));
        QVERIFY(changeOutside(a, Outside::InPlace));
        QVERIFY(!document.saveWithoutAsking());
        QVERIFY(view.questions.isEmpty());
        QCOMPARE(fileContents(a), theirs(Outside::InPlace));
        QVERIFY(document.isEdited());

        // The quiet save left the question for this commit, which asks it once.
        view.answers.enqueue(QStringLiteral("Use Version on Disk"));
        QVERIFY(document.commit(TextDocument::Policy::KeepOnScreen));
        QCOMPARE(view.typed, QStringLiteral("theirs, longer"));
        QVERIFY(!document.isEdited());
        // The count covers the whole test, so the quiet save added none.
        QCOMPARE(document.questionsAsked(), 1);
    }

    // While a question is open, a nested commit returns false and writes nothing, while a nested
    // quiet save returns true; only the outer answer decides what is written.
    void commit_whileAQuestionIsOpen_staysWithTheEdits()
    {
        TestTheme theme;
        const QString a = theme.addFile(QStringLiteral("a.css"), "a {}\n");
        ScriptedView view;
        TextDocument document(view, m_saves);
        document.load(a);
        view.type(document, QStringLiteral("mine"));
        QVERIFY(changeOutside(a, Outside::InPlace));
        // Another commit point reached while the question is open (a focus change, the window
        // activated) waits for its answer and writes nothing.
        bool nested = true;
        bool quiet = false;
        bool asking = false;
        view.whileAsking = [&] {
            asking = document.isAsking();
            nested = document.commit(TextDocument::Policy::Release);
            quiet = document.saveWithoutAsking();
        };
        view.answers.enqueue(QStringLiteral("Keep My Version"));
        QVERIFY(document.commit(TextDocument::Policy::KeepOnScreen));
        QVERIFY(asking);
        QVERIFY(!nested);
        QVERIFY(quiet);
        QCOMPARE(view.questions.size(), 1);
        // The outer answer Keep My Version wrote the edits; the nested Release commit wrote
        // nothing.
        QCOMPARE(fileContents(a), QByteArray("a {}\nmine"));
        // The tie follows the outer KeepOnScreen commit, not the nested Release one.
        QCOMPARE(document.path(), a);
    }

    // Two causes of a failed save, each with both answers; committed is true only when the edits
    // are discarded.
    void failedSave_asksWhatToDoWithTheEdits_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("committed");

        // At 4096 bytes the file already exceeds the 1024-byte limit set in the test, so any save
        // of it fails.
        const QByteArray large(4096, 'o');
        // A Latin-1 file, into which a euro sign is typed that Latin-1 cannot hold.
        const QByteArray latin("caf\xe9");
        for (const char* answer : {"Keep Editing", "Discard Edits"}) {
            const bool drops = QByteArray(answer) == "Discard Edits";
            QTest::addRow("full disk, %s", answer) << large << "more"
                                                   << "File too large" << answer << drops;
            QTest::addRow("encoding, %s", answer)
                << latin << "\u20ac"
                << "its encoding cannot store some of the characters typed" << answer << drops;
        }
    }

    void failedSave_asksWhatToDoWithTheEdits()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        QFETCH(QString, answer);
        QFETCH(bool, committed);

        TestTheme theme;
        const QString a = theme.addFile(QStringLiteral("a.txt"), bytes);
        ScriptedView view;
        TextDocument document(view, m_saves);
        document.load(a);
        const QString original = view.typed;
        view.type(document, typed);
        view.answers.enqueue(answer);
        {
            // The limit holds only inside this block and is lifted when full goes out of scope.
            DiskFullAfter full(1024);
            // Without an active limit the full-disk rows would save and test nothing.
            QVERIFY(full.isActive());
            QCOMPARE(document.commit(TextDocument::Policy::KeepOnScreen), committed);
        }
        // The failed save leaves the file's bytes untouched in every row.
        QCOMPARE(fileContents(a), bytes);
        QCOMPARE(view.questions.size(), 1);
        const TextDocument::Question& asked = view.questions.first();
        QCOMPARE(asked.message,
                 QStringLiteral("The file \u201Ca.txt\u201D could not be saved: %1.").arg(reason));
        QCOMPARE(asked.buttons, (QStringList{"Save As...", "Discard Edits", "Keep Editing"}));
        // Kept, the edits stay tied to their file; dropped, the file on disk is shown again.
        QCOMPARE(view.typed, committed ? original : original + typed);
        QCOMPARE(document.isEdited(), !committed);
        QCOMPARE(document.path(), a);
        // Counting hidden entries too, a.txt is still the only file in the folder after the failed
        // save.
        QCOMPARE(QDir(theme.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // Each failed commit asks again, and once the disk has room a Release commit saves, emits
    // saved with the path, drops the tie and keeps one version.
    void failedSave_asksEachTimeAndSavesOnceThereIsRoom()
    {
        TestTheme theme;
        const QByteArray original(4096, 'o');
        const QString a = theme.addFile(QStringLiteral("a.css"), original);
        ScriptedView view;
        TextDocument document(view, m_saves);
        document.load(a);
        view.type(document, QStringLiteral("more"));
        {
            DiskFullAfter full(1024);
            // No answers are queued, so each question falls back to its last button and the commit
            // returns false.
            QVERIFY(!document.commit(TextDocument::Policy::Release));
            QVERIFY(!document.commit(TextDocument::Policy::Release));
        }
        QCOMPARE(view.questions.size(), 2);
        QCOMPARE(fileContents(a), original);

        QSignalSpy saved(&document, &TextDocument::saved);
        // The limit is lifted here, so the same edits now fit.
        QVERIFY(document.commit(TextDocument::Policy::Release));
        QCOMPARE(fileContents(a), original + "more");
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().first().toString(), a);
        QVERIFY(document.path().isEmpty());
        // What the save replaced is kept once, however many tries it took.
        const QList<FileVersion> versions = m_history.versions(a);
        QCOMPARE(versions.size(), 1);
        QCOMPARE(m_history.read(a, versions.first().id), original);
    }

    // Save As from the failed-save question; a cancelled chooser brings the question back, and the
    // second try writes the copy while the original file stays as it was.
    void failedSave_saveAs_writesTheEditsElsewhere()
    {
        TestTheme theme, elsewhere;
        const QString latin = theme.addFile(QStringLiteral("latin.txt"), "caf\xe9");
        ScriptedView view;
        TextDocument document(view, m_saves);
        document.load(latin);
        view.type(document, QStringLiteral("\u20ac"));

        // Save As: a cancelled chooser comes back to the question; the copy takes the text in
        // an encoding that can hold it, and the file itself stays as it was.
        const QString copy = elsewhere.pathOf(QStringLiteral("copy.txt"));
        // Two Save As answers for the two questions; the first chooser is cancelled by the empty
        // target.
        view.answers << QStringLiteral("Save As...") << QStringLiteral("Save As...");
        view.saveTargets << QString() << copy;
        QSignalSpy saved(&document, &TextDocument::saved);
        QVERIFY(document.commit(TextDocument::Policy::KeepOnScreen));
        QCOMPARE(view.questions.size(), 2);
        // The chooser opens at the file's own path both times.
        QCOMPARE(view.saveRequests, (QStringList{latin, latin}));
        // The copy holds caf, é and € as UTF-8 bytes with no BOM.
        QCOMPARE(fileContents(copy), QByteArray("caf\xc3\xa9\xe2\x82\xac"));
        QCOMPARE(fileContents(latin), QByteArray("caf\xe9"));
        QCOMPARE(saved.size(), 1);
        // saved reports the copy's path, not the original's.
        QCOMPARE(saved.first().first().toString(), copy);
        // The file stays on screen as it is on disk.
        QCOMPARE(view.typed, QStringLiteral("caf\u00e9"));
        QVERIFY(!document.isEdited());
        QVERIFY(view.told.isEmpty());
    }

    // Rows say how the file changes, whether it was edited first, the text the view should hold
    // after activation and whether it should be told the file vanished.
    void checkOnActivation_reloadsOnlyWhatIsNotEdited_data()
    {
        QTest::addColumn<Outside>("how");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("vanished");
        QTest::addRow("changed") << Outside::InPlace << false << "theirs, longer" << false;
        QTest::addRow("changed, same size") << Outside::SameSizeInPlace << false << "b {}\n"
                                            << false;
        QTest::addRow("changed while edited") << Outside::InPlace << true << "a {}\nmine" << false;
        // Unedited and deleted: the old text stays on screen and the view is told the file
        // vanished.
        QTest::addRow("deleted") << Outside::Deleted << false << "a {}\n" << true;
        // An edited file that was deleted keeps its edits and is not marked vanished.
        QTest::addRow("deleted while edited") << Outside::Deleted << true << "a {}\nmine" << false;
    }

    // Activation rereads an unedited file that changed and marks one that vanished, but leaves
    // edits alone; it never asks a question.
    void checkOnActivation_reloadsOnlyWhatIsNotEdited()
    {
        QFETCH(Outside, how);
        QFETCH(bool, edited);
        QFETCH(QString, text);
        QFETCH(bool, vanished);
        TestTheme theme;
        const QString a = theme.addFile(QStringLiteral("a.css"), "a {}\n");
        ScriptedView view;
        TextDocument document(view, m_saves);
        document.load(a);
        document.checkOnActivation();
        QCOMPARE(view.shown, 1); // unchanged: not read again
        if (edited)
            view.type(document, QStringLiteral("mine"));
        QTest::qWait(20); // a rewrite of the same size is told by its time
        QVERIFY(changeOutside(a, how));
        document.checkOnActivation();
        QCOMPARE(view.typed, text);
        QCOMPARE(view.vanished, vanished);
        QCOMPARE(document.isEdited(), edited);
        // Activation never asks, whatever the row.
        QVERIFY(view.questions.isEmpty());
    }

    // replaceContents first saves the pending edit, then writes the given bytes and shows them,
    // with both replaced texts kept as versions.
    void replaceContents_savesTheEditsFirstThenShowsTheBytes()
    {
        TestTheme theme;
        const QString a = theme.addFile(QStringLiteral("a.css"), "one");
        ScriptedView view;
        TextDocument document(view, m_saves);
        document.load(a);
        view.type(document, QStringLiteral(" two"));
        QVERIFY(document.replaceContents("restored"));
        QCOMPARE(fileContents(a), QByteArray("restored"));
        QCOMPARE(view.typed, QStringLiteral("restored"));
        QVERIFY(!document.isEdited());
        QVERIFY(!document.changedOnDisk());
        // Both texts replaced are versions now: the restore can be undone.
        const QList<FileVersion> versions = m_history.versions(a);
        // Two versions, newest first: the saved edits one two, then the original one.
        QCOMPARE(versions.size(), 2);
        QCOMPARE(m_history.read(a, versions.at(0).id), QByteArray("one two"));
        QCOMPARE(m_history.read(a, versions.at(1).id), QByteArray("one"));
    }

    // Rows give the item renamed, its new name and where the tied file ends up, all relative to
    // the theme folder.
    void followRename_tieAndVersionsFollowTheItem_data()
    {
        QTest::addColumn<QString>("item"); // renamed, relative to the theme
        QTest::addColumn<QString>("renamed");
        QTest::addColumn<QString>("file"); // the file's path afterwards
        QTest::addRow("the file") << "css/a.css"
                                  << "css/b.css"
                                  << "css/b.css";
        QTest::addRow("a folder above it") << "css"
                                           << "styles"
                                           << "styles/a.css";
        // cs is a prefix of css as a string, but renaming it must not move css/a.css, so paths
        // must match whole segments.
        QTest::addRow("a folder with a longer name beside it") << "cs"
                                                               << "x"
                                                               << "css/a.css";
    }

    void followRename_tieAndVersionsFollowTheItem()
    {
        QFETCH(QString, item);
        QFETCH(QString, renamed);
        QFETCH(QString, file);
        TestTheme theme;
        const QString a = theme.addFile(QStringLiteral("css/a.css"), "one");
        // The folder beside css that the third row renames.
        theme.addFolder(QStringLiteral("cs"));
        ScriptedView view;
        TextDocument document(view, m_saves);
        document.load(a);
        view.type(document, QStringLiteral(" two"));
        // KeepOnScreen keeps the tie, and the save keeps one version holding one.
        QVERIFY(document.commit(TextDocument::Policy::KeepOnScreen));

        // The item is renamed on disk before the document is told, as happens when the rename
        // comes from elsewhere.
        QVERIFY(QDir().rename(theme.pathOf(item), theme.pathOf(renamed)));
        document.followRename(theme.pathOf(item), theme.pathOf(renamed));
        const QString now = theme.pathOf(file);
        QCOMPARE(document.path(), now);
        // The version kept before the rename is found under the new path.
        QCOMPARE(m_history.versions(now).size(), 1);
        // A rename that was followed does not count as an outside change.
        QVERIFY(!document.changedOnDisk());
        view.type(document, QStringLiteral(" three"));
        // The later save needs no question, so the rename left the document's record of the file
        // intact.
        QVERIFY(document.commit(TextDocument::Policy::Release));
        QCOMPARE(fileContents(now), QByteArray("one two three"));
        QVERIFY(view.questions.isEmpty());
    }

private:
    // The history every save in these tests keeps its versions in.
    FileHistory m_history;
    // Declared between m_history and m_saves, since members are built in declaration order and
    // m_saves needs both.
    HistoryTrouble m_trouble;
    VersionedSave m_saves{m_history, m_trouble};
};

// Every view here is scripted, so no widgets are made and a core application is enough.
QTEST_GUILESS_MAIN(TestTextDocument)
#include "tst_textDocument.moc"
