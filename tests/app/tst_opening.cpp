/*
 * Tests the ways a theme opens other than the toolbar's Open: readCommandLine turning arguments
 * into a CommandLineRequest, File > Open Recent, and drag-and-drop onto the window. Each test
 * builds a throwaway TestTheme folder. Most tests also build a MainWindowFixture, whose platform
 * stub answers folder questions from folderAnswers and collects messages instead of showing them.
 * Standard paths go into test mode once, before any test runs, so the recent list and settings
 * written here stay out of the user's own.
 */
#include "CommandLine.h"
#include "MainMenuBar.h"
#include "MainWindowFixture.h"
#include "TestTheme.h"
#include "ThemeTree.h"
#include "UnprivilegedChild.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

#include <sys/stat.h>

// The ways a theme is opened besides Open: the command line, File > Open Recent and a drop.
class TestOpening : public QObject
{
    Q_OBJECT

    static QStringList recentItems(const MainWindowFixture& f)
    {
        // Emitting aboutToShow makes the menu refresh as if the user had opened it, so the entries
        // and their enabled state match the settings at this moment; a folder deleted since then
        // shows up as off.
        Q_EMIT f.menus()->openRecent->aboutToShow();
        QStringList items;
        for (QAction* item : f.menus()->openRecent->actions()) {
            // Separators are skipped, and a disabled entry gets " (off)" appended, so one string
            // comparison checks both text and enabled state, for example "No Recent Themes (off)".
            if (!item->isSeparator())
                items.append(item->text() +
                             (item->isEnabled() ? QString() : QStringLiteral(" (off)")));
        }
        return items;
    }

    // Returns the first action whose text matches exactly, or nullptr. Unlike recentItems it does
    // not emit aboutToShow, so it sees the actions as they were last built.
    static QAction* recentItem(const MainWindowFixture& f, const QString& text)
    {
        for (QAction* item : f.menus()->openRecent->actions()) {
            if (item->text() == text)
                return item;
        }
        return nullptr;
    }

