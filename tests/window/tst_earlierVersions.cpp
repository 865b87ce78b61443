/*
 * Drives the main window through MainWindowFixture to check that each save of a text file keeps
 * the text it replaces in FileHistory, and that Edit > Earlier Versions... can bring any kept
 * version back. The fixture's platform answers the versions dialog from earlierVersionAnswers, the
 * index to pick, and records each file asked about in earlierVersionRequests. A save happens when
 * the selection moves away from an edited file, so the tests type, select another row and type
 * again to build up versions. init empties the history folder so every version count starts at
 * zero.
 */
#include "DiskFullAfter.h"
#include "FileHistory.h"
#include "MainMenuBar.h"
#include "MainWindowFixture.h"
#include "TestTheme.h"
#include "ThemeTree.h"

#include "CodeArea.h"
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// Each save keeps the version it replaces, and Edit > Earlier Versions... brings one back.
class TestEarlierVersions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Clearing the whole history folder keeps versions left by an earlier test, possibly for a
    // file at the same path, out of the counts checked below.
    void init() { QDir(FileHistory().folder()).removeRecursively(); }

    void restoringAVersion_isASaveThatCanBeUndone()
    {
        TestTheme theme;
        const QString a = theme.addFile(QStringLiteral("a.css"), "one");
        theme.addFile(QStringLiteral("b.css"), "b");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        // A freshly opened file has no versions yet, so the item starts disabled.
        QVERIFY(!ui.menuEnabled(QStringLiteral("EditEarlierVersions")));
        ui.typeInto(QStringLiteral("a.css"), QStringLiteral(" two"));
        ui.select(ui.row(QStringLiteral("b.css")));
        // Moving to b.css saved "one two" over "one", making "one" the first version; this typing
        // is the second, still unsaved edit.
        ui.typeInto(QStringLiteral("a.css"), QStringLiteral(" three"));
        QVERIFY(ui.menuEnabled(QStringLiteral("EditEarlierVersions")));

        // Pending edits are saved before the versions are shown; closing restores nothing.
        ui.menus()->earlierVersions->trigger();
        // Exactly one request was made, for a, and with no answer queued it picks nothing.
        QCOMPARE(ui.platform.earlierVersionRequests, QStringList{a});
        QCOMPARE(fileContents(a), QByteArray("one two three"));
        QCOMPARE(FileHistory().versions(a).size(), 2); // "one two", then "one"

        // Index 0 is the newest version ("one two"), so 1 picks "one".
        ui.platform.earlierVersionAnswers.enqueue(1);
        ui.menus()->earlierVersions->trigger();
        QCOMPARE(fileContents(a), QByteArray("one"));
        QCOMPARE(ui.textArea()->text(), QStringLiteral("one"));
        // The restore writes the file and reloads the area, so no unsaved edit is left behind.
        QVERIFY(!ui.window->textEdited());
        QVERIFY(ui.row(QStringLiteral("a.css"))->isSelected());

        // The text the restore replaced is the newest version now.
        ui.platform.earlierVersionAnswers.enqueue(0);
        ui.menus()->earlierVersions->trigger();
        // Index 0 is now "one two three", kept when the restore saved over it, which is how a
        // restore is undone.
        QCOMPARE(fileContents(a), QByteArray("one two three"));
        QCOMPARE(ui.textArea()->text(), QStringLiteral("one two three"));
        // No question dialog came up at any step, restores included.
        QVERIFY(ui.platform.questions.isEmpty());
    }

    // A save goes through when its version cannot be kept; the bottom bar says so once (no
    // dialog at each save) until a version is kept again.
    void historyThatCannotBeWritten_isToldInTheBottomBar()
    {
        TestTheme theme;
        const QString a = theme.addFile(QStringLiteral("a.css"), "a");
        theme.addFile(QStringLiteral("b.css"), "b");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        // The note is looked up by object name, so renaming the label breaks this test.
        auto* note = ui.window->findChild<QLabel*>(QStringLiteral("HistoryNote"));
        QVERIFY(note);
        QVERIFY(!note->isVisible());
        {
            DiskFullAfter full(100); // room for the file and its version, not for the index
            QVERIFY(full.isActive());
            // Two saves under the full disk: the note must be up after the first and still up
            // after the second, without any message box.
            for (const QString& typed : {QStringLiteral("b"), QStringLiteral("c")}) {
                ui.typeInto(QStringLiteral("a.css"), typed);
                ui.select(ui.row(QStringLiteral("b.css")));
                QVERIFY(note->isVisible());
            }
            QCOMPARE(fileContents(a), QByteArray("abc"));
        }
        // Checked after the disk has room again: the note keeps the reason from the failed write
        // until a later save keeps a version.
        QCOMPARE(note->text(),
                 QStringLiteral("Earlier versions are not being kept: File too large"));
        QCOMPARE(note->accessibleName(), note->text());
        QVERIFY(ui.platform.messages.isEmpty());
        // Neither failed save left a version behind.
        QVERIFY(FileHistory().versions(a).isEmpty());

        // With room again, this save keeps "abc" as the single version and hides the note.
        ui.typeInto(QStringLiteral("a.css"), QStringLiteral("d"));
        ui.select(ui.row(QStringLiteral("b.css")));
        QCOMPARE(fileContents(a), QByteArray("abcd"));
        QCOMPARE(FileHistory().versions(a).size(), 1);
        QVERIFY(!note->isVisible());
    }

    // One row renames the file itself, the other its parent folder; either way the versions kept
    // under css/a.css must be found from the new path.
    void rename_versionsFollowTheItem_data()
    {
        QTest::addColumn<QString>("item"); // the row renamed
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("folder"); // the file's folder row afterwards
        QTest::addColumn<QString>("file");   // the file's path afterwards
        QTest::addRow("the file") << "a.css"
                                  << "b"
                                  << "css"
                                  << "css/b.css";
        QTest::addRow("a folder above it") << "css"
                                           << "styles"
                                           << "styles"
                                           << "styles/a.css";
    }

    void rename_versionsFollowTheItem()
    {
        QFETCH(QString, item);
        QFETCH(QString, typed);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        TestTheme theme;
        theme.addFile(QStringLiteral("css/a.css"), "one");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.expand(ui.row(QStringLiteral("css")));
        ui.typeInto(QStringLiteral("a.css"), QStringLiteral(" two"));
        ui.select(ui.row(QStringLiteral("css")));
        ui.typeInto(QStringLiteral("a.css"), QStringLiteral(" three"));
        // After the two edits the file has two versions, "one two" and "one", and the row to
        // rename is selected.
        ui.select(ui.row(item));

        RenameSheet* sheet = ui.openRenameSheet();
        QVERIFY(sheet);
        QTest::keyClicks(sheet->nameField, typed);
        QTest::keyClick(sheet->nameField, Qt::Key_Return);
        // A rename that moves the history must raise no message.
        QVERIFY(ui.platform.messages.isEmpty());

        const QString renamed = theme.pathOf(file);
        QCOMPARE(fileContents(renamed), QByteArray("one two three"));
        ui.expand(ui.row(folder));
        // The renamed file is reached through its new folder row, so the request below comes from
        // the new path.
        ui.select(ui.row(QFileInfo(renamed).fileName()));
        ui.platform.earlierVersionAnswers.enqueue(1);
        ui.menus()->earlierVersions->trigger();
        QCOMPARE(ui.platform.earlierVersionRequests, QStringList{renamed});
        // Answer 1 brings back "one", the oldest version, which shows the history moved with the
        // file.
        QCOMPARE(fileContents(renamed), QByteArray("one"));
    }
};

QTEST_MAIN(TestEarlierVersions)
#include "tst_earlierVersions.moc"
