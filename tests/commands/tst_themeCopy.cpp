/*
 * Exercises Save Copy of Theme and Save Item As through MainWindowFixture, using a theme from fill
 * that holds hidden items, raw bytes, permission bits, a relative link and an empty folder.
 * Folder, save, question and cancel answers are queued on ui.platform before the toolbar button or
 * menu action is triggered. The test then reads back the requests, questions, messages and trashed
 * paths the platform recorded. Copies are compared by treeListing of source and destination, and
 * entries lists a folder including hidden and system entries. DesktopFolderChooser swaps in the
 * real desktop folder dialog once its flag is set, so the test can inspect what the user sees.
 */
#include "DesktopDialogs.h"
#include "MainMenuBar.h"
#include "MainWindowFixture.h"
#include "TestMount.h"
#include "TestTheme.h"
#include "ThemeTree.h"

#include "CodeArea.h"
#include <QAction>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTest>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

// The scripted platform, except that the folder chooser is the desktop's own once asked for.
class DesktopFolderChooser : public ScriptedPlatform
{
public:
    // Left false while the theme is opened and set afterwards, so only the toolbar click under
    // test shows the real dialog.
    bool desktopChooser = false;

    // Both branches receive the same request, so the desktop dialog shows the title, prompt and
    // caption the command asked for.
    QString chooseFolder(QWidget* parent, const FolderRequest& request) override
    {
        if (desktopChooser)
            return DesktopDialogs().chooseFolder(parent, request);
        return ScriptedPlatform::chooseFolder(parent, request);
    }
};

// Save Copy of Theme... and Save Item As...: exact copies placed outside the item, never over
// anything the user has without their word.
class TestThemeCopy : public QObject
{
    Q_OBJECT