    // Sends a drag-enter and then a drop carrying one local-file URL at the widget's centre, as a
    // real drop arrives. If the enter is refused, QVERIFY returns from this helper before the drop
    // is sent; the test is marked failed, but the caller keeps running.
    static void drop(QWidget* target, const QString& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        QVERIFY(dropped.isAccepted());
    }

private Q_SLOTS:
    // In test mode QStandardPaths points writable locations at test folders, so the recent themes
    // kept across fixtures never reach the user's settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void commandLine_data()
    {
        // Columns: the arguments after the program name, the expected exit status, the expected
        // theme and selected file, and text expected somewhere in the output or error.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitStatus"); // -1: the run goes on
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("said");
        // Paths are relative to the test's theme, written "@/".
        QTest::addRow("nothing") << QStringList{} << -1 << ""
                                 << ""
                                 << "";
        QTest::addRow("folder") << QStringList{"@/blue"} << -1 << "@/blue"
                                << ""
                                << "";
        // Nothing above blue/css marks a root, so the file opens its own folder, @/blue/css, with
        // the file selected.
        QTest::addRow("file") << QStringList{"@/blue/css/style.css"} << -1 << "@/blue/css"
                              << "@/blue/css/style.css"
                              << "";
        // A file opens the theme it belongs to: the nearest folder above it marking a root.
        QTest::addRow("file of a Hugo theme")
            << QStringList{"@/hugo/assets/scss/main.scss"} << -1 << "@/hugo"
            << "@/hugo/assets/scss/main.scss"
            << "";
        QTest::addRow("file of a WordPress theme")
            << QStringList{"@/wp/assets/css/x.css"} << -1 << "@/wp"
            << "@/wp/assets/css/x.css"
            << "";
        QTest::addRow("style.css without a theme's header")
            << QStringList{"@/plain/css/a.css"} << -1 << "@/plain/css"
            << "@/plain/css/a.css"
            << "";
        // Both site (package.json) and site/themes/t (theme.toml) mark a root; the closer one,
        // themes/t, is opened.
        QTest::addRow("nearest root wins")
            << QStringList{"@/site/themes/t/layouts/x.html"} << -1 << "@/site/themes/t"
            << "@/site/themes/t/layouts/x.html"
            << "";
        // With --theme, the file is selected inside the named theme instead of the theme found
        // from the file, which the "file" row shows would be @/blue/css.
        QTest::addRow("file in the theme named")
            << QStringList{"--theme", "@/blue", "@/blue/css/style.css"} << -1 << "@/blue"
            << "@/blue/css/style.css"
            << "";
        // -t is the short form; other.txt is not inside @/blue/css, so reading stops with status
        // 2.
        QTest::addRow("file outside the theme named")
            << QStringList{"-t", "@/blue/css", "@/other.txt"} << 2 << ""
            << ""
            << "not inside";
        // "-platform offscreen" is let through as Qt's option and is not counted as a second path.
        QTest::addRow("Qt's own options pass")
            << QStringList{"-platform", "offscreen", "@/blue"} << -1 << "@/blue"
            << ""
            << "";
        QTest::addRow("missing") << QStringList{"@/gone"} << 2 << ""
                                 << ""
                                 << "No such file or folder";
        QTest::addRow("special file") << QStringList{"@/pipe"} << 2 << ""
                                      << ""
                                      << "not a folder or a regular file";
        // Each says what is wrong, where all were "No such file or folder".
        QTest::addRow("loop of links") << QStringList{"@/loop"} << 2 << ""
                                       << ""
                                       << "a loop of symbolic links";
        // 1000 copies of "long/" make a path of over 5000 characters.
        QTest::addRow("path too long")
            << QStringList{"@/" + QStringLiteral("long/").repeated(1000)} << 2 << ""
            << ""
            << "the path is too long";
        // A name that is not UTF-8 reaches the program with its bytes replaced.
        QTest::addRow("name not UTF-8") << QStringList{"@/caf\uFFFD"} << 2 << ""
                                        << ""
                                        << "its name is not valid UTF-8";
        // The system's own files claim to be regular but never end.
        QTest::addRow("file of /proc") << QStringList{"/proc/self/status"} << 2 << ""
                                       << ""
                                       << "cannot open '/proc/self/status': not a folder";
        QTest::addRow("/proc as the theme") << QStringList{"--theme", "/proc/self"} << 2 << ""
                                            << ""
                                            << "not a folder or a regular file";
        // kernel is a link that commandLine makes to /sys/kernel. Reached through the theme, it is
        // refused as /proc is.
        QTest::addRow("link into /sys") << QStringList{"@/kernel"} << 2 << ""
                                        << ""
                                        << "not a folder or a regular file";
        QTest::addRow("device") << QStringList{"/dev/null"} << 2 << ""
                                << ""
                                << "not a folder or a regular file";
        // Though under /dev, a memory file system of ordinary files.
        QTest::addRow("/dev/shm") << QStringList{"/dev/shm"} << -1 << "/dev/shm"
                                  << ""
                                  << "";
        // Two --theme options are refused even when one lies inside the other.
        QTest::addRow("theme named twice")
            << QStringList{"--theme", "@/blue", "--theme", "@/blue/css"} << 2 << ""
            << ""
            << "one theme folder at most";
        QTest::addRow("two paths") << QStringList{"@/blue", "@/other.txt"} << 2 << ""
                                   << ""
                                   << "at most";
        QTest::addRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                        << ""
                                        << "bogus";
        // Help and version end the run with status 0 and write to the output, so the check at the
        // end requires the error stream to stay empty.
        QTest::addRow("help") << QStringList{"--help"} << 0 << ""
                              << ""
                              << "Usage: vellumary";
        QTest::addRow("version") << QStringList{"-v"} << 0 << ""
                                 << ""
                                 << "Vellumary 1.0";
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitStatus);
        QFETCH(QString, theme);
        QFETCH(QString, selected);
        QFETCH(QString, said);
        // Each row's case is built here: hugo.toml, a style.css with a "Theme Name:" header,
        // package.json and theme.toml mark roots, while plain/style.css has no header and marks
        // none.
        TestTheme folder;
        folder.addFile(QStringLiteral("blue/css/style.css"), "body{}\n");
        folder.addFile(QStringLiteral("other.txt"), "x\n");
        folder.addFile(QStringLiteral("hugo/hugo.toml"), "title = 'x'\n");
        folder.addFile(QStringLiteral("hugo/assets/scss/main.scss"), "a{}\n");
        folder.addFile(QStringLiteral("wp/style.css"), "/*\nTheme Name: Blue\n*/\n");
        folder.addFile(QStringLiteral("wp/assets/css/x.css"), "a{}\n");
        folder.addFile(QStringLiteral("plain/style.css"), "body{}\n");
        folder.addFile(QStringLiteral("plain/css/a.css"), "a{}\n");
        folder.addFile(QStringLiteral("site/package.json"), "{}\n");
        folder.addFile(QStringLiteral("site/themes/t/theme.toml"), "name = 't'\n");
        folder.addFile(QStringLiteral("site/themes/t/layouts/x.html"), "<p>\n");
        // The named pipe with mode 0600 serves the "special file" row.
        QCOMPARE(
            ::mkfifo(QFile::encodeName(folder.pathOf(QStringLiteral("pipe"))).constData(), 0600),
            0);
        // loop links to itself and kernel to /sys/kernel; both are symbolic links made inside the
        // theme.
        for (const auto& [link, target] : {std::pair{"loop", "loop"}, {"kernel", "/sys/kernel"}})
            QVERIFY(QFile::link(QLatin1String(target), folder.pathOf(QLatin1String(link))));
        // Replaces every "@/" with the theme's path, so rows don't depend on where the temporary
        // folder lies. An empty expectation stays empty.
        const auto expand = [&](QString text) {
            return text.replace(QLatin1String("@/"), folder.path() + QLatin1Char('/'));
        };
        // The program's name comes first, as in argv, so the parser sees the arguments in the
        // positions it expects.
        QStringList line{QStringLiteral("vellumary")};
        for (const QString& argument : arguments)
            line.append(expand(argument));

