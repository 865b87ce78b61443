/*
 * Checks what the main window does when another program changes, replaces or deletes a theme file
 * while the user has unsaved edits in it. Each test opens a temporary theme through
 * MainWindowFixture, types into a file, alters that file on disk with changeOutside, then reaches
 * a commit point: selecting another row, moving focus to the tree, or closing the window. Answers
 * are queued on the fixture's platform before the commit point. The recorded questions, save
 * requests, area text and file contents are checked afterwards. The last test covers a save at
 * close that fails because the file's encoding cannot hold the new text.
 */
#include "MainWindowFixture.h"
#include "OutsideChange.h"
#include "TestTheme.h"
#include "ThemeTree.h"

#include "CodeArea.h"
#include <QStandardPaths>
#include <QTest>

// What another program may do to the shown file while the user edits it, and what the user
// is asked at each commit point before anything is written.
class TestOutsideChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Test mode makes QStandardPaths use test-only writable locations, so settings the window
    // writes never reach the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Nine rows cover three kinds of outside change, each answered with Keep My Version, Use
    // Version on Disk or Cancel. Three more rows cover a deleted file. Cancel is the only answer
    // that keeps a.css selected. In every other row the selection moves on to b.css.
    void rowChange_asksBeforeWritingOverAnOutsideChange_data()
    {
        QTest::addColumn<Outside>("how");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<QString>("selected");

        // The text the area holds for a.css once "mine" is typed after its "a {}\n".
        const QByteArray mine("a {}\nmine");
        // name is a const char*, which is what the "%s" in addRow expects.
        for (const auto& [name, how] : {std::pair{"in place", Outside::InPlace},
                                        std::pair{"same size in place", Outside::SameSizeInPlace},
                                        std::pair{"renamed over", Outside::RenamedOver}}) {
            QTest::addRow("%s, keep mine", name)
                << how << QStringLiteral("Keep My Version") << mine << QStringLiteral("b.css");
            QTest::addRow("%s, use theirs", name) << how << QStringLiteral("Use Version on Disk")
                                                  << theirs(how) << QStringLiteral("b.css");
            // Cancel leaves the other program's version on disk and stays on a.css with the edits.
            QTest::addRow("%s, cancel", name)
                << how << QStringLiteral("Cancel") << theirs(how) << QStringLiteral("a.css");
        }
        QTest::addRow("deleted, save again")
            << Outside::Deleted << QStringLiteral("Save Again") << mine << QStringLiteral("b.css");
        QTest::addRow("deleted, discard") << Outside::Deleted << QStringLiteral("Discard Edits")
                                          << QByteArray("<unreadable>") << QStringLiteral("b.css");
        QTest::addRow("deleted, cancel") << Outside::Deleted << QStringLiteral("Cancel")
                                         << QByteArray("<unreadable>") << QStringLiteral("a.css");
    }

    void rowChange_asksBeforeWritingOverAnOutsideChange()
    {
        QFETCH(Outside, how);
        QFETCH(QString, answer);
        QFETCH(QByteArray, onDisk);
        QFETCH(QString, selected);

        TestTheme theme;
        const QString a = theme.addFile(QStringLiteral("a.css"), "a {}\n");
        theme.addFile(QStringLiteral("b.css"), "b");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.typeInto(QStringLiteral("a.css"), QStringLiteral("mine"));
        // If the outside change cannot be made there is nothing to test, so the test stops here.
        QVERIFY(changeOutside(a, how));

        // The answer must be queued before the row change, because the question is asked during
        // select or in the events processed right after it.
        ui.platform.questionAnswers.enqueue(answer);
        ui.select(ui.row(QStringLiteral("b.css")));
        QCoreApplication::processEvents(); // a question deferred from the focus loss, if any

        // Exactly one question, even though the row change and any focus loss are both commit
        // points for the same edits.
        QCOMPARE(ui.platform.questions.size(), 1);
        // The message must name the file in curly quotes. On failure the whole message is printed.
        QVERIFY2(
            ui.platform.questions.first().message.contains(QStringLiteral("\u201Ca.css\u201D")),
            qPrintable(ui.platform.questions.first().message));
        // Keep My Version and Save Again write the user's text. Use Version on Disk and Cancel
        // leave the other program's bytes in place.
        QCOMPARE(fileContents(a), onDisk);
        QVERIFY(ui.row(selected)->isSelected());
        if (selected == QStringLiteral("a.css")) {
            // The user stays with their edits, still tied to the file.
            QCOMPARE(ui.textArea()->text(), QStringLiteral("a {}\nmine"));
            QVERIFY(ui.window->textEdited());
            QCOMPARE(ui.window->currentTextFile(), a);
        } else {
            QCOMPARE(ui.textArea()->text(), QStringLiteral("b"));
        }
    }

    void focusLoss_savesQuietlyOrAsksOnce()
    {
        TestTheme theme;
        const QString a = theme.addFile(QStringLiteral("a.css"), "a {}\n");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.typeInto(QStringLiteral("a.css"), QStringLiteral("1"));
        ui.tree()->setFocus();
        // The first focus loss has no outside change to face, so it writes the typed "1" without
        // asking.
        QCOMPARE(fileContents(a), QByteArray("a {}\n1"));

        // Changed meanwhile: the focus loss writes nothing and asks once things settle.
        ui.textArea()->setFocus();
        QTest::keyClicks(ui.textArea(), "2");
        QVERIFY(changeOutside(a, Outside::InPlace));
        ui.platform.questionAnswers.enqueue(QStringLiteral("Use Version on Disk"));
        ui.tree()->setFocus();
        QCOMPARE(fileContents(a), theirs(Outside::InPlace));
        // QTRY keeps processing events until the deferred question has been asked and answered.
        QTRY_COMPARE(ui.platform.questions.size(), 1);
        // The version on disk is what the area shows now.
        QTRY_COMPARE(ui.textArea()->text(), QStringLiteral("theirs, longer"));
        // Text reloaded from disk leaves no edits pending.
        QVERIFY(!ui.window->textEdited());
        // Processing further events must not raise a second question for the same change.
        QCoreApplication::processEvents();
        QCOMPARE(ui.platform.questions.size(), 1);
    }

    void close_asksAndStaysOpenOnCancel()
    {
        TestTheme theme;
        const QString a = theme.addFile(QStringLiteral("a.css"), "a {}\n");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.typeInto(QStringLiteral("a.css"), QStringLiteral("mine"));
        QVERIFY(changeOutside(a, Outside::Deleted));

        ui.platform.questionAnswers.enqueue(QStringLiteral("Cancel"));
        // close() returns false because Cancel was chosen, so the window refuses to close.
        QVERIFY(!ui.window->close());
        QVERIFY(ui.window->isVisible());
        QVERIFY(!QFile::exists(a)); // never recreated without asking
        QCOMPARE(ui.textArea()->text(), QStringLiteral("a {}\nmine"));

        // The second close asks again. Save Again recreates the file with the edits and lets the
        // window close.
        ui.platform.questionAnswers.enqueue(QStringLiteral("Save Again"));
        QVERIFY(ui.window->close());
        QCOMPARE(fileContents(a), QByteArray("a {}\nmine"));
    }

    void failedSave_onClose_keepsEditingOrSavesAs()
    {
        TestTheme theme, elsewhere;
        // The single byte 0xE9 after "caf" is how this file holds its last character.
        const QString latin = theme.addFile(QStringLiteral("latin.txt"), "caf\xe9");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.typeInto(QStringLiteral("latin.txt"), QString());
        // A key event with Qt::Key_unknown still carries text, so the area inserts the euro sign.
        // The file's own encoding cannot hold that sign, so saving at close fails.
        QKeyEvent euro(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u20ac"));
        QApplication::sendEvent(ui.textArea(), &euro);

        // Keep Editing, the default: the window stays with the edits.
        QVERIFY(!ui.window->close());
        QVERIFY(ui.window->isVisible());
        QCOMPARE(ui.platform.questions.size(), 1);

        // Save As: a cancelled chooser comes back to the question; the copy takes the text in
        // an encoding that can hold it, and the file itself stays as it was.
        const QString copy = elsewhere.pathOf(QStringLiteral("copy.txt"));
        // Two answers and two chooser results are queued. The first chooser returns an empty path,
        // as a cancelled chooser would, which brings the question back. The second returns the
        // copy's path.
        ui.platform.questionAnswers << QStringLiteral("Save As...") << QStringLiteral("Save As...");
        ui.platform.saveAnswers << QString() << copy;
        QVERIFY(ui.window->close());
        // Three questions: the one from the first close plus two during this close, one before
        // each chooser.
        QCOMPARE(ui.platform.questions.size(), 3);
        QCOMPARE(ui.platform.saveRequests.size(), 2);
        QCOMPARE(ui.platform.saveRequests.first().startPath, latin);
        // The copy is written as UTF-8: "caf", then C3 A9 for é and E2 82 AC for the euro sign.
        QCOMPARE(fileContents(copy), QByteArray("caf\xc3\xa9\xe2\x82\xac"));
        QCOMPARE(fileContents(latin), QByteArray("caf\xe9"));
    }
};

QTEST_MAIN(TestOutsideChanges)
#include "tst_outsideChanges.moc"
