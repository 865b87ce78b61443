/*
 * Drives the rename sheet through MainWindowFixture against a real theme folder built by
 * TestTheme. The tests check the sheet's prompt, its first selection, its refusal messages, and
 * what the tree row and the file on disk show afterwards. Each test builds its own theme and
 * fixture, opens the theme, selects a row, opens the sheet through openSheet, then types into or
 * clicks the sheet. Refusals are read from ui.platform.messages. Other tests cover cancelling,
 * renaming an expanded folder, and renaming a file whose text has unsaved edits in the code area.
 */
#include "MainWindowFixture.h"
#include "RenameSheet.h"
#include "TestTheme.h"
#include "ThemeTree.h"

#include "CodeArea.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

// Rename: the sheet "Enter new item name:", the names it refuses, and the row that follows
// the item to its new name.
class TestRename : public QObject
{
    Q_OBJECT

    static RenameSheet* openSheet(MainWindowFixture& ui, const QString& name)
    {
        // The sheet acts on the selected row, so selecting has to come before opening it; the
        // returned pointer may be null, which every caller checks with QVERIFY.
        ui.select(ui.row(name));
        return ui.openRenameSheet();
    }

private Q_SLOTS:
    // Test mode makes QStandardPaths return test-specific locations, so standard folders such as
    // Documents are not the user's real ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each row gives the item to rename, the part of its name the sheet preselects, whether the
    // field is emptied first, the keys typed, the expected new name (empty means refused) and the
    // expected message. Typed keys replace the selection, so "header" over the selected "logo" of
    // logo.png gives header.png; in jquery.min.js only "jquery" is selected, so "jq" gives
    // jq.min.js.
    void sheet_renamesOrRefusesAndStaysOpen_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("selected"); // what the sheet selects at first
        QTest::addColumn<bool>("cleared");     // the field is emptied before typing
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("renamed"); // empty when refused
        QTest::addColumn<QString>("message");