        const CommandLineRequest request = readCommandLine(line);
        // exits must be true exactly when the row's status is not -1, and only then is the status
        // itself compared.
        QCOMPARE(request.exits, exitStatus >= 0);
        if (request.exits)
            QCOMPARE(request.exitStatus, exitStatus);
        QCOMPARE(request.theme, expand(theme));
        QCOMPARE(request.selected, expand(selected));
        // The expected text is searched for in output and error together, and an empty one matches
        // anything. On failure both are printed.
        QVERIFY2((request.output + request.error).contains(said),
                 qPrintable(request.output + request.error));
        // What ends the run is told where a shell shows it: help and version on the output,
        // mistakes on the error stream.
        QCOMPARE(request.error.isEmpty(), exitStatus != 2);
    }

    // A folder the user may not list would open as an empty theme: it is refused, on the
    // command line and in Open, with the reason.
    void aFolderThatCannotBeListedIsRefused()
    {
        // The scratch folder lies in UnprivilegedChild's shared temporary folder so that the
        // child, without root, can reach it. The chmod to 0755 opens it to others, since
        // QTemporaryDir makes it for its owner only.
        QTemporaryDir scratch(UnprivilegedChild::sharedTemporaryFolder() +
                              QStringLiteral("/vellumary-open-XXXXXX"));
        QVERIFY(scratch.isValid());
        QVERIFY(::chmod(QFile::encodeName(scratch.path()).constData(), 0755) == 0);
        const QString home = scratch.filePath(QStringLiteral("home"));
        const QString locked = scratch.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(home) && QDir().mkpath(locked));
        // home is handed to the unprivileged user, while locked gets mode 0, so that user cannot
        // list it. The scope guard gives locked 0755 again however the test ends.
        QVERIFY(::chown(QFile::encodeName(home).constData(), UnprivilegedChild::uid(),
                        UnprivilegedChild::gid()) == 0);
        QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0) == 0);
        const auto reopen =
            qScopeGuard([&] { ::chmod(QFile::encodeName(locked).constData(), 0755); });

        const std::optional<QByteArray> said = UnprivilegedChild::run(home, [&] {
            const CommandLineRequest request =
                readCommandLine({QStringLiteral("vellumary"), locked});
            // The status and the error are packed into one "status message" byte string, because
            // the child hands back only bytes.
            return (QByteArray::number(request.exitStatus) + ' ' + request.error.toUtf8());
        });
        QVERIFY2(said, "the child could not give up root");
        const QByteArray expected =
            "2 vellumary: cannot open '" + locked.toUtf8() + "': Permission denied\n";
        // startsWith lets further text follow the first line of the error.
        QVERIFY2(said->startsWith(expected), said->constData());

        // In the window, a folder that cannot be one is refused with a message, and the theme
        // shown stays.
        TestTheme folder;
        // A link to itself stands for a folder that cannot be one; /proc/self is refused as well.
        const QString blue = folder.addFolder(QStringLiteral("blue"));
        const QString loop = folder.pathOf(QStringLiteral("loop"));
        QVERIFY(QFile::link(loop, loop));
        MainWindowFixture f;
        f.openTheme(blue);
        for (const QString& refused : {loop, QStringLiteral("/proc/self")}) {
            // The messages are cleared each round, so the size check counts only this attempt's
            // message; the theme stays blue after each refusal.
            f.platform.messages.clear();
            f.platform.folderAnswers.enqueue(refused);
            f.menus()->openTheme->trigger();
            QCOMPARE(f.window->themeFolder(), blue);
            QCOMPARE(f.platform.messages.size(), 1);
            // The message starts with the refused path in curly quotes, followed by the reason.
            QVERIFY2(
                f.platform.messages.first().startsWith(
                    QStringLiteral("\u201C%1\u201D cannot be opened as a theme: ").arg(refused)),
                qPrintable(f.platform.messages.first()));
        }
    }

    void aFileGivenOpensItsFolderWithTheFileSelected()
    {
        TestTheme folder;
        const QString sheet =
            folder.addFile(QStringLiteral("blue/css/deep/style.css"), "body { color: red }\n");
        MainWindowFixture f;
        const CommandLineRequest request =
            readCommandLine({QStringLiteral("vellumary"), QStringLiteral("--theme"),
                             folder.pathOf(QStringLiteral("blue")), sheet});
        // The request's theme and selected file go straight to showTheme. The file ends up both
        // selected in the tree and open as the current text file, and the title shows only the
        // last name of the theme's folder.
        f.window->showTheme(request.theme, request.selected);
        QCOMPARE(f.window->themeFolder(), folder.pathOf(QStringLiteral("blue")));
        QCOMPARE(f.tree()->selectedPath(), sheet);
        QCOMPARE(f.window->currentTextFile(), sheet);
        QCOMPARE(f.window->windowTitle(), QStringLiteral("blue — Vellumary"));
        QCOMPARE(f.window->accessibleName(), f.window->windowTitle());
    }

    void openRecent_listsTheLastThemesAndOpensThem()
    {
        TestTheme folder;
        const QString a = folder.addFolder(QStringLiteral("alpha"));
        const QString b = folder.addFolder(QStringLiteral("beta"));
        const QString c = folder.addFolder(QStringLiteral("gamma"));
        const QString notes = folder.addFile(QStringLiteral("alpha/notes.txt"), "one\n");
        {
            MainWindowFixture f;
            f.app.settings().clearRecentThemes(); // what the tests before opened
            // With no entries, the menu holds a disabled placeholder and a disabled Clear Menu.
            QCOMPARE(recentItems(f), (QStringList{"No Recent Themes (off)", "Clear Menu (off)"}));
            // a, b and c are opened, then a again through the menu. The list runs newest first,
            // and a moves to the front without a second entry: a, c, b.
            for (const QString& theme : {a, b, c})
                f.openTheme(theme);
            // File > Open... asks as the toolbar's Open does.
            f.platform.folderAnswers.enqueue(a);
            f.menus()->openTheme->trigger();
            QCOMPARE(recentItems(f), (QStringList{a, c, b, "Clear Menu"}));

            // Opening from the list runs the steps of Open: the shown file's edits are saved.
            f.typeInto(QStringLiteral("notes.txt"), QStringLiteral("two"));
            recentItem(f, c)->trigger();
            QCOMPARE(f.window->themeFolder(), c);
            QCOMPARE(f.window->windowTitle(), QStringLiteral("gamma — Vellumary"));
            QFile saved(notes);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(saved.readAll(), QByteArray("one\ntwo"));
            // Deleting beta leaves its entry listed but disabled.
            QVERIFY(QDir(b).removeRecursively());
            QCOMPARE(recentItems(f), (QStringList{c, a, b + " (off)", "Clear Menu"}));
        }
        // Kept across a restart, the folder that is gone still listed.
        MainWindowFixture restarted;
        // The new fixture reads the list back from the settings the first one wrote.
        QCOMPARE(recentItems(restarted), (QStringList{c, a, b + " (off)", "Clear Menu"}));
        // Clear Menu is found by its object name and empties the list back to the two disabled
        // items.
        restarted.menus()
            ->openRecent->findChild<QAction*>(QStringLiteral("FileClearRecent"))
            ->trigger();
        QCOMPARE(recentItems(restarted),
                 (QStringList{"No Recent Themes (off)", "Clear Menu (off)"}));
    }

    void droppingAFolderOrFileOpensIt()
    {
        TestTheme folder;
        const QString blue = folder.addFolder(QStringLiteral("blue"));
        const QString page = folder.addFile(QStringLiteral("blue/pages/index.html"), "<p>\n");
        const QString other = folder.addFile(QStringLiteral("red/about.html"), "<p>\n");
        MainWindowFixture f;
        // No theme yet: dropped anywhere on the window.
        drop(f.treeHeaderLabel(), blue);
        QCOMPARE(f.window->themeFolder(), blue);
        // A file of the theme shown is selected in it.
        drop(f.tree()->viewport(), page);
        QCOMPARE(f.window->themeFolder(), blue);
        QCOMPARE(f.tree()->selectedPath(), page);
        // A file elsewhere opens its folder, or the theme it belongs to.
        drop(f.tree()->viewport(), other);
        QCOMPARE(f.window->themeFolder(), folder.pathOf(QStringLiteral("red")));
        QCOMPARE(f.tree()->selectedPath(), other);
        // The .git folder marks green as a root, so a.js two folders below opens green, not
        // green/src/js.
        folder.addFile(QStringLiteral("green/.git/HEAD"), "ref: refs/heads/main\n");
        const QString script = folder.addFile(QStringLiteral("green/src/js/a.js"), "x;\n");
        drop(f.tree()->viewport(), script);
        QCOMPARE(f.window->themeFolder(), folder.pathOf(QStringLiteral("green")));
        QCOMPARE(f.tree()->selectedPath(), script);
    }
};

QTEST_MAIN(TestOpening)
#include "tst_opening.moc"
