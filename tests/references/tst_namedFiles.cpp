/*
 * Checks how a theme's files count as used: through references, names written in other text files,
 * folders a build script copies, and files WordPress or Hugo load by name. Most tests write a
 * small theme to disk with TestTheme and build a ReferenceIndex from its folder. They then compare
 * what the index reports with expected strings, each path made relative to the theme folder. Some
 * tests change a file and call updateFile. Others plan a rename with PathMentionUpdate or
 * ReferenceUpdate, rename on disk, apply the plan through a VersionedSave and read the files back.
 * The tests run without a GUI and with QStandardPaths in test mode.
 */
#include "FileHistory.h"
#include "HistoryTrouble.h"
#include "MissingPaths.h"
#include "PathMentionUpdate.h"
#include "ReferenceIndex.h"
#include "ReferenceUpdate.h"
#include "TestTheme.h"
#include "ThemeConventions.h"
#include "ThemeWalk.h"
#include "UsedBy.h"
#include "VersionedSave.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>

#include <atomic>
#include <sys/stat.h>

// Which files a theme uses without a reference a browser follows: named in its other text
// files, taken whole with a folder a build script names, or loaded by name by the program the
// theme is made for. Only a file none of these reach is unused.
class TestNamedFiles : public QObject
{
    Q_OBJECT

    // A WordPress theme with a build and a Hugo example site beside its pages.
    struct Theme {
        // Holds every file the constructor adds; tests reach them through path() and pathOf().
        // Each test that makes a Theme gets these files written afresh.
        TestTheme theme;
        // Each group below feeds a row of whoNamesOrLoadsAFile or an entry of the unused list in
        // onlyFilesNothingReachesAreUnused, so changing a file here changes what those tests
        // expect.
        Theme()
        {
            // screenshot.png, added next, is named by no file, yet whoNamesOrLoadsAFile expects
            // WordPress as its loader, and it is left out of the unused list.
            theme.addFile(QStringLiteral("style.css"), "/*\nTheme Name: Test\n*/\nbody{}\n");
            theme.addPicture(QStringLiteral("screenshot.png"), QSize(2, 2));
            // Where each name sits matters: ie.css is on the second line, the name with @ on the
            // fourth after an empty line, and jquery.min.js on the fifth, as whoNamesOrLoadsAFile
            // expects.
            theme.addFile(QStringLiteral("functions.php"),
                          "<?php\nwp_enqueue_style( 'ie', get_template_directory_uri() . "
                          "'/css/ie.css' );\n\n$logo = '/images/logo@2x.png';\n"
                          "wp_enqueue_script( 'jq', $uri . '/js/jquery.min.js' );\n");
            // Named through get_template_directory_uri() joined to a literal, so the literal alone
            // must be enough to name it.
            theme.addFile(QStringLiteral("css/ie.css"), "a{}\n");
            theme.addFile(QStringLiteral("js/jquery.min.js"), "var $;\n");
            // The ending of a name may be escaped too.
            theme.addFile(QStringLiteral("CHANGES.txt"), "New hero: images/hero.%70ng.\n");
            theme.addPicture(QStringLiteral("images/hero.png"), QSize(2, 2));
            theme.addPicture(QStringLiteral("images/logo@2x.png"), QSize(2, 2));
            // Named by nothing, so both this picture and the font below are expected among the
            // unused files.
            theme.addPicture(QStringLiteral("images/orphan.png"), QSize(2, 2));
            theme.addFile(QStringLiteral("fonts/orphan.woff2"), "wOF2");
            // Added with the ICO format at 16 by 16; index.html names it inside a Hugo relURL
            // call.
            theme.addPicture(QStringLiteral("favicon.ico"), QSize(16, 16), "ICO");
            // A reference names the item it leads to, not another of the same name.
            theme.addFile(QStringLiteral("index.html"),
                          "<img src=\"images/a/logo.png\">\n<link rel=\"icon\" "
                          "href=\"{{ \"favicon.ico\" | relURL }}\">\n");
            // This logo is named by index.html. Its twin under images/b is expected unused, so a
            // reference is matched by its whole path and not by the file name alone.
            theme.addPicture(QStringLiteral("images/a/logo.png"), QSize(2, 2));
            theme.addPicture(QStringLiteral("images/b/logo.png"), QSize(2, 2));
            // A module is named by its stem.
            theme.addFile(QStringLiteral("js/app.js"), "import menu from './menu';\n");
            theme.addFile(QStringLiteral("js/menu.js"), "export default 1;\n");
            // A file whose only mention is of itself is still expected among the unused files.
            theme.addFile(QStringLiteral("js/self.js"), "// self.js names only itself\n");
            // A build script takes a folder whole; prose names no folder.
            theme.addFile(QStringLiteral("package.json"),
                          "{ \"scripts\": { \"build\": \"cp -r src/assets dist/\" } }\n");
            theme.addPicture(QStringLiteral("src/assets/copied.png"), QSize(2, 2));
            // The prose mention of the shots folder does not make shots/other.png used. The
            // escaped %20 name on the second line names "shots/pic one.png".
            theme.addFile(QStringLiteral("README.md"),
                          "Pictures live in the shots folder.\n![One](shots/pic%20one.png).\n");
            theme.addPicture(QStringLiteral("shots/pic one.png"), QSize(2, 2));
            theme.addPicture(QStringLiteral("shots/other.png"), QSize(2, 2));
            // A Hugo page bundle publishes its pictures with the page.
            theme.addFile(QStringLiteral("site/config.toml"), "title = \"x\"\n");
            theme.addFile(QStringLiteral("site/content/post/index.md"), "Hello\n");
            theme.addPicture(QStringLiteral("site/content/post/photo.png"), QSize(2, 2));
            theme.addPicture(QStringLiteral("site/content/loose.png"), QSize(2, 2));
        }
    };

