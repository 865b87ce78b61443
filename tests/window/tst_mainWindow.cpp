/*
 * Checks the main window end to end through MainWindowFixture: start-up loading of Settings,
 * quitting, the file tree's listing and expansion, toolbar and menu enabling for each kind of
 * selected row, picture preview, text display and moving items to the Trash. The fixture's
 * platform object records beeps, messages, confirmations, reveals, trashes and colour and folder
 * requests, and takes queued answers, so no real dialog is shown. TestTheme builds a theme folder
 * on disk for each test, and init deletes the settings files so every window starts from defaults.
 * DiskFullAfter leaves only a given amount of room, to drive the paths where a write fails.
 */
#include "DiskFullAfter.h"
#include "MainMenuBar.h"
#include "MainToolbar.h"
#include "MainWindowFixture.h"
#include "PagePreview.h"
#include "Pictures.h"
#include "PreviewCanvas.h"
#include "PreviewGeometry.h"
#include "Settings.h"
#include "TestTheme.h"
#include "ThemeTree.h"

#include "CodeArea.h"
#include <QAction>
#include <QLabel>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStorageInfo>

#include <QTest>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace
{
// Enabled toolbar items with no readable selection; tests compare whole lists, so the order
// matters as well as the members.
const QStringList kOtherSet{"Openbtn", "Colors"};
// For pictures, folders and items that aren't text: the same first seven as kTextSet, then
// EditImage and Replace where kTextSet has EditText and Find.
const QStringList kImageSet{"Openbtn", "SearchTheme", "CheckReferences", "Saveas",  "Reveal",
                            "Rename",  "Delete",      "EditImage",       "Replace", "Colors"};
const QStringList kTextSet{"Openbtn", "SearchTheme", "CheckReferences", "Saveas", "Reveal",
                           "Rename",  "Delete",      "EditText",        "Find",   "Colors"};

// Where the home Trash puts an item named name: its files folder under the generic data location,
// which in test mode is a test folder (delete_makesTheTrashWhenTheDataFolderIsNew asserts this).
QString trashed(const QString& name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Trash/files/") + name;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Deleting both settings files makes every fixture start from default preferences and window
    // data.
    void init()
    {
        const Settings settings;
        QFile::remove(settings.preferencesFilePath());
        QFile::remove(settings.windowDataFilePath());
    }

    void startUp_loadsPreferencesBeforeTheWindowOpens()
    {
        Settings saved;
        saved.preferences().gTextEditorPath = QStringLiteral("/usr/bin/true");
        saved.preferences().allowEdit = false;
        // Written before the fixture exists, so what the window shows proves the file was read at
        // start-up.
        saved.savePreferences();

        MainWindowFixture ui;
        const Settings& settings = ui.app.settings();
        QCOMPARE(settings.applicationsFolder(), QStringLiteral("/usr/share/applications"));
        QCOMPARE(settings.preferences().allowEdit, false);
        // The editor path saved as gTextEditorPath is what editors().text reports.
        QCOMPARE(settings.editors().text, QStringLiteral("/usr/bin/true"));
        QVERIFY(ui.window->isVisible());

        // The file's allowEdit reached the window: a text file opens read-only.
        TestTheme theme;
        theme.addFile(QStringLiteral("notes.txt"), "hello");
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("notes.txt")));
        QVERIFY(ui.textArea()->isVisible());
        // Read-only here comes only from the allowEdit saved before start-up.
        QVERIFY(ui.textArea()->isReadOnly());
    }

    void mainWindow_opensAsDesigned()
    {
        MainWindowFixture ui;
        MainWindow* w = ui.window;
        QCOMPARE(w->windowTitle(), QStringLiteral("Vellumary"));
        // 900 by 529 is also the size quit writes to window data in
        // quit_writesPreferencesAndWindowData, so the two tests change together.
        QCOMPARE(w->size(), QSize(900, 529));
        QCOMPARE(w->minimumSize(), QSize(857, 400));
        QCOMPARE(ui.enabledToolbarItems(), kOtherSet);
        QCOMPARE(ui.treeHeaderLabel()->text(), QStringLiteral("Theme Files"));
        QVERIFY(!ui.textArea()->isVisible());
        QVERIFY(!ui.sizeLabel()->isVisible());
        QVERIFY(ui.preview()->isVisible());
        QVERIFY(!ui.preview()->image().isNull()); // the logo
        // With nothing selected the logo is drawn at its own size, not scaled.
        QCOMPARE(ui.preview()->drawnRect().size(), ui.preview()->image().size());

        QStringList captions{"Open",   "Search",     "References", "Save As",
                             "Reveal", "Rename",     "Delete",     "Edit Text",
                             "Find",   "Edit Image", "Replace",    "Colors"};
        // The Preview button exists only when PagePreview::isBuiltIn is true, so the expected
        // captions follow that value.
        if (PagePreview::isBuiltIn())
            captions.append(QStringLiteral("Preview"));
        QStringList shown;
        for (QAction* item : ui.toolbar()->actions()) {
            // The flexible spaces carry no text, so skipping empty captions leaves just the
            // buttons, in toolbar order.
            if (!item->text().isEmpty())
                shown.append(item->text());
        }
        QCOMPARE(shown, captions);
        // The buttons and three flexible spaces.
        QCOMPARE(ui.toolbar()->actions().size(), captions.size() + 3);
        QCOMPARE(ui.toolbar()->reveal->toolTip(), QStringLiteral("Reveal selected file in Finder"));
        // Every visible, focusable direct child of the central widget needs an accessible name;
        // the failure message gives the object name of the widget that lacks one.
        for (QWidget* control : w->findChildren<QWidget*>()) {
            if (control->isVisible() && control->focusPolicy() != Qt::NoFocus &&
                control->parentWidget() == w->centralWidget())
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        }
    }

    void quit_writesPreferencesAndWindowData()
    {
        MainWindowFixture ui;
        ui.window->move(40, 30);
        // The single-shot timer fires once exec below has started the event loop, so quit runs
        // inside the loop it ends and exec returns.
        QTimer::singleShot(0, ui.menus()->quit, &QAction::trigger);
        QCoreApplication::exec();
        // The default preferences compared byte for byte; the explicit length 9 keeps the embedded
        // zero bytes in the array.
        QCOMPARE(fileContents(ui.app.settings().preferencesFilePath()),
                 QByteArray("\0\0\0\0\0\0\0\1\1", 9));
        const QString line =
            QString::fromUtf8(fileContents(ui.app.settings().windowDataFilePath()));
        // Window data is one line: name, x, y, width and height separated by semicolons and ended
        // by a newline.
        QCOMPARE(
            line,
            QStringLiteral("Vellumary;%1;%2;900;529\n").arg(ui.window->x()).arg(ui.window->y()));
    }

    void quitOnFullDisk_keepsTheOldSettingsFiles()
    {
        // Explicit lengths keep the embedded zeros in the array.
        const QByteArray oldPreferences("\0\0\3/ed\0\0\0\0\1\1", 12);
        const QByteArray oldWindowData("Vellumary;1;2;900;529\n");
        const Settings files;
        for (const auto& [path, bytes] : {std::pair{files.preferencesFilePath(), oldPreferences},
                                          std::pair{files.windowDataFilePath(), oldWindowData}}) {
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        }

        MainWindowFixture ui;
        // A changed editor path makes the new preferences differ from the old file, so a partly
        // written file would show in the comparison.
        ui.app.settings().preferences().gCssEditorPath = QStringLiteral("/usr/bin/css-editor");
        ui.window->move(40, 30);
        {
            // Room for a few bytes of each new file, not for all of them.
            DiskFullAfter full(4);
            QTimer::singleShot(0, ui.menus()->quit, &QAction::trigger);
            QCoreApplication::exec();
        }
        // Both files still hold their old bytes: a failed write must neither replace nor truncate
        // either one.
        QCOMPARE(fileContents(files.preferencesFilePath()), oldPreferences);
        QCOMPARE(fileContents(files.windowDataFilePath()), oldWindowData);
        // Listing hidden files too catches any temporary file the failed writes left beside the
        // settings; only the two settings files may remain.
        const QStringList left =
            QFileInfo(files.preferencesFilePath()).dir().entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, (QStringList{"Vellumary Preferences", "Vellumary_WindowData"}));
    }

    void listing_skipsDotFilesAndKeepsEachRowsPath()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral(".DS_Store"), "x");
        theme.addFolder(QStringLiteral(".cache"));
        const QString css = theme.addFile(QStringLiteral("b.css"), "body {}");
        const QString logo = theme.addPicture(QStringLiteral("A-logo.png"), QSize(4, 4));
        const QString folder = theme.addFolder(QStringLiteral("Images"));

        MainWindowFixture ui;
        ui.openTheme(theme.path());
        // Dot-named entries are left out, files and folders alike, and rows are sorted ignoring
        // case with folders mixed in, giving A-logo.png, b.css, Images; each row is shown as
        // name|path.
        QCOMPARE(ui.shownRows(),
                 (QStringList{"A-logo.png|" + logo, "b.css|" + css, "Images|" + folder}));
        // The header is the theme folder's name followed by " files".
        QCOMPARE(ui.treeHeaderLabel()->text(), QFileInfo(theme.path()).fileName() + " files");
        QVERIFY(ui.toolbarEnabled(QStringLiteral("SearchTheme")));
        QVERIFY(ui.toolbarEnabled(QStringLiteral("Saveas")));
        // An unexpanded folder already shows its expand arrow, before its contents are read.
        QCOMPARE(ui.row(QStringLiteral("Images"))->childIndicatorPolicy(),
                 QTreeWidgetItem::ShowIndicator);
        QCOMPARE(ui.row(QStringLiteral("Images"))->icon(0).availableSizes().value(0),
                 QSize(32, 32));
    }

    void expandingSecondFolder_putsChildrenDirectlyBelowIt()
    {
        TestTheme theme;
        const QString one = theme.addFolder(QStringLiteral("one"));
        const QString a = theme.addFile(QStringLiteral("one/a.css"));
        const QString two = theme.addFolder(QStringLiteral("two"));
        const QString b = theme.addFile(QStringLiteral("two/b.css"));
        const QString c = theme.addFile(QStringLiteral("two/c.html"));
        theme.addFile(QStringLiteral("two/.hidden"));
        theme.addFolder(QStringLiteral("empty"));

        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.expand(ui.row(QStringLiteral("one")));
        ui.expand(ui.row(QStringLiteral("two")));
        ui.expand(ui.row(QStringLiteral("empty")));
        // Children sit right under their own folder, "empty" sorts first and gains no rows, and
        // the .hidden file inside two is left out.
        QCOMPARE(ui.shownRows(),
                 (QStringList{"empty|" + theme.pathOf("empty"), "one|" + one, "a.css|" + a,
                              "two|" + two, "b.css|" + b, "c.html|" + c}));
        // Expanding an empty folder is not an error, so there is no beep.
        QCOMPARE(ui.platform.beeps, 0);

        // A folder is read afresh at every expand.
        ui.row(QStringLiteral("two"))->setExpanded(false);
        // Collapsing removes the child rows, so b.css has no row now.
        QCOMPARE(ui.row(QStringLiteral("b.css")), nullptr);
        const QString d = theme.addFile(QStringLiteral("two/d.js"));
        ui.expand(ui.row(QStringLiteral("two")));
        // d.js was added after the first expand and shows up after a fresh read, last because it
        // sorts after c.html.
        QCOMPARE(ui.shownRows().last(), "d.js|" + d);
    }

    void expandingVanishedFolder_beepsAndAddsNothing()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral("gone/a.css"));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        // The folder is removed after listing, so its row is still there when expanded.
        QDir(theme.pathOf(QStringLiteral("gone"))).removeRecursively();
        ui.expand(ui.row(QStringLiteral("gone")));
        // The failure is one beep, and the tree keeps just the one row.
        QCOMPARE(ui.platform.beeps, 1);
        QCOMPARE(ui.shownRows().size(), 1);
    }

    void linkToFolderAboveItself_isListedOneLevelAtATime()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral("sub/a.css"));
        // The link inside sub points back at the theme folder, a loop that must not be followed
        // down by itself.
        QVERIFY(QFile::link(theme.path(), theme.pathOf(QStringLiteral("sub/loop"))));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.expand(ui.row(QStringLiteral("sub")));
        QTreeWidgetItem* loop = ui.row(QStringLiteral("loop"));
        QVERIFY(loop);
        // The row keeps the link's own path, not the folder it resolves to.
        QCOMPARE(loop->text(ThemeTree::PathColumn), theme.pathOf(QStringLiteral("sub/loop")));
        ui.expand(loop);
        QCOMPARE(loop->childCount(), 1); // the theme's own "sub" again, not expanded
        // Four rows: sub, a.css, loop and the single child under loop.
        QCOMPARE(ui.shownRows().size(), 4);
    }

    void openingSecondTheme_replacesRowsAndCancelChangesNothing()
    {
        TestTheme first, second;
        first.addFile(QStringLiteral("first.css"));
        second.addFile(QStringLiteral("second.css"));
        first.addPicture(QStringLiteral("first.png"), QSize(40, 30));
        MainWindowFixture ui;
        ui.openTheme(first.path());
        // A picture and then a text file from the first theme leave both kinds of state that
        // opening the second theme must clear.
        ui.select(ui.row(QStringLiteral("first.png")));
        ui.select(ui.row(QStringLiteral("first.css")));
        ui.openTheme(second.path());
        QCOMPARE(ui.shownRows(), QStringList{"second.css|" + second.pathOf("second.css")});
        // Nothing of the first theme stays on show: no text, no picture, no size.
        QVERIFY(!ui.textArea()->isVisible());
        QVERIFY(ui.window->currentTextFile().isEmpty());
        QVERIFY(ui.preview()->isVisible());
        QCOMPARE(ui.preview()->image(), Pictures::picture(QStringLiteral("logoPic")).toImage());
        QVERIFY(!ui.sizeLabel()->isVisible());
        QCOMPARE(ui.treeHeaderLabel()->text(), QFileInfo(second.path()).fileName() + " files");
        // Nothing is selected after the switch, so only the theme-wide items are enabled.
        QCOMPARE(ui.enabledToolbarItems(),
                 (QStringList{"Openbtn", "SearchTheme", "CheckReferences", "Saveas", "Colors"}));
        QCOMPARE(ui.window->themeFolder(), second.path());

        ui.clickToolbar(QStringLiteral("Openbtn")); // cancelled
        // The count includes the two opens above, so the cancelled click made the third request.
        QCOMPARE(ui.platform.folderRequests.size(), 3);
        QCOMPARE(ui.platform.folderRequests.last().prompt, QStringLiteral("Select a theme folder"));
        // A cancelled request leaves the second theme's rows and folder as they were.
        QCOMPARE(ui.shownRows().size(), 1);
        QCOMPARE(ui.window->themeFolder(), second.path());
    }

    // STYLE.CSS shows case is ignored; a folder named scripts.js gets the kind java from its name
    // yet the folder toolbar set; notes.txt has an empty kind but the text set; the half-written
    // png ends with the text set and no kind.
    void selection_appliesTheAvailabilitySets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QString>("kind");
        QTest::addRow("style sheet") << "STYLE.CSS" << kTextSet << "css";
        QTest::addRow("notes.txt") << "notes.txt" << kTextSet << "";
        QTest::addRow("folder named scripts.js") << "scripts.js" << kImageSet << "java";
        QTest::addRow("plain folder") << "images" << kImageSet << "folder";
        QTest::addRow("logo.PNG") << "logo.PNG" << kImageSet << "image";
        QTest::addRow("damaged .png") << "damaged.png" << kTextSet << "";
    }

    void selection_appliesTheAvailabilitySets()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, enabled);
        QFETCH(QString, kind);
        TestTheme theme;
        theme.addFile(QStringLiteral("STYLE.CSS"), "a {}");
        theme.addFile(QStringLiteral("notes.txt"), "notes");
        theme.addFolder(QStringLiteral("scripts.js"));
        theme.addFolder(QStringLiteral("images"));
        theme.addPicture(QStringLiteral("logo.PNG"), QSize(10, 10));
        const QByteArray png =
            fileContents(theme.addPicture(QStringLiteral("whole.png"), QSize(64, 64)));
        // The first half of a valid PNG gives a file whose name says picture but whose decode
        // fails.
        theme.addFile(QStringLiteral("damaged.png"), png.left(png.size() / 2));

        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(name));
        // A damaged picture is known as such once its decode, away from the window, fails.
        QTRY_COMPARE(ui.enabledToolbarItems(), enabled);
        QCOMPARE(ui.window->selectedKind(), kind);

        // Clearing the selection goes back to kOtherSet and an empty kind, whatever was selected.
        ui.select(nullptr);
        QCOMPARE(ui.enabledToolbarItems(), kOtherSet);
        QCOMPARE(ui.window->selectedKind(), QString());
    }

    void vanishedItem_changesNothingAndRevealDeleteDoNothing()
    {
        TestTheme theme;
        theme.addPicture(QStringLiteral("a.png"), QSize(20, 10));
        const QString gone = theme.addFile(QStringLiteral("b.css"), "x");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("a.png")));
        QFile::remove(gone);
        // b.css was removed from disk after listing, so selecting it changes nothing: toolbar,
        // size label and preview still belong to a.png.
        ui.select(ui.row(QStringLiteral("b.css")));
        QCOMPARE(ui.enabledToolbarItems(), kImageSet);
        QCOMPARE(ui.sizeLabel()->text(), QStringLiteral("Actual Image Size: 20 x 10"));
        QCOMPARE(ui.window->selectedKind(), QString());

        ui.clickToolbar(QStringLiteral("Reveal"));
        // A queued yes means the delete can't stop at the confirmation.
        ui.platform.confirmAnswers.enqueue(true);
        ui.clickToolbar(QStringLiteral("Delete"));
        // Reveal and a confirmed Delete both find no file and do nothing, with no message either.
        QVERIFY(ui.platform.revealed.isEmpty());
        QVERIFY(ui.platform.trashed.isEmpty());
        QVERIFY(ui.row(QStringLiteral("b.css")));
        QVERIFY(ui.platform.messages.isEmpty());
    }

    void reveal_showsTheSelectedItem()
    {
        TestTheme theme;
        const QString css = theme.addFile(QStringLiteral("a.css"), "x");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("a.css")));
        ui.clickToolbar(QStringLiteral("Reveal"));
        // Reveal hands the selected row's full path to the platform.
        QCOMPARE(ui.platform.revealed, QStringList{css});
    }

    void preview_drawsPicturesCentredOrScaledDown_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addRow("fits") << QSize(320, 240);
        QTest::addRow("as large as the canvas") << QSize();
        // 2000 by 1000 is a 2:1 picture, which the scaled-down branch checks for.
        QTest::addRow("too large") << QSize(2000, 1000);
    }

    void preview_drawsPicturesCentredOrScaledDown()
    {
        QFETCH(QSize, picture);
        MainWindowFixture ui;
        PreviewCanvas* canvas = ui.preview();
        // An empty QSize is replaced with the canvas's own size, now that the fixture has made the
        // canvas.
        if (!picture.isValid())
            picture = canvas->size();
        TestTheme theme;
        theme.addPicture(QStringLiteral("p.png"), picture);
        theme.addFolder(QStringLiteral("q-folder"));
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("p.png")));
        // The picture arrives on the canvas later than the selection, so the test waits for it.
        QTRY_VERIFY(!canvas->image().isNull());

        const QSize c = canvas->size();
        const QRect drawn = canvas->drawnRect();
        QCOMPARE(ui.sizeLabel()->text(), QStringLiteral("Actual Image Size: %1 x %2")
                                             .arg(picture.width())
                                             .arg(picture.height()));
        QVERIFY(ui.sizeLabel()->isVisible());
        // A picture that fits is centred at full size: a 320 by 240 picture on a 600 by 400 canvas
        // sits at (140, 80), from (600 - 320) / 2 and (400 - 240) / 2.
        if (picture.width() <= c.width() && picture.height() <= c.height()) {
            QCOMPARE(drawn,
                     QRect((c.width() - picture.width()) / 2, (c.height() - picture.height()) / 2,
                           picture.width(), picture.height()));
            QCOMPARE(canvas->image().size(), picture);
        } else {
            // A picture too large fills one canvas dimension and keeps its 2:1 ratio to within
            // 0.02, allowing for rounding to whole pixels.
            QVERIFY(drawn.width() == c.width() || drawn.height() == c.height());
            QVERIFY(qAbs(double(drawn.width()) / drawn.height() - 2.0) < 0.02);
            // Only what is drawn was decoded.
            QVERIFY(canvas->image().width() <= drawn.width());
        }

        // A folder keeps the picture and its size on screen.
        const QImage shown = canvas->image();
        ui.select(ui.row(QStringLiteral("q-folder")));
        QCOMPARE(canvas->image(), shown);
        QVERIFY(ui.sizeLabel()->text().startsWith("Actual Image Size: "));
        // The folder gets kImageSet, like the picture before it.
        QCOMPARE(ui.enabledToolbarItems(), kImageSet);
    }

    void textFile_isShownWithTabsAsSixSpaces()
    {
        TestTheme theme;
        const QString css = theme.addFile(QStringLiteral("a.css"), "a {\n\tcolor: red;\n}\n");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("a.css")));
        CodeArea* area = ui.textArea();
        QVERIFY(area->isVisible());
        QVERIFY(!ui.preview()->isVisible());
        QCOMPARE(area->text(), QStringLiteral("a {\n      color: red;\n}\n"));
        QVERIFY(!area->isReadOnly());
        // Expanding tabs for display does not count as an edit.
        QVERIFY(!ui.window->textEdited());
        QCOMPARE(ui.window->currentTextFile(), css);
        // Text files show an empty size label, not the last picture's size.
        QCOMPARE(ui.sizeLabel()->text(), QString());
    }

    void readOnlyText_becomesEditableWhenTheTreeRegainsFocus()
    {
        MainWindowFixture ui;
        ui.app.settings().preferences().allowEdit = false;
        TestTheme theme;
        theme.addFile(QStringLiteral("a.css"), "a {}");
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("a.css")));
        QVERIFY(ui.textArea()->isReadOnly());
        // Focus moving to the area and then back to the tree is what lifts read-only.
        ui.textArea()->setFocus();
        ui.tree()->setFocus();
        QVERIFY(!ui.textArea()->isReadOnly());
    }

    void binaryFile_isShownReadOnlyAndNeverWritten()
    {
        TestTheme theme;
        const QByteArray bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR garbage\0\xff\xfe", 27);
        const QString path = theme.addFile(QStringLiteral("broken.png"), bytes);
        theme.addFile(QStringLiteral("other.css"), "x");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("broken.png")));
        QCOMPARE(ui.enabledToolbarItems(), kTextSet);
        QVERIFY(ui.textArea()->isVisible());
        QVERIFY(ui.textArea()->isReadOnly());
        // No current text file is recorded, so nothing links the shown text to a path that could
        // be saved.
        QVERIFY(ui.window->currentTextFile().isEmpty());
        ui.textArea()->setFocus();
        ui.tree()->setFocus();
        // Unlike a read-only text file, refocusing the tree doesn't make it editable.
        QVERIFY(ui.textArea()->isReadOnly());
        ui.select(ui.row(QStringLiteral("other.css")));
        // Leaving the file must not write it: the bytes on disk are exactly those put there.
        QCOMPARE(fileContents(path), bytes);
    }

    void delete_movesTheItemToTheTrash()
    {
        TestTheme theme;
        const QString css = theme.addFile(QStringLiteral("a.css"), "a {}");
        theme.addFile(QStringLiteral("b.css"), "b {}");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("a.css")));
        ui.textArea()->setFocus();
        // Typing leaves an unsaved edit that the delete must not save into the file first.
        QTest::keyClicks(ui.textArea(), "typed");

        ui.platform.confirmAnswers.enqueue(true);
        ui.clickToolbar(QStringLiteral("Delete"));
        // value(0) gives a default Confirmation if none was asked, so the compares below fail
        // instead of crashing.
        const Dialogs::Confirmation asked = ui.platform.confirmations.value(0);
        QCOMPARE(asked.message,
                 QStringLiteral("Are you sure you want to trash the selected item?"));
        QCOMPARE(asked.explanation, QStringLiteral("This action cannot be undone. "));
        QCOMPARE(asked.actionCaption, QStringLiteral("Trash"));
        QVERIFY(!QFile::exists(css));
        // The trashed copy holds the original text, not the typed one.
        QCOMPARE(fileContents(trashed(QStringLiteral("a.css"))), QByteArray("a {}"));
        QCOMPARE(ui.row(QStringLiteral("a.css")), nullptr);
        QCOMPARE(ui.textArea()->text(), QString());
        // The area goes with the file: nothing typed afterwards can be lost or land anywhere.
        QVERIFY(!ui.textArea()->isVisible());
        QVERIFY(ui.preview()->isVisible());
        QCOMPARE(ui.preview()->image(), Pictures::picture(QStringLiteral("logoPic")).toImage());
        QCOMPARE(ui.enabledToolbarItems(), kOtherSet);
        QVERIFY(ui.platform.messages.isEmpty());

        // No later commit point writes to the trashed file or recreates it.
        ui.textArea()->setFocus();
        ui.select(ui.row(QStringLiteral("b.css")));
        // Closing the window is a commit point as well.
        ui.window->close();
        QVERIFY(!QFile::exists(css));
        QCOMPARE(fileContents(trashed(QStringLiteral("a.css"))), QByteArray("a {}"));
    }

    void delete_makesTheTrashWhenTheDataFolderIsNew()
    {
        // Test mode's data folder, never the user's.
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QVERIFY(data.contains(QStringLiteral(".qttest")));
        // Removing the whole data folder removes the Trash folders too, so the delete must create
        // them.
        QDir(data).removeRecursively();
        QTemporaryDir workingFolder;
        const QString previous = QDir::currentPath();
        // The guard restores the working folder even if a check below fails.
        const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
        // An empty working folder shows that no Trash is made relative to it: it must still be
        // empty afterwards.
        QVERIFY(QDir::setCurrent(workingFolder.path()));

        TestTheme theme;
        const QString css = theme.addFile(QStringLiteral("a.css"), "a {}");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("a.css")));
        ui.platform.confirmAnswers.enqueue(true);
        ui.clickToolbar(QStringLiteral("Delete"));
        QCOMPARE(fileContents(trashed(QStringLiteral("a.css"))), QByteArray("a {}"));
        QVERIFY(QDir(workingFolder.path())
                    .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        QVERIFY(ui.platform.messages.isEmpty());
    }

    void deleteCancelled_keepsEverything()
    {
        TestTheme theme;
        const QString css = theme.addFile(QStringLiteral("a.css"), "a {}");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("a.css")));
        ui.platform.confirmAnswers.enqueue(false);
        ui.clickToolbar(QStringLiteral("Delete"));
        QVERIFY(QFile::exists(css));
        QVERIFY(ui.row(QStringLiteral("a.css")));
        QCOMPARE(ui.textArea()->text(), QStringLiteral("a {}"));
        QCOMPARE(ui.enabledToolbarItems(), kTextSet);
    }

    void deleteFailed_keepsTheRowAndSaysSo()
    {
        // An item on another file system than the home Trash goes to the Trash at the top of
        // its own file system; with that one blocked by a file, the move fails for real.
        const QString shm = QStringLiteral("/dev/shm");
        const QString topTrash = shm + QStringLiteral("/.Trash-%1").arg(getuid());
        // The test runs only where /dev/shm is writable, on a file system apart from home, and has
        // no Trash folder yet, because it places a file there and removes it afterwards.
        if (QStorageInfo(shm) == QStorageInfo(QDir::homePath()) || !QFileInfo(shm).isWritable() ||
            QFileInfo::exists(topTrash) || QFileInfo::exists(shm + QStringLiteral("/.Trash")))
            QSKIP("needs /dev/shm as a separate, writable file system without a Trash");
        // A plain file where the per-user Trash folder would go makes creating that folder fail.
        QFile blocker(topTrash);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The guard removes the blocking file however the test ends.
        auto unblock = qScopeGuard([&] { QFile::remove(topTrash); });

        TestTheme theme(shm);
        theme.addPicture(QStringLiteral("a.png"), QSize(12, 6));
        theme.addFile(QStringLiteral("sub/keep.css"), "keep");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("a.png")));
        // The picture selected first leaves its size on show, which the failed delete must keep.
        ui.select(ui.row(QStringLiteral("sub")));
        ui.platform.confirmAnswers.enqueue(true);
        ui.clickToolbar(QStringLiteral("Delete"));

        QCOMPARE(fileContents(theme.pathOf(QStringLiteral("sub/keep.css"))), QByteArray("keep"));
        QVERIFY(ui.row(QStringLiteral("sub")));
        // After the failure the folder row stays and stays selected.
        QVERIFY(ui.row(QStringLiteral("sub"))->isSelected());
        QCOMPARE(ui.preview()->actualSize(), QSize(12, 6));
        QCOMPARE(ui.sizeLabel()->text(), QStringLiteral("Actual Image Size: 12 x 6"));
        QCOMPARE(ui.enabledToolbarItems(), kImageSet);
        // The Trash's own folder there is taken by a file.
        QCOMPARE(ui.platform.messages,
                 QStringList{QStringLiteral("\u201Csub\u201D could not be moved to the Trash: %1.")
                                 .arg(QString::fromLocal8Bit(std::strerror(ENOTDIR)))});
    }

    void deleteItemWithTooLongNameForTheTrash_failsWithoutFreezing()
    {
        TestTheme theme;
        // A 245-character name can be created in the theme, but the move to the Trash fails with
        // ENAMETOOLONG; the test needs the delete to return with that message, not hang.
        const QString name = QString(240, QLatin1Char('n')) + QStringLiteral(".css");
        const QString path = theme.addFile(name, "keep");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(name));
        ui.platform.confirmAnswers.enqueue(true);
        ui.clickToolbar(QStringLiteral("Delete"));
        // The file stays put with its contents, and its row stays listed.
        QCOMPARE(fileContents(path), QByteArray("keep"));
        QVERIFY(ui.row(name));
        QCOMPARE(ui.platform.messages,
                 QStringList{QStringLiteral("\u201C%1\u201D could not be moved to the Trash: %2.")
                                 .arg(name, QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)))});
    }

    void deleteExpandedFolder_removesItsRowsAndResetsThePreview()
    {
        TestTheme theme;
        theme.addPicture(QStringLiteral("a.png"), QSize(30, 30));
        theme.addFile(QStringLiteral("images/b.css"));
        theme.addFile(QStringLiteral("images/c.css"));
        theme.addFile(QStringLiteral("z.css"));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("a.png")));
        ui.expand(ui.row(QStringLiteral("images")));
        // The picture was shown before the folder was selected, so a stale preview would still
        // show it.
        ui.select(ui.row(QStringLiteral("images")));
        ui.platform.confirmAnswers.enqueue(true);
        ui.clickToolbar(QStringLiteral("Delete"));
        QVERIFY(QFileInfo(trashed(QStringLiteral("images"))).isDir());
        // The folder and both its child rows go; the rows before and after it stay.
        QCOMPARE(ui.shownRows(),
                 (QStringList{"a.png|" + theme.pathOf("a.png"), "z.css|" + theme.pathOf("z.css")}));
        QCOMPARE(ui.preview()->image(), Pictures::picture(QStringLiteral("logoPic")).toImage());
        // 200 by 200 is the logo's own size, taking the place of a.png's 30 by 30.
        QCOMPARE(ui.preview()->actualSize(), QSize(200, 200)); // the logo
        QCOMPARE(ui.enabledToolbarItems(), kOtherSet);
    }

    void rows_arePaintedWithTheirColours()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral("a.css"));
        theme.addFile(QStringLiteral("b.css"));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("b.css")));
        ThemeTree* tree = ui.tree();
        const QImage painted = tree->viewport()->grab().toImage();
        const QRect plain = tree->visualItemRect(ui.row(QStringLiteral("a.css")));
        const QRect selected = tree->visualItemRect(ui.row(QStringLiteral("b.css")));
        // Three pixels in from the right edge is past any row text, so only the row background is
        // sampled.
        const int x = tree->viewport()->width() - 3; // right of the text
        QCOMPARE(painted.pixelColor(x, plain.center().y()), QColor(214, 221, 229));
        // A selected row's top line has its own colour; below it the fill follows rowGradientColor
        // for the pixel's offset within the row's height.
        QCOMPARE(painted.pixelColor(x, selected.top()), QColor(153, 163, 176));
        QCOMPARE(painted.pixelColor(x, selected.top() + 1), rowGradientColor(1, selected.height()));
        QCOMPARE(painted.pixelColor(x, selected.bottom()),
                 rowGradientColor(selected.height() - 1, selected.height()));
    }

    void colors_opensThePickerAtBlack()
    {
        MainWindowFixture ui;
        ui.platform.colorAnswers.enqueue(QColor(Qt::red));
        ui.clickToolbar(QStringLiteral("Colors"));
        // The picker is asked to start at black, and picking red changes no toolbar state.
        QCOMPARE(ui.platform.colorRequests, QList<QColor>{QColor(0, 0, 0)});
        QCOMPARE(ui.platform.colorPrompts, QStringList{QStringLiteral("Select a Color")});
        QCOMPARE(ui.enabledToolbarItems(), kOtherSet);
    }

    void menus_followTheEnablingRules()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral("a.css"), "a {}");
        theme.addPicture(QStringLiteral("b.png"), QSize(5, 5));
        MainWindowFixture ui;
        const QStringList rules{"FileSaveAs", "FileSaveItemAs", "FileCheckReferences", "EditFind",
                                "EditSelectAll"};
        // Collects the rule-bound items that are enabled, in the order of rules, so whole lists
        // can be compared.
        auto enabled = [&] {
            QStringList names;
            for (const QString& name : rules) {
                if (ui.menuEnabled(name))
                    names.append(name);
            }
            return names;
        };
        // Without a theme none of the rule-bound items is enabled, while quit, paste, help,
        // preferences and about stay available.
        QCOMPARE(enabled(), QStringList());
        QVERIFY(ui.menuEnabled(QStringLiteral("FileQuit")));
        QVERIFY(ui.menuEnabled(QStringLiteral("EditPaste")));
        QVERIFY(ui.menuEnabled(QStringLiteral("HelpUsersGuide")));
        QVERIFY(ui.menuEnabled(QStringLiteral("FilePreferences")));
        QVERIFY(ui.menuEnabled(QStringLiteral("FileAboutVellumary")));
        ui.openTheme(theme.path());
        // An open theme alone enables Save As and Check References.
        QCOMPARE(enabled(), (QStringList{"FileSaveAs", "FileCheckReferences"}));
        ui.select(ui.row(QStringLiteral("a.css")));
        // A text file enables every rule-bound item, Find and Select All included.
        QCOMPARE(enabled(), rules);
        ui.select(ui.row(QStringLiteral("b.png")));
        // A picture drops Find and Select All but keeps Save Item As, and Copy is enabled.
        QCOMPARE(enabled(), (QStringList{"FileSaveAs", "FileSaveItemAs", "FileCheckReferences"}));
        QVERIFY(ui.menuEnabled(QStringLiteral("EditCopy")));
        ui.select(nullptr);
        // Clearing the selection goes back to the theme-only pair.
        QCOMPARE(enabled(), (QStringList{"FileSaveAs", "FileCheckReferences"}));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainWindow.moc"