        const QString taken =
            QStringLiteral("A file with that name already exists in that location.");
        // The name is long enough for the file system to refuse the rename with ENAMETOOLONG, and
        // the expected message ends with strerror's text for that error.
        const QString longName(300, QLatin1Char('n'));
        QTest::addRow("logo.png to header") << "logo.png"
                                            << "logo" << false << "header"
                                            << "header.png"
                                            << "";
        QTest::addRow("jquery.min.js: base selected") << "jquery.min.js"
                                                      << "jquery" << false << "jq"
                                                      << "jq.min.js"
                                                      << "";
        QTest::addRow("README: whole name selected") << "README"
                                                     << "README" << false << "NOTES"
                                                     << "NOTES"
                                                     << "";
        // Typing nothing leaves the name as it was, which is refused as already existing; the same
        // refusal comes for "Logo", which differs only in case, and for ".htaccess", the hidden
        // file each test adds beside the item.
        QTest::addRow("same name") << "logo.png"
                                   << "logo" << false << ""
                                   << "" << taken;
        QTest::addRow("case only") << "logo.png"
                                   << "logo" << false << "Logo"
                                   << "" << taken;
        QTest::addRow("name of a hidden file") << "logo.png"
                                               << "logo" << true << ".htaccess"
                                               << "" << taken;
        // These rows empty the field first, so the typed text is the whole new name; a slash, an
        // empty name and ".." each get their own message.
        QTest::addRow("slash") << "logo.png"
                               << "logo" << true << "a/b"
                               << ""
                               << "A name cannot contain \u201C/\u201D.";
        QTest::addRow("empty") << "logo.png"
                               << "logo" << true << ""
                               << ""
                               << "Please enter a name.";
        QTest::addRow("dot dot") << "logo.png"
                                 << "logo" << true << ".."
                                 << ""
                                 << "The names \u201C.\u201D and \u201C..\u201D cannot be used.";
        QTest::addRow("refused by the file system")
            << "logo.png"
            << "logo" << true << longName << ""
            << QStringLiteral("\u201Clogo.png\u201D could not be renamed to \u201C%1\u201D: %2")
                   .arg(longName, QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)));
    }

    // After a refusal, the sheet shows the message, stays open with the typed text, and leaves the
    // file and row unchanged. After a rename, there is no message, the old path is gone, the same
    // bytes are under the new name, and the selected row shows the new name and path.
    void sheet_renamesOrRefusesAndStaysOpen()
    {
        QFETCH(QString, item);
        QFETCH(QString, selected);
        QFETCH(bool, cleared);
        QFETCH(QString, keys);
        QFETCH(QString, renamed);
        QFETCH(QString, message);
        TestTheme theme;
        // The length 12 is passed so the zero byte inside the literal is kept; these bytes are
        // compared exactly after a refusal or a rename.
        const QByteArray bytes("\x89PNG-like\r\n\x00\xff", 12);
        theme.addFile(item, bytes);
        // This file exists so that typing its name hits the "already exists" refusal.
        theme.addFile(QStringLiteral(".htaccess"), "Deny from all\n");
        // Its content names logo.png, so the last check can show that renaming does not rewrite
        // references inside other files.
        const QString plist =
            theme.addFile(QStringLiteral("Info.plist"), "<plist>logo.png</plist>");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        RenameSheet* sheet = openSheet(ui, item);
        QVERIFY(sheet);
        // Window-modal means the sheet blocks only the main window, and the test then drives its
        // widgets directly.
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->promptLabel->text(), QStringLiteral("Enter new item name:"));
        QCOMPARE(sheet->nameField->text(), item);
        // The selection starts at 0 and covers the base name only, so typing replaces it and the
        // extension stays.
        QCOMPARE(sheet->nameField->selectedText(), selected);
        QCOMPARE(sheet->nameField->selectionStart(), 0);

        // Emptying the field lets names like "a/b" or ".." stand alone instead of replacing only
        // the selected base name.
        if (cleared) {
            sheet->nameField->selectAll();
            QTest::keyClick(sheet->nameField, Qt::Key_Backspace);
        }
        if (!keys.isEmpty())
            QTest::keyClicks(sheet->nameField, keys);
        // Recorded before Return so a refusal can be shown to leave exactly this text in the
        // field.
        const QString typed = sheet->nameField->text();
        QTest::keyClick(sheet->nameField, Qt::Key_Return); // OK is the default button

        // The row still selected after Return must exist in both outcomes; it is the one checked
        // for name and path.
        const QTreeWidgetItem* row = ui.tree()->selectedRow();
        QVERIFY(row);
        // On a refusal, the message list holds exactly the expected message and the sheet stays
        // open for another try. It is then cancelled so the wait below can see it gone.
        if (renamed.isEmpty()) {
            QCOMPARE(ui.platform.messages, QStringList{message});
            QVERIFY(sheet->isVisible());
            QCOMPARE(sheet->nameField->text(), typed);
            QCOMPARE(fileContents(theme.pathOf(item)), bytes);
            QCOMPARE(row->text(ThemeTree::NameColumn), item);
            QCOMPARE(row->text(ThemeTree::PathColumn), theme.pathOf(item));
            sheet->cancelButton->click();
        } else {
            // On success, no message appears, the old path no longer exists, and the same row now
            // carries the new name and path.
            QVERIFY(ui.platform.messages.isEmpty());
            QVERIFY(!QFileInfo::exists(theme.pathOf(item)));
            QCOMPARE(fileContents(theme.pathOf(renamed)), bytes);
            QCOMPARE(row->text(ThemeTree::NameColumn), renamed);
            QCOMPARE(row->text(ThemeTree::PathColumn), theme.pathOf(renamed));
        }
        // QTRY_VERIFY polls until the window has no RenameSheet child, since its removal may need
        // the event loop to run.
        QTRY_VERIFY(!ui.window->findChild<RenameSheet*>());
        // Nothing inside the theme's files follows the new name.
        QCOMPARE(fileContents(plist), QByteArray("<plist>logo.png</plist>"));
    }

    // Typing "other" and then pressing Cancel must leave exactly one shown row, written as
    // name|path, with the original name, and the file where it was.
    void cancel_changesNothing()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral("style.css"), "a");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        RenameSheet* sheet = openSheet(ui, QStringLiteral("style.css"));
        QVERIFY(sheet);
        QTest::keyClicks(sheet->nameField, QStringLiteral("other"));
        sheet->cancelButton->click();
        QTRY_VERIFY(!ui.window->findChild<RenameSheet*>());
        QCOMPARE(ui.shownRows(), QStringList{QStringLiteral("style.css|") +
                                             theme.pathOf(QStringLiteral("style.css"))});
        QVERIFY(QFileInfo::exists(theme.pathOf(QStringLiteral("style.css"))));
    }

    // Renaming an expanded folder collapses it and drops its child rows. Expanding it again lists
    // the children from the new path, so each child's path is under Pictures.
    void expandedFolder_collapsesAndListsUnderItsNewPath()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral("Images/bg.png"), "png");
        theme.addFile(QStringLiteral("Images/Icons/home.png"), "png");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        QTreeWidgetItem* folder = ui.row(QStringLiteral("Images"));
        ui.expand(folder);
        RenameSheet* sheet = openSheet(ui, QStringLiteral("Images"));
        QVERIFY(sheet);
        QTest::keyClicks(sheet->nameField, QStringLiteral("Pictures"));
        sheet->okButton->click();
        QVERIFY(ui.platform.messages.isEmpty());
        // Zero children after the collapse shows that the old rows, with their old paths, were
        // dropped rather than kept.
        QVERIFY(!folder->isExpanded());
        QCOMPARE(folder->childCount(), 0);
        ui.expand(folder);
        const QString renamed = theme.pathOf(QStringLiteral("Pictures"));
        QCOMPARE(ui.shownRows(),
                 (QStringList{"Pictures|" + renamed, "bg.png|" + renamed + "/bg.png",
                              "Icons|" + renamed + "/Icons"}));
    }

    // Text typed into the code area is unsaved when the sheet opens, and opening the sheet must
    // write it to disk. After the rename, the area points at main.css, keeps its text, and a later
    // commit writes to the new path without recreating style.css.
    void unsavedEdits_areSavedThenTheAreaFollowsTheNewName()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral("style.css"), "body {}");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("style.css")));
        CodeArea* area = ui.textArea();
        area->setFocus();
        area->SendScintilla(CodeArea::SCI_DOCUMENTEND);
        QTest::keyClicks(area, QStringLiteral(" /* new */"));

        RenameSheet* sheet = openSheet(ui, QStringLiteral("style.css"));
        QVERIFY(sheet);
        // This is checked before anything is typed into the sheet, so the save happens when the
        // sheet opens, not at the rename.
        QCOMPARE(fileContents(theme.pathOf(QStringLiteral("style.css"))),
                 QByteArray("body {} /* new */"));
        // Only "style" is selected, so typing "main" gives main.css.
        QTest::keyClicks(sheet->nameField, QStringLiteral("main"));
        sheet->okButton->click();

        const QString renamed = theme.pathOf(QStringLiteral("main.css"));
        QCOMPARE(fileContents(renamed), QByteArray("body {} /* new */"));
        QCOMPARE(ui.window->currentTextFile(), renamed);
        QCOMPARE(area->text(), QStringLiteral("body {} /* new */"));
        // Typing now saves to the file under its new name.
        area->setFocus();
        area->SendScintilla(CodeArea::SCI_DOCUMENTEND);
        QTest::keyClicks(area, QStringLiteral("!"));
        // commitTextFile must succeed; the new path then ends with "!", and the old name was not
        // recreated by the save.
        QVERIFY(ui.window->commitTextFile());
        QCOMPARE(fileContents(renamed), QByteArray("body {} /* new */!"));
        QVERIFY(!QFileInfo::exists(theme.pathOf(QStringLiteral("style.css"))));
    }
};

QTEST_MAIN(TestRename)
#include "tst_rename.moc"