    // Turns uses into "holder (count) line N" strings, with the holder relative to the index's
    // theme folder. The order returned by the index is kept, so comparisons also check that order.
    static QStringList relative(const ReferenceIndex& index, const QList<ReferenceIndex::Use>& uses)
    {
        QStringList names;
        for (const ReferenceIndex::Use& use : uses)
            names.append(QStringLiteral("%1 (%2) line %3")
                             .arg(QDir(index.themeFolder()).relativeFilePath(use.holder))
                             .arg(use.count)
                             .arg(use.firstLine));
        return names;
    }

    // Gives an empty array when the file cannot be opened, so a missing file reads as empty rather
    // than failing the test here.
    static QByteArray fileContents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    // QTest runs this once before the first test. Test mode points standard locations used by the
    // code under test at test folders, away from the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // QCOMPARE on lists checks order, so unusedFiles must return these seven paths in this order.
    // Every other Theme file is reached by a reference, a written name, a copied folder or a
    // loader.
    void onlyFilesNothingReachesAreUnused()
    {
        Theme site;
        const ReferenceIndex index = ReferenceIndex::build(site.theme.path());
        QStringList unused;
        // The index gives full paths; they are made relative so the expected list can be written
        // as the theme spells them.
        for (const QString& file : index.unusedFiles())
            unused.append(QDir(site.theme.path()).relativeFilePath(file));
        QCOMPARE(unused, (QStringList{"fonts/orphan.woff2", "images/b/logo.png",
                                      "images/orphan.png", "js/app.js", "js/self.js",
                                      "shots/other.png", "site/content/loose.png"}));
    }

    // Each row gives a Theme file, the namers expected in relative()'s format, and the loader's
    // name, or an empty string when no program loads the file by name.
    void whoNamesOrLoadsAFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("namers");
        QTest::addColumn<QString>("loader");