    // A theme with what copies get wrong: hidden items, bytes no text codec keeps, permission
    // bits, a link to the folder above itself, and an empty folder.
    static void fill(TestTheme& theme)
    {
        // The length 38 is passed so the zero bytes inside the literal are kept; the CRLF line
        // ending and the high bytes must come through a copy unchanged.
        theme.addFile(
            QStringLiteral("Info.plist"),
            QByteArray("<?xml version=\"1.0\"?>\r\n<plist>\xff\xfe\x00\x01</plist>\n", 38));
        theme.addFile(QStringLiteral("style.css"), "body { color: red; }\n");
        theme.addFile(QStringLiteral("a.b.css"), "a.b");
        theme.addFile(QStringLiteral("README"), "read me\r\n");
        theme.addPicture(QStringLiteral("logo.png"), QSize(8, 6));
        theme.addFile(QStringLiteral(".htaccess"), "Deny from all\n");
        theme.addFile(QStringLiteral("Images/.hidden"), "hidden");
        theme.addPicture(QStringLiteral("Images/bg.png"), QSize(4, 4));
        const QString tool = theme.addFile(QStringLiteral("Images/tool.sh"), "#!/bin/sh\n");
        // This gives read, write and execute for the owner, read and execute for the group, and
        // nothing for others; exportedFile_keepsItsPermissionBits checks that an export keeps it.
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::ExeGroup);
        theme.addFolder(QStringLiteral("Images/empty"));
        // The relative link to ".." makes Images/up point back at the theme folder; a copy must
        // keep it as a link, and the refusal test reaches the theme through it.
        QFile::link(QStringLiteral(".."), theme.pathOf(QStringLiteral("Images/up")));
    }

    // Sorted by name, with hidden and system entries and without "." and "..", so a copy that
    // dropped hidden items or left stray ones fails the comparison.
    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    }

    static void typeInto(MainWindowFixture& ui, const QString& name, const QString& typed)
    {
        ui.select(ui.row(name));
        CodeArea* area = ui.textArea();
        area->setFocus();
        area->SendScintilla(CodeArea::SCI_DOCUMENTEND);
        QTest::keyClicks(area, typed);
    }

    // The save answer is queued before the action runs, because the save dialog is answered from
    // that queue while the action runs.
    static void exportSelected(MainWindowFixture& ui, const QString& destination)
    {
        ui.platform.saveAnswers.enqueue(destination);
        ui.menus()->saveItemAs->trigger();
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The toolbar's Save As and the File menu command must give the same result.
    void themeCopy_isExactWithHiddenItemsAndLinksAsLinks_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::addRow("toolbar Save As") << false;
        QTest::addRow("File > Save Copy of Theme...") << true;
    }

    void themeCopy_isExactWithHiddenItemsAndLinksAsLinks()
    {
        QFETCH(bool, fromMenu);
        TestTheme theme;
        fill(theme);
        QTemporaryDir desktop;
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.platform.folderAnswers.enqueue(desktop.path());
        if (fromMenu)
            ui.menus()->saveThemeCopy->trigger();
        else
            ui.clickToolbar(QStringLiteral("Saveas"));

        // The copy's own folder request is the last one recorded; one other request comes before
        // it.
        QCOMPARE(ui.platform.folderRequests.size(), 2);
        const Dialogs::FolderRequest asked = ui.platform.folderRequests.last();
        QCOMPARE(asked.title, QStringLiteral("Save Theme As"));
        QCOMPARE(asked.actionCaption, QStringLiteral("Select"));
        QCOMPARE(asked.prompt, QStringLiteral("Select Location"));
        // The chooser starts in Documents, which test mode from initTestCase places in a test
        // location.
        QCOMPARE(asked.startFolder,
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        const QString name = QFileInfo(theme.path()).fileName();
        // Exactly one entry, named after the theme folder, so the copy goes inside the chosen
        // folder under the theme's own name and leaves nothing else there.
        QCOMPARE(entries(desktop.path()), QStringList{name});
        QCOMPARE(treeListing(QDir(desktop.path()).filePath(name)), treeListing(theme.path()));
        QVERIFY(ui.platform.messages.isEmpty());
    }

    // The desktop's own folder chooser, as the user sees it: its window title, the prompt
    // beside the folder name, and the caption of its action button.
    void folderChooser_showsItsTitleAndPrompt_data()
    {
        QTest::addColumn<QString>("toolbarItem");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("prompt");

        // Each row pairs a toolbar item, by the name clickToolbar looks up, with the dialog's
        // window title and the label beside its file-name field.
        QTest::addRow("Save As") << "Saveas"
                                 << "Save Theme As"
                                 << "Select Location";
        QTest::addRow("Open") << "Openbtn"
                              << "Select"
                              << "Select a theme folder";
    }

    void folderChooser_showsItsTitleAndPrompt()
    {
        QFETCH(QString, toolbarItem);
        QFETCH(QString, title);
        QFETCH(QString, prompt);
        TestTheme theme;
        fill(theme);
        // Shared with the fixture so the flag can be switched on after the theme is open.
        auto chooser = std::make_shared<DesktopFolderChooser>();
        MainWindowFixture ui(chooser);
        ui.openTheme(theme.path());
        chooser->desktopChooser = true;

        // The modal dialog runs its own event loop inside clickToolbar. A timer firing every 10 ms
        // reads the labels once the dialog is the active modal widget, then rejects it so
        // clickToolbar can return.
        QStringList shown; // title, prompt, action caption
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&shown] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!chooser)
                return;
            shown = QStringList{chooser->windowTitle(), chooser->labelText(QFileDialog::FileName),
                                chooser->labelText(QFileDialog::Accept)};
            // Rejecting closes the dialog with no folder chosen, so no copy or open follows.
            chooser->reject();
        });
        poll.start(10);
        ui.clickToolbar(toolbarItem);
        QCOMPARE(shown, (QStringList{title, prompt, QStringLiteral("Select")}));
    }

    // reachedThrough says how the chosen path reaches the theme from outside, either directly, by
    // a symbolic link or by a bind mount; destination is relative to the theme or the alias, and
    // empty means the folder itself.
    void themeCopy_intoItself_isRefused_data()
    {
        QTest::addColumn<QString>("reachedThrough"); // "", "link" or "bind mount", from outside
        QTest::addColumn<QString>("destination");
        QTest::addRow("the theme folder") << QString() << QString();
        QTest::addRow("a folder inside it") << QString() << QStringLiteral("Images/empty");
        // Images/up is the link back to the theme folder made in fill, so this path is the theme's
        // own Images reached through it.
        QTest::addRow("through a link inside it")
            << QString() << QStringLiteral("Images/up/Images");
        QTest::addRow("through a link to it from outside")
            << QStringLiteral("link") << QStringLiteral("Images/empty");
        QTest::addRow("through a bind mount of it")
            << QStringLiteral("bind mount") << QStringLiteral("Images/empty");
        QTest::addRow("through a bind mount, the theme folder")
            << QStringLiteral("bind mount") << QString();
    }

    // Each way of naming the theme or a folder inside it must bring the same refusal message and
    // leave the theme's listing as it was.
    void themeCopy_intoItself_isRefused()
    {
        QFETCH(QString, reachedThrough);
        QFETCH(QString, destination);
        QTemporaryDir outside;
        TestTheme theme;
        fill(theme);
        const QStringList before = treeListing(theme.path());
        const QString alias = QDir(outside.path()).filePath(QStringLiteral("alias"));
        // Held in an optional so a mount is made only for the bind-mount rows and kept for the
        // rest of the test.
        std::optional<TestMount> mount;
        if (reachedThrough == QLatin1String("link")) {
            QVERIFY(QFile::link(theme.path(), alias));
        } else if (reachedThrough == QLatin1String("bind mount")) {
            QVERIFY(QDir().mkpath(alias));
            mount.emplace(TestMount::bind(theme.path(), alias));
            // Mounting needs privileges; without them the row is skipped, not failed.
            if (!mount->isMounted())
                QSKIP("needs a bind mount (privileges to mount)");
        }
        const QString chosen = reachedThrough.isEmpty() ? theme.pathOf(destination)
                                                        : QDir(alias).filePath(destination);
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        // The command gets a normalised path and must still recognise the theme behind a link or a
        // mount.
        ui.platform.folderAnswers.enqueue(QDir::cleanPath(chosen));
        ui.clickToolbar(QStringLiteral("Saveas"));
        QCOMPARE(ui.platform.messages,
                 QStringList{"The theme cannot be copied into its own folder or a folder inside "
                             "it. Please choose a location outside the theme."});
        // The unchanged listing shows the refusal comes before anything is written.
        QCOMPARE(treeListing(theme.path()), before);
    }

    void themeCopy_leavesOutTheFileSystemsTrash_data()
    {
        QTest::addColumn<QString>("trash"); // where Delete puts what it trashes
        // The per-user folder sits at the top of the volume as .Trash-<uid>; the shared one is
        // .Trash/<uid>, whose parent needs the mode set further down.
        QTest::addRow("the user's own Trash of the disk")
            << QStringLiteral(".Trash-%1").arg(::getuid());
        QTest::addRow("the disk's shared Trash") << QStringLiteral(".Trash/%1").arg(::getuid());
    }

    // A theme that is the top of its own file system (a USB stick, a mounted share) holds that
    // file system's Trash folders; what was trashed there is not part of the theme.
    void themeCopy_leavesOutTheFileSystemsTrash()
    {
        QFETCH(QString, trash);
        QTemporaryDir sandbox;
        const QString stick = QDir(sandbox.path()).filePath(QStringLiteral("stick"));
        const QString desktop = QDir(sandbox.path()).filePath(QStringLiteral("desktop"));
        QVERIFY(QDir().mkpath(stick) && QDir().mkpath(desktop));
        // 4 << 20 is 4,194,304 bytes, a 4 MiB memory file system mounted at stick, which makes the
        // theme the top of its own volume.
        const TestMount mount = TestMount::memory(stick, 4 << 20);
        if (!mount.isMounted())
            QSKIP("needs a file system of its own (privileges to mount)");
        // Writes straight to the file system, creating parent folders, and reports success only if
        // every byte was written.
        const auto write = [&stick](const QString& relative, const QByteArray& bytes) {
            const QString path = QDir(stick).filePath(relative);
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        QVERIFY(write(QStringLiteral("style.css"), "body {}\n"));
        QVERIFY(write(QStringLiteral("draft.css"), "/* draft */\n"));
        QVERIFY(write(QStringLiteral(".htaccess"), "Deny from all\n"));
        // Below the top, such a name is just a folder of the theme.
        QVERIFY(write(QStringLiteral("Images/.Trash-%1/kept.txt").arg(::getuid()), "kept"));
        // The shared .Trash must already exist with mode 01777, sticky and writable by all, for
        // Delete to use it; the per-user folder is not made here, so Delete creates it.
        if (trash.startsWith(QLatin1String(".Trash/"))) {
            const QString shared = QDir(stick).filePath(QStringLiteral(".Trash"));
            QVERIFY(QDir().mkpath(shared));
            QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        }

        MainWindowFixture ui;
        ui.openTheme(stick);
        ui.select(ui.row(QStringLiteral("draft.css")));
        // Delete asks for confirmation; answering yes moves draft.css into the Trash, where the
        // next check finds it under files/.
        ui.platform.confirmAnswers.enqueue(true);
        ui.clickToolbar(QStringLiteral("Delete"));
        QCOMPARE(fileContents(QDir(stick).filePath(trash + QStringLiteral("/files/draft.css"))),
                 QByteArray("/* draft */\n"));
        ui.platform.folderAnswers.enqueue(desktop);
        ui.menus()->saveThemeCopy->trigger();

        QVERIFY(ui.platform.messages.isEmpty());
        // The first path segment names the top Trash folder: ".Trash-<uid>" stays whole, and
        // ".Trash/<uid>" gives ".Trash".
        const QString topTrash = trash.section(QLatin1Char('/'), 0, 0);
        QStringList expected;
        // The expected listing is the stick's own listing without the Trash folder's line, which
        // starts with its name and "|", and without the lines inside it, which start with its name
        // and "/".
        for (const QString& line : treeListing(stick)) {
            if (!line.startsWith(topTrash + QLatin1Char('|')) &&
                !line.startsWith(topTrash + QLatin1Char('/')))
                expected.append(line);
        }
        const QString copy = QDir(desktop).filePath(QStringLiteral("stick"));
        QCOMPARE(treeListing(copy), expected);
        // The nested .Trash-<uid> under Images and the hidden .htaccess are still copied; only the
        // top-level Trash is left out.
        QVERIFY(
            QFileInfo::exists(copy + QStringLiteral("/Images/.Trash-%1/kept.txt").arg(::getuid())));
        QVERIFY(QFileInfo::exists(copy + QStringLiteral("/.htaccess")));
    }

    void exportedItem_getsTheTypedNameAndItsExtension_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // The export takes the typed name and appends the item's extension even if the typed name
        // already ends with it. A name with no extension gets a trailing dot, and a folder gets
        // the typed name alone.
        QTest::addRow("picture") << "logo.png"
                                 << "untitled"
                                 << "untitled.png";
        QTest::addRow("extension always added") << "logo.png"
                                                << "header.png"
                                                << "header.png.png";
        QTest::addRow("second extension dropped") << "a.b.css"
                                                  << "x"
                                                  << "x.b";
        QTest::addRow("no extension: trailing dot") << "README"
                                                    << "copy"
                                                    << "copy.";
        QTest::addRow("Info.plist, bytes exact") << "Info.plist"
                                                 << "Info"
                                                 << "Info.plist";
        QTest::addRow("folder with hidden items") << "Images"
                                                  << "Backup"
                                                  << "Backup";
    }

    void exportedItem_getsTheTypedNameAndItsExtension()
    {
        QFETCH(QString, item);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        TestTheme theme;
        fill(theme);
        QTemporaryDir elsewhere;
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(item));
        exportSelected(ui, QDir(elsewhere.path()).filePath(typed));

        // There is one save dialog, titled Save Item As, and it proposes a file named untitled
        // whatever the item is called.
        QCOMPARE(ui.platform.saveRequests.size(), 1);
        QCOMPARE(ui.platform.saveRequests.first().title, QStringLiteral("Save Item As"));
        QCOMPARE(QFileInfo(ui.platform.saveRequests.first().startPath).fileName(),
                 QStringLiteral("untitled"));
        QCOMPARE(entries(elsewhere.path()), QStringList{expected});
        // treeListing serves files and folders alike, so one check covers the exact bytes of
        // Info.plist and the hidden items inside Images.
        QCOMPARE(treeListing(QDir(elsewhere.path()).filePath(expected)),
                 treeListing(theme.pathOf(item)));
    }

    void exportedFile_keepsItsPermissionBits()
    {
        TestTheme theme;
        fill(theme);
        QTemporaryDir elsewhere;
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        // tool.sh sits in Images, so the folder is expanded before its row can be selected; typing
        // "run" gives run.sh.
        ui.expand(ui.row(QStringLiteral("Images")));
        ui.select(ui.row(QStringLiteral("tool.sh")));
        exportSelected(ui, QDir(elsewhere.path()).filePath(QStringLiteral("run")));
        const QString copy = QDir(elsewhere.path()).filePath(QStringLiteral("run.sh"));
        QCOMPARE(QFileInfo(copy).permissions(),
                 QFileInfo(theme.pathOf(QStringLiteral("Images/tool.sh"))).permissions());
        QCOMPARE(fileContents(copy), QByteArray("#!/bin/sh\n"));
    }

    void existingTarget_isReplacedKeptBesideOrLeft_data()
    {
        QTest::addColumn<bool>("wholeTheme");
        QTest::addColumn<QString>("answer");
        // This gives six rows: theme copy and item export, each with the three answers.
        for (const bool wholeTheme : {true, false}) {
            const char* command = wholeTheme ? "theme" : "export";
            for (const char* answer : {"Replace", "Keep Both", "Cancel"})
                QTest::addRow("%s, %s", command, answer)
                    << wholeTheme << QString::fromLatin1(answer);
        }
    }

    void existingTarget_isReplacedKeptBesideOrLeft()
    {
        QFETCH(bool, wholeTheme);
        QFETCH(QString, answer);
        TestTheme theme;
        fill(theme);
        QTemporaryDir elsewhere;
        // The clashing name is the theme folder's name for a copy, and for an export it is
        // untitled.png, which is what "untitled" plus the .png extension produces.
        const QString name =
            wholeTheme ? QFileInfo(theme.path()).fileName() : QStringLiteral("untitled.png");
        const QString existing = QDir(elsewhere.path()).filePath(name);
        // The existing folder holds a subfolder "mine" and the existing file is empty, so the
        // listing shows whether the old item was kept or replaced.
        if (wholeTheme)
            QVERIFY(QDir().mkpath(existing + QStringLiteral("/mine")));
        else
            QVERIFY(QFile(existing).open(QIODevice::WriteOnly));
        const QStringList existingBefore = treeListing(existing);
        const QString copied = wholeTheme ? theme.path() : theme.pathOf(QStringLiteral("logo.png"));

        MainWindowFixture ui;
        ui.openTheme(theme.path());
        // The answer is queued before the command so the conflict question is answered from it.
        ui.platform.questionAnswers.enqueue(answer);
        if (wholeTheme) {
            ui.platform.folderAnswers.enqueue(elsewhere.path());
            ui.clickToolbar(QStringLiteral("Saveas"));
        } else {
            ui.select(ui.row(QStringLiteral("logo.png")));
            exportSelected(ui, QDir(elsewhere.path()).filePath(QStringLiteral("untitled")));
        }

        QCOMPARE(ui.platform.questions.size(), 1);
        const Dialogs::Question asked = ui.platform.questions.first();
        QCOMPARE(asked.message,
                 QStringLiteral("An item named \u201C%1\u201D already exists in \u201C%2\u201D.")
                     .arg(name, QFileInfo(elsewhere.path()).fileName()));
        QCOMPARE(asked.buttons, (QStringList{"Replace", "Keep Both", "Cancel"}));
        // Keep Both is the default and Cancel the escape button, so pressing Return never
        // replaces.
        QCOMPARE(asked.buttons.value(asked.defaultButton), QStringLiteral("Keep Both"));
        QCOMPARE(asked.buttons.value(asked.escapeButton), QStringLiteral("Cancel"));
        QVERIFY(ui.platform.messages.isEmpty());

        // Keep Both puts " 2" before the extension, giving "untitled 2.png" for the file and the
        // theme name plus " 2" for the folder.
        const QString besideName =
            wholeTheme ? name + QStringLiteral(" 2") : QStringLiteral("untitled 2.png");
        if (answer == QLatin1String("Replace")) {
            // Replace sends the old item to the platform's trash, recorded in trashed, and the
            // copy takes its name.
            QCOMPARE(ui.platform.trashed, QStringList{existing});
            QCOMPARE(entries(elsewhere.path()), QStringList{name});
            QCOMPARE(treeListing(existing), treeListing(copied));
        } else if (answer == QLatin1String("Keep Both")) {
            // entries sorts by name, so the expected pair is sorted too.
            QStringList both{name, besideName};
            both.sort();
            QCOMPARE(entries(elsewhere.path()), both);
            QCOMPARE(treeListing(existing), existingBefore);
            QCOMPARE(treeListing(QDir(elsewhere.path()).filePath(besideName)), treeListing(copied));
        } else {
            QCOMPARE(entries(elsewhere.path()), QStringList{name});
            QCOMPARE(treeListing(existing), existingBefore);
        }
    }

    // Choosing the theme's parent folder makes the target the theme folder itself. The question
    // then offers only Keep Both and Cancel, and after Cancel the theme is unchanged and nothing
    // is trashed.
    void themeItself_isNeverOfferedForReplacing()
    {
        TestTheme theme;
        fill(theme);
        const QStringList before = treeListing(theme.path());
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.platform.folderAnswers.enqueue(QFileInfo(theme.path()).absolutePath());
        ui.platform.questionAnswers.enqueue(QStringLiteral("Cancel"));
        ui.clickToolbar(QStringLiteral("Saveas"));
        QCOMPARE(ui.platform.questions.size(), 1);
        QCOMPARE(ui.platform.questions.first().buttons, (QStringList{"Keep Both", "Cancel"}));
        QCOMPARE(treeListing(theme.path()), before);
        QVERIFY(ui.platform.trashed.isEmpty());
    }

    void cancelledCopy_leavesNothingBehind()
    {
        TestTheme theme;
        fill(theme);
        // Adding 300 files of 4096 bytes each puts 1,228,800 bytes into the copy; the copy runs as
        // one job, and the queued true answer cancels it.
        for (int i = 0; i < 300; ++i)
            theme.addFile(QStringLiteral("Many/file-%1.css").arg(i), QByteArray(4096, 'x'));
        QTemporaryDir desktop;
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.platform.jobCancelAnswers.enqueue(true);
        ui.platform.folderAnswers.enqueue(desktop.path());
        ui.clickToolbar(QStringLiteral("Saveas"));
        QCOMPARE(ui.platform.jobRequests.size(), 1);
        QCOMPARE(ui.platform.jobRequests.first().title, QStringLiteral("Save Copy of Theme"));
        // After the cancel, the chosen folder is empty, so partly copied items are removed, and no
        // message is shown.
        QCOMPARE(entries(desktop.path()), QStringList());
        QVERIFY(ui.platform.messages.isEmpty());
    }

    void failedCopy_isToldAndLeavesNothingBehind()
    {
        TestTheme theme;
        fill(theme);
        QTemporaryDir elsewhere;
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("Images")));
        // Longer than any file system takes: the system refuses, even to root.
        exportSelected(ui, QDir(elsewhere.path()).filePath(QString(300, QLatin1Char('n'))));
        // Only the first sentence of the message is checked, since the rest may carry the system's
        // reason; the full text is printed on failure.
        QCOMPARE(ui.platform.messages.size(), 1);
        QVERIFY2(ui.platform.messages.first().startsWith(
                     QStringLiteral("\u201C%1\u201D could not be copied. Nothing was saved.")
                         .arg(QStringLiteral("Images"))),
                 qPrintable(ui.platform.messages.first()));
        QCOMPARE(entries(elsewhere.path()), QStringList());
    }

    void unsavedEdits_areSavedBeforeCopying_data()
    {
        QTest::addColumn<bool>("wholeTheme");
        QTest::addRow("theme copy") << true;
        QTest::addRow("item export") << false;
    }

    // Edits typed into style.css are still unsaved when the command starts. The theme file and the
    // copy must both hold them, and afterwards the area stays on the theme's style.css with
    // nothing left unsaved.
    void unsavedEdits_areSavedBeforeCopying()
    {
        QFETCH(bool, wholeTheme);
        TestTheme theme;
        fill(theme);
        QTemporaryDir elsewhere;
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        typeInto(ui, QStringLiteral("style.css"), QStringLiteral("/* edited */"));
        QVERIFY(ui.window->textEdited());
        QString copy;
        if (wholeTheme) {
            ui.platform.folderAnswers.enqueue(elsewhere.path());
            ui.clickToolbar(QStringLiteral("Saveas"));
            copy = QDir(elsewhere.path())
                       .filePath(QFileInfo(theme.path()).fileName() + QStringLiteral("/style.css"));
        } else {
            exportSelected(ui, QDir(elsewhere.path()).filePath(QStringLiteral("saved")));
            copy = QDir(elsewhere.path()).filePath(QStringLiteral("saved.css"));
        }
        // fill wrote "body { color: red; }\n", and typeInto appended the new text at the document
        // end.
        const QByteArray edited("body { color: red; }\n/* edited */");
        QCOMPARE(fileContents(theme.pathOf(QStringLiteral("style.css"))), edited);
        QCOMPARE(fileContents(copy), edited);
        // The area stays on the file, and later edits are saved to it as before.
        QCOMPARE(ui.window->currentTextFile(), theme.pathOf(QStringLiteral("style.css")));
        QVERIFY(!ui.window->textEdited());
    }
};

QTEST_MAIN(TestThemeCopy)
#include "tst_themeCopy.moc"
