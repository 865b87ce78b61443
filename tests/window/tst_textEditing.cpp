/*
 * Checks how the main window's text area edits theme files. It covers when pending edits are
 * written, which bytes, line endings, encoding and permissions a save keeps, and what happens when
 * a save fails. It also drives the find window as a user would: helpers open it from the toolbar,
 * fill its fields by accessible name and click its buttons by caption. Find, replace and replace
 * all are then checked against the area's selection, caret and scroll position. The last tests
 * cover reloading when the window is activated again and copying a selected picture.
 */
#include "DiskFullAfter.h"
#include "FindWindow.h"
#include "MainMenuBar.h"
#include "MainWindowFixture.h"
#include "Settings.h"
#include "TestTheme.h"
#include "ThemeTree.h"

#include "CodeArea.h"
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace
{
// Used to compare modification times before and after, to show a file was not rewritten.
QDateTime modified(const QString& path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}
} // namespace

class TestTextEditing : public QObject
{
    Q_OBJECT

    CodeArea* area(MainWindowFixture& ui) { return ui.textArea(); }

    // Returns null if no find window appears or it is not exposed in time, so callers can QVERIFY
    // the result.
    FindWindow* openFind(MainWindowFixture& ui)
    {
        ui.clickToolbar(QStringLiteral("Find"));
        auto* window = ui.window->findChild<FindWindow*>();
        if (window && !QTest::qWaitForWindowExposed(window))
            return nullptr;
        return window;
    }

    // Returns the first line edit with that accessible name, or null.
    QLineEdit* field(FindWindow* window, const QString& name)
    {
        for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
            if (edit->accessibleName() == name)
                return edit;
        }
        return nullptr;
    }

    // Returns the first push button with that caption, or null.
    QPushButton* button(FindWindow* window, const QString& caption)
    {
        for (QPushButton* push : window->findChildren<QPushButton*>()) {
            if (push->text() == caption)
                return push;
        }
        return nullptr;
    }

    // Runs one action of the find window as a user would.
    void runFind(MainWindowFixture& ui, const QString& find, const QString& replacement,
                 const QString& action)
    {
        FindWindow* window = openFind(ui);
        QVERIFY(window);
        // The Find field is cleared first because it can open already filled, as it does after a
        // Replace.
        field(window, QStringLiteral("Find"))->clear();
        QTest::keyClicks(field(window, QStringLiteral("Find")), find);
        QTest::keyClicks(field(window, QStringLiteral("Replace With")), replacement);
        QTest::mouseClick(button(window, action), Qt::LeftButton);
        // Each action closes the find window. QTRY waits until it is gone before the area is
        // examined.
        QTRY_VERIFY(!ui.window->findChild<FindWindow*>());
        // The main window becomes active again, as when the find window closes for real.
        QApplication::setActiveWindow(ui.window);
        // Lets the events from the activation run before the caller checks anything.
        QCoreApplication::processEvents();
    }

    QString selected(MainWindowFixture& ui) { return area(ui)->selectedText(); }
    int selectionStart(MainWindowFixture& ui) { return area(ui)->selectionStartOffset(); }