        QTest::addRow("enqueued by PHP")
            << "css/ie.css" << QStringList{"functions.php (1) line 2"} << "";
        QTest::addRow("name with @")
            << "images/logo@2x.png" << QStringList{"functions.php (1) line 4"} << "";
        QTest::addRow("in a template's reference")
            << "favicon.ico" << QStringList{"index.html (1) line 2"} << "";
        QTest::addRow("name of several dots")
            << "js/jquery.min.js" << QStringList{"functions.php (1) line 5"} << "";
        QTest::addRow("escaped ending")
            << "images/hero.png" << QStringList{"CHANGES.txt (1) line 1"} << "";
        QTest::addRow("module stem") << "js/menu.js" << QStringList{"js/app.js (1) line 1"} << "";
        QTest::addRow("in a folder a build script copies")
            << "src/assets/copied.png" << QStringList{"package.json (1) line 0"} << "";
        QTest::addRow("escaped in Markdown")
            << "shots/pic one.png" << QStringList{"README.md (1) line 2"} << "";
        // These two have no namers at all; only the loader keeps them out of the unused list.
        QTest::addRow("WordPress screenshot") << "screenshot.png" << QStringList{} << "WordPress";
        QTest::addRow("Hugo bundle") << "site/content/post/photo.png" << QStringList{} << "Hugo";
        // index.html names images/a/logo.png, which has the same file name; this row shows the b
        // copy gains no namer from it.
        QTest::addRow("referred to elsewhere, same name")
            << "images/b/logo.png" << QStringList{} << "";
    }

    // Going by the rows, a bundle page is named index or _index, may carry one language part of
    // letters and hyphens, and ends in md, markdown, html or htm. An uppercase ending, a digit in
    // the language part, an empty or second extra part, a prefix or a trailing ending all fail.
    void hugoBundlePages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isPage");
        // Each row is titled with the file name it tests, so a failure names the case.
        for (const char* page : {"index.md", "_index.md", "_index.fr.md", "index.en-us.html",
                                 "index.htm", "_index.markdown"})
            QTest::addRow("%s", page) << page << true;
        for (const char* other :
             {"index.txt", "index.fr.txt", "myindex.md", "index.a.b.md", "index..md",
              "index.md.bak", "_index.MD", "__index.md", "index.f1.md"})
            QTest::addRow("%s", other) << other << false;
    }

    void hugoBundlePages()
    {
        QFETCH(QString, name);
        QFETCH(bool, isPage);
        // Takes a bare file name with no folder; the check needs no theme on disk.
        QCOMPARE(References::isHugoBundlePage(name), isPage);
    }

    // Builds a fresh Theme and index for each row, so rows cannot affect one another.
    void whoNamesOrLoadsAFile()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, namers);
        QFETCH(QString, loader);
        Theme site;
        const ReferenceIndex index = ReferenceIndex::build(site.theme.path());
        // namersOfFile gives files that write the name; loaderOf gives the program's name or an
        // empty string.
        QCOMPARE(relative(index, index.namersOfFile(site.theme.pathOf(file))), namers);
        QCOMPARE(index.loaderOf(site.theme.pathOf(file)), loader);
    }

    void aFolderIsNamedByThePathsThatSpellIt()
    {
        Theme site;
        // Added so that jQuery's .css() call puts the word css into a text file without naming the
        // css folder.
        site.theme.addFile(QStringLiteral("js/style.js"), "$('a').css('color', 'red');\n");
        const ReferenceIndex index = ReferenceIndex::build(site.theme.path());
        auto namers = [&](const char* folder) {
            return relative(index, index.namersOf(site.theme.pathOf(QLatin1String(folder))));
        };
        // A word is no folder: "css" in jQuery's .css() and "shots" in the README's prose are
        // not counted, the paths are; the page's reference into images/ is a reference.
        QCOMPARE(namers("css"), QStringList{"functions.php (1) line 0"});
        // CHANGES.txt and functions.php both write paths into images/. index.html's reference into
        // it is not counted here.
        QCOMPARE(namers("images"),
                 (QStringList{"CHANGES.txt (1) line 0", "functions.php (1) line 0"}));
        QCOMPARE(namers("shots"), QStringList{"README.md (1) line 0"});
        QCOMPARE(namers("src/assets"), QStringList{"package.json (1) line 0"});
    }

    // A folder is used by every reference into it, and a save moves the file's references
    // from one folder to another; a folder whose name starts the same is another folder.
    void aFolderIsUsedByTheReferencesIntoIt()
    {
        // A separate images-old folder, whose name starts like images, checks that folders are
        // told apart by their whole name.
        TestTheme theme;
        theme.addPicture(QStringLiteral("images/a.png"), QSize(2, 2));
        theme.addPicture(QStringLiteral("images/sub/b.png"), QSize(2, 2));
        theme.addPicture(QStringLiteral("images-old/c.png"), QSize(2, 2));
        // Two references to the same picture in one sheet give a count of 2 for that sheet.
        theme.addFile(QStringLiteral("css/style.css"),
                      "a{background:url(../images/a.png)}b{background:url(../images/a.png)}\n");
        // The reference to images/gone.png leads to no file yet still counts, giving index.html a
        // count of 2 for images.
        const QString page =
            theme.addFile(QStringLiteral("index.html"),
                          "<img src=\"images/sub/b.png\"><img src=\"images/gone.png\">\n"
                          "<img src=\"images-old/c.png\">\n");
        // Not const, because updateFile below changes the index in place.
        ReferenceIndex index = ReferenceIndex::build(theme.path());
        auto users = [&](const char* item) {
            return relative(index, index.usersOf(theme.pathOf(QLatin1String(item))));
        };
        QCOMPARE(users("images"),
                 (QStringList{"css/style.css (2) line 1", "index.html (2) line 1"}));
        QCOMPARE(users("images-old"), QStringList{"index.html (1) line 2"});

        // Rewrites the page with an empty first line, so images-old/c.png moves to the second line
        // and a new, missing images/new.png comes on the third.
        theme.addFile(QStringLiteral("index.html"), "\n<img src=\"images-old/c.png\">\n"
                                                    "<img src=\"images/new.png\">\n");
        // Only the saved page is read again. Its old uses are dropped, as the empty users of
        // images/sub show, and its new ones are added.
        index.updateFile(page);
        QCOMPARE(users("images"),
                 (QStringList{"css/style.css (2) line 1", "index.html (1) line 3"}));
        QCOMPARE(users("images/sub"), QStringList{});
        QCOMPARE(users("images-old"), QStringList{"index.html (1) line 2"});
        // A file that does not exist still has users once a reference leads to it.
        QCOMPARE(users("images/new.png"), QStringList{"index.html (1) line 3"});
    }

    // A name without a dot (LICENSE, Makefile) is looked for by reading the text files again:
    // within the limit the index keeps to, never waiting on a pipe, and stopping when told.
    void anUndottedNameIsLookedUpWithinTheReadLimit()
    {
        TestTheme theme;
        const QString license = theme.addFile(QStringLiteral("LICENSE"), "MIT\n");
        theme.addFile(QStringLiteral("README.md"), "See [the licence](./LICENSE).\n");
        // The name sits at the very start, yet the expected namers leave dump.txt out. A file
        // larger than ContentsLimit is therefore not read for the name at all, not even its first
        // bytes.
        QByteArray archive = "./LICENSE\n";
        archive.append(QByteArray(ThemeWalk::ContentsLimit, 'a'));
        theme.addFile(QStringLiteral("dump.txt"), archive);
        // Holds a real reference until the index is built, then is swapped for a pipe so the
        // lookup must skip it rather than block.
        const QString notes = theme.addFile(QStringLiteral("notes.txt"), "./LICENSE\n");
        const ReferenceIndex index = ReferenceIndex::build(theme.path());
        // Made a pipe after the index was built: opening it as a file would wait for a writer.
        QVERIFY(QFile::remove(notes));
        // Mode 0600 limits the pipe to the owner; mkfifo returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(notes).constData(), 0600), 0);

        // LICENSE has no dot, so its name is not in the index and must be found by the lookup that
        // reads files again.
        QVERIFY(!ReferenceIndex::namesAreIndexed(license));
        const ReferenceIndex::NamerLookup lookup = index.namerLookup(license, false);
        // run() with no flag reads every text file within the limit. Only README.md remains, since
        // the archive is too large and notes.txt is now a pipe.
        QCOMPARE(relative(index, lookup.run()), QStringList{"README.md (1) line 0"});
        // namersOfFile gives the same answer for an undotted name, so callers need not run the
        // lookup themselves.
        QCOMPARE(relative(index, index.namersOfFile(license)), QStringList{"README.md (1) line 0"});
        // The flag is set before the run starts, so the lookup stops at once and returns no uses.
        const std::atomic<bool> cancelled{true};
        QCOMPARE(lookup.run(&cancelled).size(), 0);
    }

    // A page uses what it refers to and what its sheets import, however deep, and a loop of
    // imports ends.
    void aPageUsesWhatItsSheetsImport()
    {
        TestTheme theme;
        const QString page = theme.addFile(QStringLiteral("index.html"),
                                           "<link rel=\"stylesheet\" href=\"css/style.css\">\n"
                                           "<img src=\"logo.png\">\n");
        // The three sheets import each other in a loop: style, base, deep and back to style. The
        // test finishing at all shows the walk ends.
        theme.addFile(QStringLiteral("css/style.css"), "@import url(\"base.css\");\n");
        theme.addFile(QStringLiteral("css/base.css"), "@import \"deep.css\";\n");
        // url(../bg.png) is read from css/, so it leads to bg.png at the theme root, which the
        // page must use through two imports.
        theme.addFile(QStringLiteral("css/deep.css"),
                      "@import \"style.css\";\nb { background: url(../bg.png) }\n");
        theme.addFile(QStringLiteral("css/other.css"), "a{}\n");
        theme.addPicture(QStringLiteral("logo.png"), QSize(2, 2));
        theme.addPicture(QStringLiteral("bg.png"), QSize(2, 2));
        const ReferenceIndex index = ReferenceIndex::build(theme.path());
        for (const char* used : {"logo.png", "css/style.css", "css/deep.css", "bg.png"})
            QVERIFY2(index.pageUses(page, theme.pathOf(QLatin1String(used))), used);
        // other.css sits beside the imported sheets but nothing imports it, so the page does not
        // use it.
        QVERIFY(!index.pageUses(page, theme.pathOf(QStringLiteral("css/other.css"))));
    }

    // A string holds a name whole whatever its characters, and the folders written in front of
    // a name must lead to the file: from the theme, from the naming file's folder or above it,
    // or from a folder the site program serves at the root; an address with a host names
    // nothing of the theme.
    void writtenPathsNameOnlyWhatTheyLeadTo_data()
    {
        // Each row gives a file and the namers expected for it. The test also expects the file to
        // be unused exactly when that list is empty.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("namers");

        // The comma and the brackets sit inside a JSON string, so the whole quoted value is the
        // name; the file: scheme is not part of the path.
        QTest::addRow("comma, in theme.json")
            << "assets/fonts/inter/Inter-VariableFont_slnt,wght.woff2"
            << QStringList{"theme.json (1) line 2"};
        QTest::addRow("brackets") << "assets/fonts/inter/Inter[wght].woff2"
                                  << QStringList{"theme.json (1) line 3"};
        // Both the plain and the %20-escaped forms on the second line of functions.php name the
        // photo, giving a count of 2. The prose mention after // on the third line is not counted.
        QTest::addRow("space and parentheses")
            << "images/photo (1).jpg" << QStringList{"functions.php (2) line 2"};
        QTest::addRow("quote and equals")
            << "images/it's=here.png" << QStringList{"functions.php (1) line 3"};
        QTest::addRow("never named")
            << "assets/fonts/inter/Inter-Italic[wght].woff2" << QStringList{};
        // The page asks for css/used.css, and it is found under site/static/, which Hugo serves at
        // the site root.
        QTest::addRow("from Hugo's static/")
            << "site/static/css/used.css" << QStringList{"site/layouts/head.html (1) line 2"};
        // The only mention carries another host in front, so this local copy stays unnamed and
        // unused.
        QTest::addRow("only from another host")
            << "site/static/fontawesome/css/solid.css" << QStringList{};
        // Both vendor folders hold x.js; the written /vendor/a/ leads to one file only, so the b
        // copy has no namer.
        QTest::addRow("folders lead to the one")
            << "vendor/a/x.js" << QStringList{"functions.php (1) line 4"};
        QTest::addRow("folders lead elsewhere") << "vendor/b/x.js" << QStringList{};
        // Written as ../img/rel.png after PHP code; from parts/ that leads up to img/rel.png.
        QTest::addRow("relative, from the file's folder")
            << "img/rel.png" << QStringList{"parts/x.php (1) line 1"};
        // The pug file writes assets/logo.svg, which is found from src/, a folder above the file's
        // own.
        QTest::addRow("from a folder above the file")
            << "src/assets/logo.svg" << QStringList{"src/pug/index.pug (1) line 1"};
        // A bare file name with no folder in front names the file wherever it lies in the theme.
        QTest::addRow("a name alone") << "deep/bare.png" << QStringList{"README.md (1) line 1"};
        // printf's %s fills the one part of the path; the folder and the .svg ending must still
        // match, as the last two rows show.
        QTest::addRow("made from a pattern")
            << "site/assets/socials/x.svg" << QStringList{"site/layouts/social.html (1) line 2"};
        QTest::addRow("a pattern's other folder") << "site/assets/other/x.svg" << QStringList{};
        QTest::addRow("not fitting the pattern") << "site/assets/socials/x.png" << QStringList{};
    }

    // Every row builds the whole set of files below, so each row's file is judged among all the
    // others.
    void writtenPathsNameOnlyWhatTheyLeadTo()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, namers);
        TestTheme theme;
        theme.addFile(
            QStringLiteral("theme.json"),
            "{\n\"src\": [ \"file:./assets/fonts/inter/Inter-VariableFont_slnt,wght.woff2\" ],\n"
            "\"src\": [ \"file:./assets/fonts/inter/Inter[wght].woff2\" ] }\n");
        for (const char* font : {"Inter-VariableFont_slnt,wght.woff2", "Inter[wght].woff2",
                                 "Inter-Italic[wght].woff2"})
            theme.addFile(QStringLiteral("assets/fonts/inter/") + QLatin1String(font), "wOF2");
        theme.addFile(QStringLiteral("functions.php"),
                      "<?php\n$a = '/images/photo (1).jpg'; $b = \"images/photo%20(1).jpg\";\n"
                      "$c = \"images/it's=here.png\"; // photo (1).jpg in prose\n"
                      "wp_enqueue_script('x', $uri . '/vendor/a/x.js');\n");
        theme.addPicture(QStringLiteral("images/photo (1).jpg"), QSize(2, 2));
        theme.addPicture(QStringLiteral("images/it's=here.png"), QSize(2, 2));
        theme.addFile(QStringLiteral("vendor/a/x.js"), "1;\n");
        theme.addFile(QStringLiteral("vendor/b/x.js"), "2;\n");
        theme.addFile(QStringLiteral("site/hugo.toml"), "title = \"x\"\n");
        theme.addFile(QStringLiteral("site/layouts/head.html"),
                      "<link rel=\"stylesheet\" href=\"https://use.fontawesome.com/releases/v7.2.0/"
                      "css/solid.css\">\n<link href=\"{{ \"css/used.css\" | relURL }}\">\n");
        theme.addFile(QStringLiteral("site/static/css/used.css"), "a{}\n");
        theme.addFile(QStringLiteral("site/static/fontawesome/css/solid.css"), "a{}\n");
        theme.addFile(QStringLiteral("parts/x.php"),
                      "<img src=\"<?php echo $u ?>../img/rel.png\">\n");
        theme.addPicture(QStringLiteral("img/rel.png"), QSize(2, 2));
        theme.addFile(QStringLiteral("src/pug/index.pug"), "img(src='assets/logo.svg')\n");
        theme.addFile(QStringLiteral("src/assets/logo.svg"), "<svg/>\n");
        theme.addFile(QStringLiteral("README.md"), "Shown as bare.png.\n");
        theme.addFile(
            QStringLiteral("site/layouts/social.html"),
            "{{ range .socials }}\n{{ $icon := resources.Get (printf \"socials/%s.svg\" .) "
            "}}{{ end }}\n");
        theme.addFile(QStringLiteral("site/assets/socials/x.svg"), "<svg/>\n");
        theme.addFile(QStringLiteral("site/assets/other/x.svg"), "<svg/>\n");
        theme.addPicture(QStringLiteral("site/assets/socials/x.png"), QSize(2, 2));
        theme.addPicture(QStringLiteral("deep/bare.png"), QSize(2, 2));
        const ReferenceIndex index = ReferenceIndex::build(theme.path());
        const QString path = theme.pathOf(file);
        QCOMPARE(relative(index, index.namersOfFile(path)), namers);
        // Keeps the two answers in step: a file with namers must not be unused, and one without
        // must be.
        QCOMPARE(index.unusedFiles().contains(path), namers.isEmpty());
    }

    // A WordPress block theme, known by its theme.json beside templates/ or by its style.css
    // header: WordPress loads its templates, parts, patterns and style variations by name, and
    // its templates include parts and patterns by their slugs.
    static void addBlockTheme(TestTheme& theme, const QString& marker)
    {
        // Any marker other than the two known ones writes styles.json, which makes no block theme;
        // the rows with "none" use this.
        if (marker == u"theme.json")
            theme.addFile(QStringLiteral("theme.json"), "{ \"version\": 3 }\n");
        else if (marker == u"style.css")
            theme.addFile(QStringLiteral("style.css"), "/*\nTheme Name: Block\n*/\n");
        else
            theme.addFile(QStringLiteral("styles.json"), "{}\n");
        // Includes the header part and the block/hero pattern by slug. core/none matches no
        // pattern file in the theme.
        theme.addFile(QStringLiteral("templates/index.html"),
                      "<!-- wp:template-part {\"slug\":\"header\",\"tagName\":\"header\"} /-->\n"
                      "<!-- wp:pattern {\"slug\":\"block/hero\"} /-->\n"
                      "<!-- wp:pattern {\"slug\":\"core/none\"} /-->\n");
        // Starts with an empty line and spaces around the colon; the expected "Used by" text shows
        // the slug is still read.
        theme.addFile(QStringLiteral("templates/404.html"),
                      "\n<!-- wp:template-part { \"slug\" : \"header\" } /-->\n");
        theme.addFile(QStringLiteral("parts/header.html"), "<!-- wp:site-title /-->\n");
        theme.addFile(QStringLiteral("parts/footer.html"), "<!-- wp:site-title /-->\n");
        // The pattern declares its slug in its header comment and itself includes the footer part,
        // so a part can be used through a pattern.
        theme.addFile(
            QStringLiteral("patterns/hero.php"),
            "<?php\n/**\n * Title: Hero\n * Slug: block/hero\n * Categories: banner\n */\n?>\n"
            "<!-- wp:template-part {\"slug\":\"footer\"} /-->\n");
        // Declares a slug no template includes; the rows expect WordPress to load it by name
        // anyway.
        theme.addFile(QStringLiteral("patterns/alone.php"),
                      "<?php\n/**\n * Slug: block/alone\n */\n?>\n");
        // One style variation sits directly in styles/ and one in a subfolder; both are expected
        // as loaded.
        theme.addFile(QStringLiteral("styles/01-evening.json"), "{}\n");
        theme.addFile(QStringLiteral("styles/colors/02-noon.json"), "{}\n");
    }

    // Each row gives the marker passed to addBlockTheme, a file, and the exact text
    // UsedBy::plainText should produce for it.
    void blockThemeFilesAreLoadedOrIncludedBySlug_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("said");

        // The texts are compared in full, so a change in wording breaks every row that uses them.
        const QString loaded = QStringLiteral("Loaded by WordPress by its name");
        const QString unused = QStringLiteral("Not used by any file of the theme");
        // Both markers must give the same answers, so each case is added once for each marker.
        for (const char* marker : {"theme.json", "style.css"}) {
            QTest::addRow("%s: template", marker) << marker << "templates/index.html" << loaded;
            QTest::addRow("%s: part by slug", marker)
                << marker << "parts/header.html"
                << "Used by templates/404.html (1), templates/index.html (1)";
            QTest::addRow("%s: part in a pattern", marker) << marker << "parts/footer.html"
                                                           << "Used by patterns/hero.php (1)";
            QTest::addRow("%s: pattern by slug", marker) << marker << "patterns/hero.php"
                                                         << "Used by templates/index.html (1)";
            QTest::addRow("%s: pattern not included", marker)
                << marker << "patterns/alone.php" << loaded;
            QTest::addRow("%s: style variation", marker)
                << marker << "styles/01-evening.json" << loaded;
            QTest::addRow("%s: style variation deeper", marker)
                << marker << "styles/colors/02-noon.json" << loaded;
        }
        // Without a marker the same template and part are named by nothing WordPress loads, so
        // both read as unused.
        QTest::addRow("no block theme: template") << "none"
                                                  << "templates/index.html" << unused;
        QTest::addRow("no block theme: part") << "none"
                                              << "parts/header.html" << unused;
    }

    void blockThemeFilesAreLoadedOrIncludedBySlug()
    {
        QFETCH(QString, marker);
        QFETCH(QString, file);
        QFETCH(QString, said);
        TestTheme theme;
        addBlockTheme(theme, marker);
        const ReferenceIndex index = ReferenceIndex::build(theme.path());
        // plainText also joins holders with their counts, sorted by path, as the part row with two
        // templates shows.
        QCOMPARE(UsedBy::plainText(index, theme.pathOf(file)), said);
    }

    // A pattern saved with another slug is included by what names the new slug.
    void aSavedPatternGoesByItsNewSlug()
    {
        TestTheme theme;
        addBlockTheme(theme, QStringLiteral("theme.json"));
        ReferenceIndex index = ReferenceIndex::build(theme.path());
        const QString hero = theme.pathOf(QStringLiteral("patterns/hero.php"));
        // alone.php is rewritten to take over the block/hero slug.
        const QString alone = theme.addFile(QStringLiteral("patterns/alone.php"),
                                            "<?php\n/**\n * Slug: block/hero\n */\n?>\n");
        // hero.php now declares block/old and no longer includes the footer part.
        theme.addFile(QStringLiteral("patterns/hero.php"), "<?php\n/**\n * Slug: block/old\n */\n");
        // Both saves are passed to the index, so it sees the slug leave hero.php and arrive at
        // alone.php.
        index.updateFile(alone);
        index.updateFile(hero);
        // The template's block/hero inclusion, on its second line, now leads to alone.php.
        QCOMPARE(relative(index, index.slugUsersOf(alone)),
                 QStringList{"templates/index.html (1) line 2"});
        QCOMPARE(index.slugUsersOf(hero).size(), 0);
        // The footer part loses its user because the rewritten hero.php no longer includes it.
        QCOMPARE(index.slugUsersOf(theme.pathOf(QStringLiteral("parts/footer.html"))).size(), 0);
    }

    // A path that a text file writes and that leads to nothing is named but missing, when it
    // looks like a path of the theme; prose, other hosts, template code and examples are not.
    void pathsThatLeadNowhereAreFound_data()
    {
        // Each row writes text into a holder file and lists the missing paths expected, as
        // "holder:line written".
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("missing");

        // The leading newline puts the path on the second line. The PHP echo in front is skipped,
        // and the rest is checked against the theme.
        QTest::addRow("after template code")
            << "patterns/p.php"
            << QByteArray("\n<img src=\"<?php echo esc_url( $u ); ?>/assets/images/gone.webp\">")
            << QStringList{"patterns/p.php:2 /assets/images/gone.webp"};
        QTest::addRow("there") << "patterns/p.php"
                               << QByteArray("$a = $u . '/assets/images/x.webp';") << QStringList{};
        // The file: scheme is dropped, and the reported text keeps the ./ as written.
        QTest::addRow("relative, with a scheme")
            << "theme.json" << QByteArray("{ \"src\": \"file:./assets/fonts/gone.woff2\" }")
            << QStringList{"theme.json:1 ./assets/fonts/gone.woff2"};
        // The font with a comma and brackets exists, so the quoted name leads somewhere and
        // nothing is reported.
        QTest::addRow("a string's path with a comma and brackets")
            << "theme.json" << QByteArray("{ \"src\": \"file:./assets/fonts/In,ter[w].woff2\" }")
            << QStringList{};
        QTest::addRow("prose") << "README.md"
                               << QByteArray("Pictures are in assets/images/gone.webp.")
                               << QStringList{};
        // The same path inside a fenced example block is not taken as one the theme needs.
        QTest::addRow("example") << "README.md"
                                 << QByteArray("```\n$a = '/assets/images/gone.webp';\n```\n")
                                 << QStringList{};
        QTest::addRow("another host")
            << "functions.php" << QByteArray("$a = 'https://cdn.example/assets/images/gone.webp';")
            << QStringList{};
        // Paths built by joining a variable or filled by a template tag are not complete names, so
        // they are not reported.
        QTest::addRow("template code")
            << "functions.php"
            << QByteArray("$a = '/assets/images/' . $n; $b = \"assets/images/{{ .n }}.webp\";")
            << QStringList{};
        // Neither text/ nor dist/ is a folder of the theme. dist-not/ only shares the start of the
        // name.
        QTest::addRow("not the theme's folders")
            << "functions.php" << QByteArray("$t = 'text/html'; $d = 'dist/app.js';")
            << QStringList{};
        // ./menu leads to js/menu.js by its stem; ./gone leads to nothing and is reported on the
        // second line.
        QTest::addRow("module by its stem")
            << "js/app.js" << QByteArray("import m from './menu';\nimport g from './gone';")
            << QStringList{"js/app.js:2 ./gone"};
        // './vars.scss' finds the partial _vars.scss, so the missing underscore does not make it
        // missing.
        QTest::addRow("Sass partial")
            << "src/scss/main.scss" << QByteArray("@import './vars.scss';") << QStringList{};
        // A path into node_modules is not reported even though no such folder exists.
        QTest::addRow("installed packages")
            << "js/app.js" << QByteArray("require('../node_modules/x/y.js');") << QStringList{};
    }

    void pathsThatLeadNowhereAreFound()
    {
        QFETCH(QString, holder);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, missing);
        TestTheme theme;
        // These files are what the rows' paths can lead to; everything else named in a row is
        // missing.
        theme.addPicture(QStringLiteral("assets/images/x.webp"), QSize(2, 2), "WEBP");
        theme.addFile(QStringLiteral("assets/fonts/a.woff2"), "wOF2");
        theme.addFile(QStringLiteral("assets/fonts/In,ter[w].woff2"), "wOF2");
        theme.addFile(QStringLiteral("js/menu.js"), "1;\n");
        theme.addFile(QStringLiteral("src/scss/_vars.scss"), "$a: 1;\n");
        theme.addFile(QStringLiteral("dist-not/app.js"), "1;\n");
        // The row's text is added last, so the holder may sit in any folder, including one created
        // only for it.
        theme.addFile(holder, text);
        const ReferenceIndex index = ReferenceIndex::build(theme.path());
        QStringList found;
        // written is kept as bytes and decoded as UTF-8 only to build the comparison string.
        for (const MissingPaths::Missing& path : MissingPaths(index).run())
            found.append(QStringLiteral("%1:%2 %3")
                             .arg(QDir(theme.path()).relativeFilePath(path.holder))
                             .arg(path.line)
                             .arg(QString::fromUtf8(path.written)));
        QCOMPARE(found, missing);
    }

    // A folder rename updates the paths that text files write into it, in the files the user
    // leaves ticked: by default those whose every mention is a whole value.
    void aRenameUpdatesTheWrittenPathsOfTickedFiles()
    {
        TestTheme theme;
        theme.addPicture(QStringLiteral("assets/images/x.webp"), QSize(2, 2), "WEBP");
        theme.addPicture(QStringLiteral("assets/images-old/z.webp"), QSize(2, 2), "WEBP");
        // The sheet's url() is a reference, not a written path, and the rename plan leaves it as
        // it is.
        const QByteArray sheet = "a { background: url(../images/x.webp) }\n";
        theme.addFile(QStringLiteral("assets/css/style.css"), sheet);
        // Both mentions in the banner are whole values, on its first and second lines, giving 2/2
        // and a default tick. The escaped y%2Dz name needs no file to exist.
        const QString banner = theme.addFile(
            QStringLiteral("patterns/banner.php"),
            "<img src=\"<?php echo esc_url( get_template_directory_uri() ); ?>/assets/images/"
            "x.webp\">\n<?php $u = get_template_directory_uri() . '/assets/images/y%2Dz.webp';\n");
        // One whole value and one prose mention give 1/2, so the file is listed but not ticked.
        const QByteArray mixed = "<?php $a = '/assets/images/x.webp';\n// in assets/images now\n";
        const QString mixedPath = theme.addFile(QStringLiteral("patterns/mixed.php"), mixed);
        const QByteArray readme = "Pictures live in assets/images/x.webp.\n";
        theme.addFile(QStringLiteral("README.md"), readme);
        // Paths into images-old, to another host, and under vendor/ do not lead into
        // assets/images, so this file is not listed.
        const QByteArray others = "<?php $a = '/assets/images-old/z.webp';\n"
                                  "$b = 'https://cdn.example/assets/images/x.webp';\n"
                                  "$c = '/vendor/assets/images/x.webp';\n";
        const QString othersPath = theme.addFile(QStringLiteral("functions.php"), others);
        // Lies inside the folder being renamed and writes a path back into it, so it must be
        // rewritten at its new place.
        const QString inside =
            theme.addFile(QStringLiteral("assets/images/notes.txt"), "'../images/x.webp'\n");
        const ReferenceIndex index = ReferenceIndex::build(theme.path());
        const QString folder = theme.pathOf(QStringLiteral("assets/images"));

        // Plans renaming the folder to img. The plan is made before any change on disk.
        const PathMentionUpdate update =
            PathMentionUpdate::plan(index, folder, QStringLiteral("img"));
        QStringList listed;
        QStringList ticked;
        for (const PathMentionUpdate::File& file : update.files()) {
            listed.append(QStringLiteral("%1 %2/%3 lines %4")
                              .arg(QDir(theme.path()).relativeFilePath(file.path))
                              .arg(file.wholeCount)
                              .arg(file.count)
                              .arg(QString::number(file.lines.first())));
            // From the rows: files whose every mention is whole (2/2, 1/1) are ticked, while 1/2
            // and 0/1 are not.
            if (file.tickedByDefault())
                ticked.append(file.path);
        }
        // README is listed 0/1 even though it is never ticked; the list shows every file that
        // mentions the folder.
        QCOMPARE(listed, (QStringList{
                             "README.md 0/1 lines 1", "assets/images/notes.txt 1/1 lines 1",
                             "patterns/banner.php 2/2 lines 1", "patterns/mixed.php 1/2 lines 1"}));

        FileHistory history;
        HistoryTrouble trouble;
        const VersionedSave saves(history, trouble);
        const QString renamed = theme.pathOf(QStringLiteral("assets/img"));
        // The folder is renamed on disk before apply, which is given the new path to write into.
        QVERIFY(QDir().rename(folder, renamed));
        // An empty list means every ticked file was written.
        QCOMPARE(update.apply(renamed, ticked, saves), QStringList{});
        QCOMPARE(fileContents(banner),
                 QByteArray("<img src=\"<?php echo esc_url( get_template_directory_uri() ); "
                            "?>/assets/img/x.webp\">\n<?php $u = get_template_directory_uri() . "
                            "'/assets/img/y%2Dz.webp';\n"));
        // Read at the renamed path, since the file moved with its folder.
        QCOMPARE(fileContents(theme.pathOf(QStringLiteral("assets/img/notes.txt"))),
                 QByteArray("'../img/x.webp'\n"));
        // Unticked, other folders, other hosts and style sheets are left as they were.
        QCOMPARE(fileContents(mixedPath), mixed);
        QCOMPARE(fileContents(theme.pathOf(QStringLiteral("README.md"))), readme);
        QCOMPARE(fileContents(othersPath), others);
        QCOMPARE(fileContents(theme.pathOf(QStringLiteral("assets/css/style.css"))), sheet);
        // The old place of notes.txt is gone, which confirms the folder itself was moved.
        QVERIFY(!QFile::exists(inside));
    }

    // A Sass partial is used by the sheet that imports it, unused when none does, and its
    // rename rewrites each import the way it was written; the import is no path in text too.
    void sassPartialsAreUsedByTheirImports()
    {
        TestTheme theme;
        // sass:math is a built-in module and no file. The commented-out import is ignored, so
        // _orphan.scss stays unused. @use "components" leads to components/_index.scss.
        const QByteArray main = "@use \"sass:math\";\n"
                                "@import 'base/variables', \"mixins\";\n"
                                "// @import \"orphan\";\n"
                                "@use \"components\";\n"
                                "@import \"base/_variables.scss\";\n";
        const QString mainPath = theme.addFile(QStringLiteral("src/scss/main.scss"), main);
        const QString variables =
            theme.addFile(QStringLiteral("src/scss/base/_variables.scss"), "$brand: #c33;\n");
        const QString mixins =
            theme.addFile(QStringLiteral("src/scss/_mixins.scss"), "@mixin a {}\n");
        const QString index =
            theme.addFile(QStringLiteral("src/scss/components/_index.scss"), "@forward 'card';\n");
        const QString card =
            theme.addFile(QStringLiteral("src/scss/components/_card.scss"), ".card {}\n");
        const QString orphan = theme.addFile(QStringLiteral("src/scss/_orphan.scss"), "a {}\n");
        // The (reference) option before the name does not stop vars from naming vars.less.
        const QString lessMain =
            theme.addFile(QStringLiteral("less/site.less"), "@import (reference) \"vars\";\n");
        const QString vars = theme.addFile(QStringLiteral("less/vars.less"), "@a: 1;\n");
        // The build script compiles main.scss; the expected used list shows this keeps the sheet
        // used.
        theme.addFile(QStringLiteral("package.json"),
                      "{ \"scripts\": { \"css\": \"sass src/scss/main.scss dist/main.css\" } }\n");
        const ReferenceIndex built = ReferenceIndex::build(theme.path());

        // Same shape as relative() but with "2x" for the count and the path made relative to the
        // theme itself.
        const auto holders = [&](const QString& item) {
            QStringList found;
            for (const ReferenceIndex::Use& use : built.usersOf(item))
                found.append(QStringLiteral("%1 %2x line %3")
                                 .arg(QDir(theme.path()).relativeFilePath(use.holder))
                                 .arg(use.count)
                                 .arg(use.firstLine));
            return found;
        };
        QCOMPARE(holders(variables), QStringList{"src/scss/main.scss 2x line 2"});
        QCOMPARE(holders(mixins), QStringList{"src/scss/main.scss 1x line 2"});
        QCOMPARE(holders(index), QStringList{"src/scss/main.scss 1x line 4"});
        // The @forward in the components index uses the card partial, one import deep.
        QCOMPARE(holders(card), QStringList{"src/scss/components/_index.scss 1x line 1"});
        QCOMPARE(holders(vars), QStringList{"less/site.less 1x line 1"});
        const QStringList unused = built.unusedFiles();
        QVERIFY2(unused.contains(orphan), qPrintable(unused.join(' ')));
        for (const QString& used : {variables, mixins, index, card, mainPath, lessMain, vars})
            QVERIFY2(!unused.contains(used), qPrintable(used));

        // The imports are the sheet's references, not paths to tick in the rename sheet as well.
        QVERIFY(PathMentionUpdate::plan(built, variables, QStringLiteral("_colors.scss"))
                    .files()
                    .isEmpty());
        // Counts both imports of the partial in main.scss: one written without underscore or
        // ending, one with both.
        const ReferenceUpdate update =
            ReferenceUpdate::plan(built, variables, QStringLiteral("_colors.scss"));
        QCOMPARE(update.referenceCount(), 2);
        FileHistory history;
        HistoryTrouble trouble;
        const QString renamed = theme.pathOf(QStringLiteral("src/scss/base/_colors.scss"));
        QVERIFY(QDir().rename(variables, renamed));
        QCOMPARE(update.apply(renamed, VersionedSave(history, trouble)), QStringList{});
        // The first replace cannot touch "base/_variables.scss" because of its underscore, so each
        // form is rewritten once, keeping the way it was written.
        QByteArray expected = main;
        expected.replace("base/variables", "base/colors");
        expected.replace("base/_variables.scss", "base/_colors.scss");
        QCOMPARE(fileContents(mainPath), expected);
        // A fresh index after the rename shows one holder for the new name, and the file is no
        // longer unused.
        const ReferenceIndex after = ReferenceIndex::build(theme.path());
        QCOMPARE(after.usersOf(renamed).size(), 1);
        QVERIFY(!after.unusedFiles().contains(renamed));
    }

    // A file that changed since the rename began is left alone and said so.
    void aFileChangedSinceThePlanIsNotWritten()
    {
        TestTheme theme;
        theme.addPicture(QStringLiteral("img/x.png"), QSize(2, 2));
        const QString php = theme.addFile(QStringLiteral("a.php"), "<?php $a = '/img/x.png';\n");
        const ReferenceIndex index = ReferenceIndex::build(theme.path());
        // The plan records a.php as it reads now; any later edit makes the file differ from the
        // plan.
        const PathMentionUpdate update = PathMentionUpdate::plan(
            index, theme.pathOf(QStringLiteral("img/x.png")), QStringLiteral("y.png"));
        QCOMPARE(update.files().size(), 1);
        // Edits a.php after the plan was made, keeping the old path in it.
        theme.addFile(QStringLiteral("a.php"), "<?php $a = '/img/x.png'; // edited\n");
        FileHistory history;
        HistoryTrouble trouble;
        // img/x.png is never renamed on disk; the changed file is refused before anything is
        // written.
        const QStringList failed = update.apply(theme.pathOf(QStringLiteral("img/y.png")), {php},
                                                VersionedSave(history, trouble));
        // The refused file comes back as its relative path followed by the reason.
        QCOMPARE(failed, QStringList{"a.php (it changed since the rename began)"});
        QCOMPARE(fileContents(php), QByteArray("<?php $a = '/img/x.png'; // edited\n"));
    }

    void aSavedFileIsReadAgainForNames()
    {
        Theme site;
        ReferenceIndex index = ReferenceIndex::build(site.theme.path());
        const QString orphan = site.theme.pathOf(QStringLiteral("images/orphan.png"));
        QVERIFY(index.unusedFiles().contains(orphan));
        // The new file is written after the index was built and holds only the bare name
        // orphan.png.
        const QString notes = site.theme.addFile(QStringLiteral("notes.txt"), "See orphan.png.\n");
        // updateFile reads the new file, so the picture gains a namer without the whole index
        // being rebuilt.
        index.updateFile(notes);
        QVERIFY(!index.unusedFiles().contains(orphan));
        QCOMPARE(relative(index, index.namersOfFile(orphan)), QStringList{"notes.txt (1) line 1"});
    }
};

// Runs the tests with a core application only, since nothing here draws widgets.
QTEST_GUILESS_MAIN(TestNamedFiles)
#include "tst_namedFiles.moc"