private Q_SLOTS:
    void commitPoints_saveEdits()
    {
        TestTheme theme;
        const QString a = theme.addFile(QStringLiteral("a.css"), "a {}\n");
        const QString b = theme.addFile(QStringLiteral("b.css"), "b {}\n");
        MainWindowFixture ui;
        ui.openTheme(theme.path());

        ui.typeInto(QStringLiteral("a.css"), QStringLiteral("x"));
        QVERIFY(ui.window->textEdited());
        // Selecting another row is a commit point: a.css gets the typed "x" after "a {}\n".
        ui.select(ui.row(QStringLiteral("b.css")));
        QCOMPARE(fileContents(a), QByteArray("a {}\nx"));

        // Focus loss saves, and later edits of the same file are saved too.
        ui.typeInto(QStringLiteral("b.css"), QStringLiteral("1"));
        ui.tree()->setFocus();
        QCOMPARE(fileContents(b), QByteArray("b {}\n1"));
        area(ui)->setFocus();
        QTest::keyClicks(area(ui), "2");
        // Closing is a commit point too, so it writes the "2" typed after the focus loss.
        ui.window->close();
        QCOMPARE(fileContents(b), QByteArray("b {}\n12"));
        QVERIFY(ui.platform.messages.isEmpty());
    }

    // Every command that saves pending edits before it runs; each keeps the file on screen.
    void commandsThatSaveFirst_keepTheAreaTiedToItsFile_data()
    {
        QTest::addColumn<QString>("command");
        for (const char* command : {"CheckReferences", "EditText", "Rename", "Saveas",
                                    "FileSaveItemAs", "EditEarlierVersions"})
            QTest::addRow("%s", command) << QString::fromLatin1(command);
    }

    void commandsThatSaveFirst_keepTheAreaTiedToItsFile()
    {
        QFETCH(QString, command);
        TestTheme theme;
        const QString style = theme.addFile(QStringLiteral("style.css"), "a {}\n");
        theme.addFile(QStringLiteral("other.css"), "b {}\n");
        // editor.sh is made executable and set as the text editor below, so EditText has a program
        // to run.
        const QString editor = theme.addFile(QStringLiteral("editor.sh"), "#!/bin/sh\n");
        QFile::setPermissions(editor, QFile::permissions(editor) | QFile::ExeOwner);
        // A folder outside the theme, used by the commands that ask where to put something.
        QTemporaryDir outside;
        const QString saveTo = outside.path();
        MainWindowFixture ui;
        ui.app.settings().editors().text = editor;
        ui.app.settings().editors().css.clear();
        ui.openTheme(theme.path());

        ui.typeInto(QStringLiteral("style.css"), QStringLiteral("A"));
        // These three commands ask for a folder, and the answer is saveTo.
        if (command == QLatin1String("CheckReferences") || command == QLatin1String("EditText") ||
            command == QLatin1String("Saveas")) {
            ui.platform.folderAnswers.enqueue(saveTo);
            ui.clickToolbar(command);
        } else if (command == QLatin1String("Rename")) {
            // Opening the sheet is enough to save the edits. The sheet is then cancelled at once.
            RenameSheet* sheet = ui.openRenameSheet();
            QVERIFY(sheet);
            sheet->reject();
        } else {
            // The menu commands ask for a file path and get item.css in the outside folder.
            ui.platform.saveAnswers.enqueue(QDir(saveTo).filePath(QStringLiteral("item.css")));
            QVERIFY(ui.menuEnabled(command));
            ui.menus()->item(command)->trigger();
        }
        // Makes the main window active again, as it would be once the command's own window or
        // sheet is gone.
        QApplication::setActiveWindow(ui.window);
        // Whatever the command, the typed "A" is on disk and style.css stays shown and tied to the
        // area.
        QCOMPARE(fileContents(style), QByteArray("a {}\nA"));
        QCOMPARE(ui.window->currentTextFile(), style);
        QVERIFY(area(ui)->isVisible());

        // Typing after the command is the file's too: saved when another row is selected.
        area(ui)->setFocus();
        // Moves the caret to the end, so "B" lands after "A".
        area(ui)->SendScintilla(CodeArea::SCI_DOCUMENTEND);
        QTest::keyClicks(area(ui), "B");
        ui.select(ui.row(QStringLiteral("other.css")));
        QCOMPARE(fileContents(style), QByteArray("a {}\nAB"));
        // Selecting style.css again shows the saved text.
        ui.select(ui.row(QStringLiteral("style.css")));
        QCOMPARE(area(ui)->text(), QStringLiteral("a {}\nAB"));
        QVERIFY(ui.platform.messages.isEmpty());
    }

    // Opening another theme lets the file go: its text is neither shown nor editable after.
    void openingAnotherTheme_clearsAndHidesTheArea()
    {
        TestTheme theme;
        const QString style = theme.addFile(QStringLiteral("style.css"), "a {}\n");
        TestTheme other;
        other.addFile(QStringLiteral("x.css"), "x");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.typeInto(QStringLiteral("style.css"), QStringLiteral("A"));
        // Opening another theme is a commit point: the edits are saved before the area is cleared.
        ui.openTheme(other.path());
        QCOMPARE(fileContents(style), QByteArray("a {}\nA"));
        QVERIFY(ui.window->currentTextFile().isEmpty());
        QVERIFY(!area(ui)->isVisible());
        QVERIFY(area(ui)->text().isEmpty());
    }

    void longestNames_areSaved()
    {
        // A temporary name made by adding to the file's name has no room left beside these.
        TestTheme theme;
        // 251 n's plus ".css" make 255 characters, the longest single name common file systems
        // allow.
        const QString name = QString(251, QLatin1Char('n')) + QStringLiteral(".css");
        const QString path = theme.addFile(name, "a {}");
        theme.addFile(QStringLiteral("b.css"), "b");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.typeInto(name, QStringLiteral("x"));
        ui.select(ui.row(QStringLiteral("b.css")));
        // The "x" goes straight after "a {}" because the file has no final newline.
        QCOMPARE(fileContents(path), QByteArray("a {}x"));
        QVERIFY(ui.platform.questions.isEmpty());
        // Hidden entries are counted too, so no temporary file of any name is left beside the two
        // files.
        QCOMPARE(QDir(theme.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void untouchedFile_keepsItsBytesAndTime()
    {
        TestTheme theme;
        // CR LF endings, a tab and the bytes E9 are all things an edited save could alter; 25
        // bytes in all.
        const QByteArray bytes("a {\r\n\tcolor: red;\r\n}\r\n\xe9t\xe9", 25);
        const QString a = theme.addFile(QStringLiteral("a.css"), bytes);
        theme.addFile(QStringLiteral("b.css"), "b");
        QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner);
        const QDateTime before = modified(a);
        // The wait means any rewrite would show a later modification time.
        QTest::qWait(20);
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("a.css")));
        // Focus in and out, a row change and closing are all commit points. With nothing typed,
        // none of them may write.
        area(ui)->setFocus();
        ui.tree()->setFocus();
        ui.select(ui.row(QStringLiteral("b.css")));
        ui.window->close();
        QCOMPARE(fileContents(a), bytes);
        QCOMPARE(modified(a), before);
    }

    void editedFile_roundTripsItsEncodingEndingsAndPermissions_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("saved");
        // Tabs change only because the file was edited, each one to six spaces. The typed x lands
        // after the final newline.
        QTest::addRow("tabs become six spaces")
            << QByteArray("a {\n\tb: c;\n\t\td: e;\n}\n")
            << QByteArray("a {\n      b: c;\n            d: e;\n}\nx");
        QTest::addRow("Latin-1 with CR LF")
            << QByteArray("caf\xe9\r\nna\xefve\r\n") << QByteArray("caf\xe9\r\nna\xefve\r\nx");
        QTest::addRow("CR only") << QByteArray("one\rtwo\r") << QByteArray("one\rtwo\rx");
        QTest::addRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf\xc3\xa9t\xc3\xa9\n")
                                        << QByteArray("\xef\xbb\xbf\xc3\xa9t\xc3\xa9\nx");
    }

    void editedFile_roundTripsItsEncodingEndingsAndPermissions()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, saved);
        TestTheme theme;
        const QString a = theme.addFile(QStringLiteral("a.css"), bytes);
        theme.addFile(QStringLiteral("b.css"), "b");
        const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QFile::setPermissions(a, mode);
        // The test compares with what QFile reports, not with mode, because QFile also reports the
        // User flags for the current user.
        const QFileDevice::Permissions permissions = QFile::permissions(a);
        // The edits are made through link.css, a symbolic link to a.css.
        QVERIFY(QFile::link(a, theme.pathOf(QStringLiteral("link.css"))));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.typeInto(QStringLiteral("link.css"), QStringLiteral("x"));
        ui.select(ui.row(QStringLiteral("b.css")));
        // The save lands in the link's target.
        QCOMPARE(fileContents(a), saved);
        QCOMPARE(QFile::permissions(a), permissions);
        // The link is still a link after the save, not replaced by a regular file.
        QVERIFY(QFileInfo(theme.pathOf(QStringLiteral("link.css"))).isSymLink());
    }

    void failedSave_keepsFileAndEditsAndAsksEachTime()
    {
        TestTheme theme;
        const QByteArray original(4096, 'o');
        const QString a = theme.addFile(QStringLiteral("a.css"), original);
        const QString latin = theme.addFile(QStringLiteral("latin.txt"), "caf\xe9");
        theme.addFile(QStringLiteral("b.css"), "b");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.typeInto(QStringLiteral("a.css"), QStringLiteral("more"));
        {
            // Within this scope both row changes try to save and fail, as the checks below show.
            DiskFullAfter full(1024);
            ui.select(ui.row(QStringLiteral("b.css")));
            // Every try asks again: the user is never left without a way on.
            ui.select(ui.row(QStringLiteral("b.css")));
        }
        QCOMPARE(fileContents(a), original);
        // No answers are queued, so both questions take their default.
        QCOMPARE(ui.platform.questions.size(), 2);
        const Dialogs::Question asked = ui.platform.questions.first();
        QVERIFY2(asked.message.startsWith(QStringLiteral("The file \u201Ca.css\u201D could not be "
                                                         "saved: File too large")),
                 qPrintable(asked.message));
        QCOMPARE(asked.buttons, (QStringList{"Save As...", "Discard Edits", "Keep Editing"}));
        // Button 2, Keep Editing, is taken by Return and by Escape.
        QCOMPARE(asked.defaultButton, 2);
        QCOMPARE(asked.escapeButton, 2);
        // Keep Editing: the edits stay in the area, still tied to their file, and the row
        // stays selected.
        QCOMPARE(area(ui)->text(), QString::fromLatin1(original) + QStringLiteral("more"));
        QVERIFY(ui.row(QStringLiteral("a.css"))->isSelected());
        QVERIFY(ui.window->textEdited());
        // Only a.css, latin.txt and b.css remain: the failed saves left no temporary file.
        QCOMPARE(QDir(theme.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);

        // With room on the disk again, the next commit saves them.
        ui.select(ui.row(QStringLiteral("b.css")));
        // Outside the scope, the same row change writes the edits.
        QCOMPARE(fileContents(a), original + "more");

        // A character the file's encoding cannot hold is not written over it either.
        ui.typeInto(QStringLiteral("latin.txt"), QString());
        QKeyEvent euro(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u20ac"));
        QApplication::sendEvent(area(ui), &euro);
        QCOMPARE(area(ui)->text(), QStringLiteral("caf\u00e9\u20ac"));
        ui.platform.questionAnswers.enqueue(QStringLiteral("Discard Edits"));
        ui.select(ui.row(QStringLiteral("b.css")));
        QCOMPARE(fileContents(latin), QByteArray("caf\xe9"));
        // The Discard Edits question is the third one in this test.
        QCOMPARE(ui.platform.questions.size(), 3);
        QVERIFY(ui.row(QStringLiteral("b.css"))->isSelected());
        // Discarding lets the row change go ahead to b.css.
        QCOMPARE(area(ui)->text(), QStringLiteral("b"));
    }

    void tab_insertsSixSpacesOnlyWithoutSelection()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral("a.css"), "ab");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("a.css")));
        CodeArea* edit = area(ui);
        edit->setFocus();
        edit->SendScintilla(CodeArea::SCI_DOCUMENTSTART);
        // Puts the caret at offset 1, between a and b.
        QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->text(), QStringLiteral("a      b"));
        edit->selectAll();
        // With all the text selected, Tab then Backtab leave it unchanged, and Tab does not move
        // focus out of the area.
        QTest::keyClick(edit, Qt::Key_Tab);
        QTest::keyClick(edit, Qt::Key_Backtab);
        QCOMPARE(edit->text(), QStringLiteral("a      b"));
        QCOMPARE(QApplication::focusWidget(), edit);
    }

    void findTable_throughTheFindWindow()
    {
        TestTheme theme;
        const QString path = theme.addFile(QStringLiteral("a.css"), "a-b-a-b");
        theme.addFile(QStringLiteral("b.css"), "xABCx cat cat\n x");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("a.css")));

        // From the start of "a-b-a-b", "a" is found at offset 0 and focus returns to the area.
        runFind(ui, QStringLiteral("a"), QString(), QStringLiteral("Find"));
        QCOMPARE(selectionStart(ui), 0);
        QCOMPARE(QApplication::focusWidget(), area(ui));
        // Ctrl+G finds the next "a", at offset 4.
        QTest::keyClick(area(ui), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(selectionStart(ui), 4);
        // Ctrl+Shift+G beeps once and keeps the selection at 4.
        QTest::keyClick(area(ui), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(ui.platform.beeps, 1); // no wrap-around
        QCOMPARE(selectionStart(ui), 4);
        // Finding neither marks the text as edited nor writes it.
        QVERIFY(!ui.window->textEdited());
        QCOMPARE(fileContents(path), QByteArray("a-b-a-b"));

        ui.select(ui.row(QStringLiteral("b.css")));
        // The search ignores case: "abc" selects "ABC".
        runFind(ui, QStringLiteral("abc"), QString(), QStringLiteral("Find"));
        QCOMPARE(selected(ui), QStringLiteral("ABC"));
        // Searching from the selection's end at 4, the first " x" starts at 14, just after the
        // newline.
        runFind(ui, QStringLiteral(" x"), QString(), QStringLiteral("Find"));
        QCOMPARE(selected(ui), QStringLiteral(" x"));
        QCOMPARE(selectionStart(ui), 14);

        // Replace changes the selected occurrence, then looks for the replacement.
        area(ui)->selectOffsets(10, 13);
        runFind(ui, QStringLiteral("cat"), QStringLiteral("dog"), QStringLiteral("Replace"));
        QCOMPARE(area(ui)->text(), QStringLiteral("xABCx cat dog\n x"));
        QVERIFY(ui.window->textEdited());
        FindWindow* reopened = openFind(ui);
        // After a Replace, the find window opens with the replacement as the text to find.
        QCOMPARE(field(reopened, QStringLiteral("Find"))->text(), QStringLiteral("dog"));
        reopened->close();
        QTRY_VERIFY(!ui.window->findChild<FindWindow*>());

        // Each of the three x's becomes xx.
        runFind(ui, QStringLiteral("x"), QStringLiteral("xx"), QStringLiteral("Replace All"));
        QCOMPARE(area(ui)->text(), QStringLiteral("xxABCxx cat dog\n xx"));
        // Selecting a.css commits the replacements to b.css.
        ui.select(ui.row(QStringLiteral("a.css")));
        QCOMPARE(fileContents(theme.pathOf(QStringLiteral("b.css"))),
                 QByteArray("xxABCxx cat dog\n xx"));
    }

    void mixedLineEndings_keepEachLinesOwn_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("saved");
        QTest::addRow("CR LF then LF, edited at the end")
            << QByteArray("a {\r\n}\nb {}\n") << "x" << QByteArray("a {\r\n}\nb {}\nx");
        // Two of the three lines end in CR LF, so the new line gets CR LF.
        QTest::addRow("LF then CR LF: a new line takes CR LF, the most common")
            << QByteArray("a\nb\r\nc\r\n") << "\nx" << QByteArray("a\nb\r\nc\r\n\r\nx");
        QTest::addRow("CR LF with a lone CR")
            << QByteArray("a\r\nb\rc\r\n") << "x" << QByteArray("a\r\nb\rc\r\nx");
        // The lines end in CR, CR LF, CR, CR LF and CR: three CR against two CR LF, so the new
        // line takes CR.
        QTest::addRow("CR before CR LF: a new line takes CR")
            << QByteArray("a\r\r\nb\r\r\nc\r") << "\nx" << QByteArray("a\r\r\nb\r\r\nc\r\rx");
        QTest::addRow("LF only") << QByteArray("a\n") << "\nx" << QByteArray("a\n\nx");
    }

    void mixedLineEndings_keepEachLinesOwn()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, typed);
        QFETCH(QByteArray, saved);
        TestTheme theme;
        const QString a = theme.addFile(QStringLiteral("a.css"), bytes);
        theme.addFile(QStringLiteral("b.css"), "b");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.typeInto(QStringLiteral("a.css"), QString());
        // A newline is typed as Return, so the area inserts the line ending it chooses.
        for (const QChar c : typed) {
            if (c == u'\n')
                QTest::keyClick(area(ui), Qt::Key_Return);
            else
                QTest::keyClicks(area(ui), QString(c));
        }
        ui.select(ui.row(QStringLiteral("b.css")));
        QCOMPARE(fileContents(a), saved);
    }

    void replace_changesTheSelectedOrTheNextOccurrence_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("replaced");
        // The text is "cat CAT cat"; "cat" is replaced with "dog".
        QTest::addRow("selected occurrence") << 8 << 11 << "cat CAT dog";
        QTest::addRow("selected in another case") << 4 << 7 << "cat dog cat";
        // Offsets 2 to 5 select "t C", which is no occurrence. The next one from the caret at 5 is
        // the "cat" at 8.
        QTest::addRow("selection is other text: the next from the caret")
            << 2 << 5 << "cat CAT dog";
        // From offset 1, the next occurrence is "CAT" at 4.
        QTest::addRow("no selection: the next from the caret") << 1 << 1 << "cat dog cat";
        QTest::addRow("caret at an occurrence") << 4 << 4 << "cat dog cat";
        // No occurrence starts at or after 9, so the text stays as it was.
        QTest::addRow("none after the caret: nothing") << 9 << 9 << "cat CAT cat";
    }

    void replace_changesTheSelectedOrTheNextOccurrence()
    {
        QFETCH(int, anchor);
        QFETCH(int, caret);
        QFETCH(QString, replaced);
        TestTheme theme;
        theme.addFile(QStringLiteral("a.css"), "cat CAT cat");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("a.css")));
        area(ui)->selectOffsets(anchor, caret);
        runFind(ui, QStringLiteral("cat"), QStringLiteral("dog"), QStringLiteral("Replace"));
        QCOMPARE(area(ui)->text(), replaced);
        // The text counts as edited only when a replacement actually happened.
        QCOMPARE(ui.window->textEdited(), replaced != QStringLiteral("cat CAT cat"));
    }

    void replaceAll_keepsTheCaretAndTheScrollPosition()
    {
        TestTheme theme;
        QByteArray text;
        // 300 lines of "pN { color: cat; }", enough for the area to scroll.
        for (int i = 0; i < 300; ++i)
            text += "p" + QByteArray::number(i) + " { color: cat; }\n";
        theme.addFile(QStringLiteral("a.css"), text);
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("a.css")));
        CodeArea* edit = area(ui);
        // The caret at (150, 5) and a first visible line of 140 are both checked after the
        // replacements.
        edit->setCursorPosition(150, 5);
        edit->SendScintilla(CodeArea::SCI_SETFIRSTVISIBLELINE, 140UL);
        runFind(ui, QStringLiteral("cat"), QStringLiteral("black"), QStringLiteral("Replace All"));
        // Replace All also reached text above the caret.
        QVERIFY(edit->text().startsWith(QStringLiteral("p0 { color: black; }\np1 {")));
        QVERIFY(!edit->text().contains(QStringLiteral("cat")));
        int line = 0, index = 0;
        edit->getCursorPosition(&line, &index);
        QCOMPARE(line, 150);
        QCOMPARE(index, 5);
        QCOMPARE(edit->SendScintilla(CodeArea::SCI_GETFIRSTVISIBLELINE), 140L);
    }

    void replaceWhileReadOnly_isSavedAtTheNextCommit()
    {
        TestTheme theme;
        const QString a = theme.addFile(QStringLiteral("a.css"), "aba");
        theme.addFile(QStringLiteral("b.css"), "b");
        MainWindowFixture ui;
        // Editing is switched off, so the area is read-only. Replace All still changes the text,
        // and the next commit saves it.
        ui.app.settings().preferences().allowEdit = false;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("a.css")));
        QVERIFY(area(ui)->isReadOnly());
        runFind(ui, QStringLiteral("a"), QStringLiteral("aa"), QStringLiteral("Replace All"));
        QCOMPARE(area(ui)->text(), QStringLiteral("aabaa"));
        ui.select(ui.row(QStringLiteral("b.css")));
        QCOMPARE(fileContents(a), QByteArray("aabaa"));
    }

    void activation_reloadsWhatChangedOnDisk()
    {
        TestTheme theme;
        const QString a = theme.addFile(QStringLiteral("a.css"), "old");
        // Creating images/p.css gives the theme an images folder row.
        theme.addFile(QStringLiteral("images/p.css"));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("a.css")));
        // The wait gives the outside write a modification time later than the one seen at load.
        QTest::qWait(20);
        QFile file(a);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("changed elsewhere");
        file.close();
        // Deactivating and then activating the window makes it check the disk for changes.
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(ui.window);
        QTRY_COMPARE(area(ui)->text(), QStringLiteral("changed elsewhere"));
        // Text reloaded from disk does not count as edited.
        QVERIFY(!ui.window->textEdited());

        // A picture put in the file's place is previewed, as a selection would show it.
        QTest::qWait(20);
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(a, "PNG"));
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(ui.window);
        // The area hides, and the picture now in a.css is previewed with its size.
        QTRY_VERIFY(!area(ui)->isVisible());
        QTRY_COMPARE(ui.sizeLabel()->text(), QStringLiteral("Actual Image Size: 40 x 30"));

        // The folder is expanded and selected before the next activation.
        ui.expand(ui.row(QStringLiteral("images")));
        ui.select(ui.row(QStringLiteral("images")));
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(ui.window);
        // After activation the folder is collapsed but stays selected.
        QTRY_VERIFY(!ui.row(QStringLiteral("images"))->isExpanded());
        QVERIFY(ui.row(QStringLiteral("images"))->isSelected());
    }

    void copy_putsTheSelectedPictureOnTheClipboard()
    {
        TestTheme theme;
        theme.addPicture(QStringLiteral("p.png"), QSize(1200, 900));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("p.png")));
        // The clipboard is cleared first, so an earlier picture cannot satisfy the check.
        QGuiApplication::clipboard()->clear();
        QVERIFY(ui.menuEnabled(QStringLiteral("EditCopy")));
        ui.menus()->copy->trigger();
        // The picture as stored, whole: not the decoded preview.
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied);
        // The PNG data decodes to 1200 by 900, the picture's full stored size.
        QCOMPARE(QImage::fromData(copied->data(QStringLiteral("image/png"))).size(),
                 QSize(1200, 900));
    }
};

QTEST_MAIN(TestTextEditing)
#include "tst_textEditing.moc"
