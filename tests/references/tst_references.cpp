/*
 * Drives the real main window through MainWindowFixture against themes that TestTheme writes to
 * disk, and checks how the theme's references surface: the bottom bar's "Used by" or "Named in"
 * label, the Check References window, the rename sheet and the replace-picture question. Each test
 * builds a fresh theme (often one of the two nested fixtures), opens it, selects an item by path
 * and then reads widgets or file bytes. The fixture's platform object records messages and
 * questions and hands out queued answers, so no dialog blocks a test. Renames are checked on disk,
 * including the earlier version FileHistory keeps of each rewritten file.
 */
#include "FileHistory.h"
#include "MainMenuBar.h"
#include "MainWindowFixture.h"
#include "ReferencesWindow.h"
#include "RenameSheet.h"
#include "TestTheme.h"
#include "ThemeTree.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

// The theme's references in the real window: where an item is used, Check References, and
// renames that update the files referring to the item.
class TestReferences : public QObject
{
    Q_OBJECT

    // A small theme: a page and a style sheet using one picture, another picture nothing uses.
    struct Site {
        // Owns the theme on disk; page and sheet hold the paths addFile returns, the same form the
        // tree's selectedPath reports, so tests compare them directly.
        TestTheme theme;
        QString page;
        QString sheet;
        Site()
        {
            page = theme.addFile(QStringLiteral("index.html"),
                                 "<html>\n"
                                 "<link href=\"css/style.css\" rel=\"stylesheet\">\n"
                                 "<img src=\"images/a.png\">\n"
                                 "<img src=\"images/gone.png\">\n");
            sheet = theme.addFile(QStringLiteral("css/style.css"),
                                  "body { margin: 0 }\n"
                                  "/* url(../images/old.png) */\n"
                                  "h1 { background: url(../images/a.png) }\n"
                                  "h2 { background: url('/images/a.png?v=2#x') }\n"
                                  "h3 { background: url(\"../images/a.png\") }\n");
            // Both pictures are 4×4; images/unused.png and js/old.js have no referrer, so they
            // fill the Unused group.
            theme.addPicture(QStringLiteral("images/a.png"), QSize(4, 4));
            theme.addPicture(QStringLiteral("images/unused.png"), QSize(4, 4));
            theme.addFile(QStringLiteral("js/old.js"), "var x;\n");
        }
    };

    // A block theme's PHP pattern writes paths of its pictures after template code, its README
    // names one in prose, and a template part writes one that leads nowhere.
    struct BlockTheme {
        TestTheme theme;
        QString pattern;
        QString readme;
        QString part;
        BlockTheme()
        {
            theme.addFile(QStringLiteral("theme.json"), "{\"version\": 3}\n");
            theme.addFile(QStringLiteral("templates/index.html"),
                          "<!-- wp:pattern {\"slug\":\"t/hero\"} /-->\n");
            // The picture's path is written twice after get_template_directory_uri, once inside an
            // attribute and once in a PHP concatenation, so the pattern is offered as
            // "patterns/hero.php (2)".
            pattern = theme.addFile(
                QStringLiteral("patterns/hero.php"),
                "<?php\n/**\n * Title: Hero\n * Slug: t/hero\n */\n?>\n"
                "<img src=\"<?php echo esc_url( get_template_directory_uri() ); "
                "?>/assets/images/hero.webp\" alt=\"\"/>\n"
                "<?php echo get_template_directory_uri() . '/assets/images/hero.webp'; ?>\n");
            // The path appears in prose, so the README is offered in the rename list but not
            // ticked.
            readme = theme.addFile(QStringLiteral("README.md"),
                                   "The hero picture is assets/images/hero.webp, taken by us.\n");
            part = theme.addFile(QStringLiteral("parts/footer.php"),
                                 "<?php\n$logo = '/assets/images/gone.webp';\n");
            theme.addPicture(QStringLiteral("assets/images/hero.webp"), QSize(4, 4));
        }
    };

    // The bar label; its accessibleName carries the full text the tests compare, whatever the
    // label shows on screen.
    static QLabel* usedBy(MainWindowFixture& ui) { return ui.usedByLabel(); }

    // Selects the item at the path (relative to the theme), expanding folders on the way.
    static void selectItem(MainWindowFixture& ui, const TestTheme& theme, const QString& item)
    {
        // pathOf turns the relative path into the theme path that the tree's selectPath expects.
        ui.tree()->selectPath(theme.pathOf(item));
    }

private Q_SLOTS:
    // Runs once before any test so QStandardPaths points at its test locations rather than the
    // user's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void usedBy_namesTheFilesAndLeadsToTheFirstReference()
    {
        Site site;
        MainWindowFixture ui;
        ui.openTheme(site.theme.path());
        selectItem(ui, site.theme, QStringLiteral("images/a.png"));
        // QTRY because the answer may come after the selection; 3 references come from the sheet
        // and 1 from the page.
        QTRY_COMPARE(usedBy(ui)->accessibleName(),
                     QStringLiteral("Used by css/style.css (3), index.html (1)"));
        QVERIFY(usedBy(ui)->isVisible());

        // A click on the first name, as the user sees it.
        const QFontMetrics metrics(usedBy(ui)->font());
        // x is the label's left edge plus the width of "Used by css/", which falls inside the
        // first file name; y is the label's middle.
        const QPoint onName(usedBy(ui)->contentsRect().left() +
                                metrics.horizontalAdvance(QStringLiteral("Used by css/")),
                            usedBy(ui)->height() / 2);
        QTest::mouseClick(usedBy(ui), Qt::LeftButton, {}, onName);
        QTRY_COMPARE(ui.tree()->selectedPath(), site.sheet);
        QCOMPARE(ui.window->currentTextFile(), site.sheet);
        QCOMPARE(ui.caretLine(), 3);

        selectItem(ui, site.theme, QStringLiteral("images/unused.png"));
        QCOMPARE(usedBy(ui)->accessibleName(), QStringLiteral("Not used by any file of the theme"));
        // A folder counts references to anything inside it: index.html now counts a.png and
        // gone.png, hence 2, while the sheet stays at 3.
        selectItem(ui, site.theme, QStringLiteral("images"));
        QCOMPARE(usedBy(ui)->accessibleName(),
                 QStringLiteral("Used by css/style.css (3), index.html (2)"));

        // A saved edit counts at once.
        ui.select(ui.row(QStringLiteral("index.html")));
        QCOMPARE(usedBy(ui)->accessibleName(), QStringLiteral("Not used by any file of the theme"));
        // QCOMPARE rather than QTRY below means the new count must already be there when the
        // selection changes.
        ui.typeInto(QStringLiteral("index.html"),
                    QStringLiteral("<img src=\"images/unused.png\">"));
        selectItem(ui, site.theme, QStringLiteral("images/unused.png"));
        QCOMPARE(usedBy(ui)->accessibleName(), QStringLiteral("Used by index.html (1)"));
    }

    void namedInWords_bottomBarSaysWhereAndTheRenameSheetListsIt()
    {
        TestTheme theme;
        // Only the header comment; the sheet refers to nothing.
        theme.addFile(QStringLiteral("style.css"), "/*\nTheme Name: Test\n*/\n");
        theme.addPicture(QStringLiteral("screenshot.png"), QSize(2, 2));
        // The stylesheet path is written as a string after the template directory call, so the bar
        // says "Named in" rather than "Used by".
        const QString functions = theme.addFile(
            QStringLiteral("functions.php"),
            "<?php\nwp_enqueue_style( 'ie', get_template_directory_uri() . '/css/ie.css' );\n");
        theme.addFile(QStringLiteral("css/ie.css"), "a{}\n");
        theme.addFile(QStringLiteral("LICENSE"), "MIT\n");
        theme.addFile(QStringLiteral("Makefile"), "all:\n");
        theme.addFile(QStringLiteral("README.md"), "See ./LICENSE and ./Makefile.\n");
        theme.addFile(QStringLiteral("NOTES"), "[MIT](/LICENSE)\n");
        MainWindowFixture ui;
        ui.openTheme(theme.path());

        selectItem(ui, theme, QStringLiteral("css/ie.css"));
        QTRY_COMPARE(usedBy(ui)->accessibleName(), QStringLiteral("Named in functions.php (1)"));
        const QFontMetrics metrics(usedBy(ui)->font());
        const QPoint onName(usedBy(ui)->contentsRect().left() +
                                metrics.horizontalAdvance(QStringLiteral("Named in func")),
                            usedBy(ui)->height() / 2);
        QTest::mouseClick(usedBy(ui), Qt::LeftButton, {}, onName);
        QTRY_COMPARE(ui.tree()->selectedPath(), functions);
        QCOMPARE(ui.caretLine(), 2);

        selectItem(ui, theme, QStringLiteral("screenshot.png"));
        // The screenshot gets a fixed answer instead of a count.
        QCOMPARE(usedBy(ui)->accessibleName(), QStringLiteral("Loaded by WordPress by its name"));

        // A name the index does not hold is looked for away from the window: the bar waits on
        // it, and a later selection's answer is the only one shown.
        selectItem(ui, theme, QStringLiteral("LICENSE"));
        QCOMPARE(usedBy(ui)->accessibleName(), QStringLiteral("…"));
        selectItem(ui, theme, QStringLiteral("Makefile"));
        QCOMPARE(usedBy(ui)->accessibleName(), QStringLiteral("…"));
        // Makefile was selected after LICENSE, so this answer is Makefile's: only README.md names
        // ./Makefile, while LICENSE's pending answer is dropped.
        QTRY_COMPARE(usedBy(ui)->accessibleName(), QStringLiteral("Named in README.md (1)"));
        selectItem(ui, theme, QStringLiteral("LICENSE"));
        // LICENSE is named by README.md as ./LICENSE and by NOTES as /LICENSE, one each.
        QTRY_COMPARE(usedBy(ui)->accessibleName(),
                     QStringLiteral("Named in NOTES (1), README.md (1)"));

        // Renaming the folder offers to update the path the PHP writes, ticked, before OK; the
        // PHP is no longer said to keep the old name.
        selectItem(ui, theme, QStringLiteral("css"));
        RenameSheet* sheet = ui.openRenameSheet();
        // openRenameSheet acts on the selected folder, css.
        QVERIFY(sheet && sheet->pathFileList);
        QCOMPARE(sheet->pathFileList->topLevelItemCount(), 1);
        QCOMPARE(sheet->pathFileList->topLevelItem(0)->text(0),
                 QStringLiteral("functions.php (1)"));
        QCOMPARE(sheet->pathFileList->topLevelItem(0)->checkState(0), Qt::Checked);
        // functions.php is already offered in the list, so no "also named" label is created.
        QVERIFY(!sheet->namedElsewhereLabel);
        QVERIFY(sheet->pathFileList->isVisible());
        // The list must sit above the OK button and the button inside the sheet, so nothing is cut
        // off.
        QVERIFY(sheet->pathFileList->geometry().bottom() < sheet->okButton->y());
        QVERIFY(sheet->okButton->geometry().bottom() < sheet->height());
        QTest::mouseClick(sheet->cancelButton, Qt::LeftButton);
        // QTRY because the sheet may close after the click returns.
        QTRY_VERIFY(!ui.window->findChild<RenameSheet*>());
    }

    void checkReferences_listsBrokenAndUnusedAndLeadsToTheLine()
    {
        Site site;
        MainWindowFixture ui;
        ui.openTheme(site.theme.path());
        // The command is enabled once a theme is open.
        QVERIFY(ui.toolbarEnabled(QStringLiteral("CheckReferences")));
        ui.clickToolbar(QStringLiteral("CheckReferences"));
        auto* window = ui.window->findChild<ReferencesWindow*>();
        QVERIFY(window);
        QVERIFY(window->isVisible());

        // One string per child of a group, its first three columns joined by '|'; unused rows have
        // no line or reference, so they read "path||".
        auto rows = [](QTreeWidgetItem* group) {
            QStringList texts;
            for (int i = 0; i < group->childCount(); ++i) {
                QStringList columns;
                for (int c = 0; c < 3; ++c)
                    columns.append(group->child(i)->text(c));
                texts.append(columns.join(QLatin1Char('|')));
            }
            return texts;
        };
        QCOMPARE(window->brokenGroup()->text(0), QStringLiteral("Broken References (1)"));
        QCOMPARE(rows(window->brokenGroup()), QStringList{"index.html|4|images/gone.png"});
        QCOMPARE(rows(window->unusedGroup()), (QStringList{"images/unused.png||", "js/old.js||"}));

        // Making a row current selects its file in the tree, opens it and puts the caret on the
        // row's line.
        window->referenceList->setCurrentItem(window->brokenGroup()->child(0));
        QCOMPARE(ui.tree()->selectedPath(), site.page);
        QCOMPARE(ui.window->currentTextFile(), site.page);
        QCOMPARE(ui.caretLine(), 4);
        // Child 1 of the Unused group is js/old.js; a file without a line still gets selected.
        window->referenceList->setCurrentItem(window->unusedGroup()->child(1));
        QCOMPARE(ui.tree()->selectedPath(), site.theme.pathOf(QStringLiteral("js/old.js")));

        // The menu command lists afresh what the theme holds now.
        site.theme.addPicture(QStringLiteral("images/gone.png"), QSize(2, 2));
        // The menu action reuses the open window: there is still one, and the pointer held from
        // before shows the new count, 0, since gone.png now exists.
        ui.menus()->checkReferences->trigger();
        QCOMPARE(ui.window->findChildren<ReferencesWindow*>().size(), 1);
        QCOMPARE(window->brokenGroup()->text(0), QStringLiteral("Broken References (0)"));
    }

    void checkReferences_listsPathsThatLeadNowhere()
    {
        BlockTheme site;
        MainWindowFixture ui;
        ui.openTheme(site.theme.path());
        ui.clickToolbar(QStringLiteral("CheckReferences"));
        auto* window = ui.window->findChild<ReferencesWindow*>();
        QVERIFY(window);
        // Only the part's path leads nowhere; the pattern's paths resolve to hero.webp.
        QCOMPARE(window->missingGroup()->text(0), QStringLiteral("Named but Missing (1)"));
        QTreeWidgetItem* row = window->missingGroup()->child(0);
        QCOMPARE(QStringList({row->text(0), row->text(1), row->text(2)}),
                 QStringList({"parts/footer.php", "2", "/assets/images/gone.webp"}));
        window->referenceList->setCurrentItem(row);
        QCOMPARE(ui.window->currentTextFile(), site.part);
        QCOMPARE(ui.caretLine(), 2);
    }

    void checkReferences_opensInsideTheScreenWideEnoughForItsPaths()
    {
        TestTheme theme;
        // Long on purpose, with nothing at that path, so it is a broken reference whose text must
        // fit the third column.
        const QString longPath = QStringLiteral("img/backgrounds/winter/hero-image-large.webp");
        theme.addFile(QStringLiteral("index.html"), "<img src=\"" + longPath.toUtf8() + "\">\n");
        theme.addPicture(QStringLiteral("img/backgrounds/winter/snowy-mountain-panorama.png"),
                         QSize(2, 2));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.clickToolbar(QStringLiteral("CheckReferences"));
        auto* window = ui.window->findChild<ReferencesWindow*>();
        QVERIFY(window && window->isVisible());
        // The whole frame, title bar included, must lie within the screen's available area.
        QVERIFY(window->screen()->availableGeometry().contains(window->frameGeometry()));
        // The unused file's path and the broken reference are shown whole.
        const QTreeWidgetItem* unused = window->unusedGroup()->child(0);
        const QTreeWidgetItem* broken = window->brokenGroup()->child(0);
        QVERIFY(unused && broken);
        QTreeWidget* list = window->referenceList;
        const QFontMetrics metrics(list->font());
        // The unused row's full width and the reference column must each be at least as wide as
        // their text in the list's font.
        QVERIFY(list->visualItemRect(unused).width() >= metrics.horizontalAdvance(unused->text(0)));
        QVERIFY(list->header()->sectionSize(2) >= metrics.horizontalAdvance(broken->text(2)));
    }

    void rename_saysWhichFilesKeepTheOldNameInWords()
    {
        BlockTheme site;
        // Names the picture only by its file name, not as a path, so it is reported in words but
        // not offered for updating.
        site.theme.addFile(QStringLiteral("CHANGELOG.md"), "Added hero.webp to the hero.\n");
        MainWindowFixture ui;
        ui.openTheme(site.theme.path());
        selectItem(ui, site.theme, QStringLiteral("assets/images/hero.webp"));
        RenameSheet* sheet = ui.openRenameSheet();
        QVERIFY(sheet && sheet->pathFileList && sheet->namedElsewhereLabel);
        // Both write the full path: the pattern twice and the README once.
        QCOMPARE(sheet->pathFileList->topLevelItemCount(), 2); // the pattern and the README
        QCOMPARE(sheet->namedElsewhereLabel->text(),
                 QStringLiteral("Also named in CHANGELOG.md: not changed"));
        // The label sits above the list.
        QVERIFY(sheet->namedElsewhereLabel->geometry().bottom() < sheet->pathFileList->y());
        QVERIFY(sheet->okButton->geometry().bottom() < sheet->height());
        QTest::mouseClick(sheet->cancelButton, Qt::LeftButton);
    }

    void rename_updatesThePathsWrittenInTheTickedFiles_data()
    {
        // Whether the pattern, ticked when offered, is unticked before OK.
        QTest::addColumn<bool>("untickPattern");
        // Whether the README, unticked when offered, is ticked before OK.
        QTest::addColumn<bool>("tickReadme");
        QTest::addRow("as offered") << false << false;
        QTest::addRow("pattern unticked, README ticked") << true << true;
    }

    void rename_updatesThePathsWrittenInTheTickedFiles()
    {
        QFETCH(bool, untickPattern);
        QFETCH(bool, tickReadme);
        BlockTheme site;
        // The original bytes, used both to build the expected results and to check the saved
        // version.
        const QByteArray patternBefore = fileContents(site.pattern);
        const QByteArray readmeBefore = fileContents(site.readme);
        const QByteArray partBefore = fileContents(site.part);
        MainWindowFixture ui;
        ui.openTheme(site.theme.path());
        // Renames the folder, so every path under it is affected, including the part's missing
        // picture.
        selectItem(ui, site.theme, QStringLiteral("assets/images"));
        RenameSheet* sheet = ui.openRenameSheet();
        QVERIFY(sheet && sheet->pathFileList);
        QVERIFY(sheet->pathFileList->isVisible());
        QVERIFY(sheet->pathFileList->geometry().bottom() < sheet->okButton->y());
        // Each file with its count; only the one whose mentions are all whole paths is ticked.
        QStringList offered;
        for (int i = 0; i < sheet->pathFileList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* file = sheet->pathFileList->topLevelItem(i);
            offered.append(file->text(0) +
                           (file->checkState(0) == Qt::Checked ? QStringLiteral(" ticked") : ""));
        }
        // README first and unticked, then the part and the pattern, ticked; the index-based
        // ticking below depends on this order.
        QCOMPARE(offered, QStringList({"README.md (1)", "parts/footer.php (1) ticked",
                                       "patterns/hero.php (2) ticked"}));
        // The README is offered, so it is not also said to keep the old name.
        QVERIFY(!sheet->namedElsewhereLabel ||
                !sheet->namedElsewhereLabel->text().contains(QStringLiteral("README")));
        // Item 0 is the README and item 2 the pattern, as the list compared above shows.
        if (tickReadme)
            sheet->pathFileList->topLevelItem(0)->setCheckState(0, Qt::Checked);
        if (untickPattern)
            sheet->pathFileList->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
        sheet->nameField->setText(QStringLiteral("img"));
        QTest::mouseClick(sheet->okButton, Qt::LeftButton);
        QTRY_VERIFY(!ui.window->findChild<RenameSheet*>());
        // An empty message list means the rename raised no warning.
        QCOMPARE(ui.platform.messages, QStringList());

        QVERIFY(QFileInfo::exists(site.theme.pathOf(QStringLiteral("assets/img/hero.webp"))));
        // Every "assets/images/" in a file becomes "assets/img/" when it is ticked; an unticked
        // file must keep its original bytes.
        QByteArray patternAfter = patternBefore;
        patternAfter.replace("assets/images/", "assets/img/");
        QCOMPARE(fileContents(site.pattern), untickPattern ? patternBefore : patternAfter);
        QByteArray readmeAfter = readmeBefore;
        readmeAfter.replace("assets/images/", "assets/img/");
        QCOMPARE(fileContents(site.readme), tickReadme ? readmeAfter : readmeBefore);
        // A path into the folder follows it, even one that led to nothing.
        QByteArray partAfter = partBefore;
        partAfter.replace("assets/images/", "assets/img/");
        // The part stays ticked in both rows, so it always changes.
        QCOMPARE(fileContents(site.part), partAfter);
        if (!untickPattern) {
            // The rewritten pattern keeps exactly one earlier version, holding the bytes from
            // before the rename.
            const QList<FileVersion> versions = FileHistory().versions(site.pattern);
            QCOMPARE(versions.size(), 1);
            QCOMPARE(FileHistory().read(site.pattern, versions.first().id), patternBefore);
        }
    }

    void rename_updatesReferencesUnlessDeclined_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("update");
        QTest::addColumn<QString>("counted");
        QTest::addColumn<QByteArray>("pageAfter");
        QTest::addColumn<QByteArray>("sheetAfter");
        // The text the bar shows for the renamed item once the index has caught up.
        QTest::addColumn<QString>("usedAfter"); // by the renamed item

        // Two temporary sites serve only to read the bytes a fresh Site writes.
        const QByteArray page = fileContents(Site().page);
        const QByteArray sheet = fileContents(Site().sheet);
        // text is a copy, so replace edits it and returns it, leaving page and sheet unchanged for
        // the next rows.
        auto changed = [](QByteArray text, const char* from, const char* to) {
            return text.replace(from, to);
        };
        // 4 = 3 in the sheet + 1 in the page; afterwards the same files refer to b.png, so the
        // count stays the same.
        QTest::addRow("picture") << "images/a.png"
                                 << "b.png" << true << "4 references in 2 files"
                                 << changed(page, "images/a.png", "images/b.png")
                                 << changed(sheet, "images/a.png", "images/b.png")
                                 << "Used by css/style.css (3), index.html (1)";
        // 5 = 3 in the sheet + 2 in the page (a.png and gone.png). Matching on the quote limits
        // the page change to the src values starting with images/; the sheet's "../images/" and
        // "/images/" forms both contain "images/a.png".
        QTest::addRow("folder") << "images"
                                << "pics" << true << "5 references in 2 files"
                                << changed(page, "\"images/", "\"pics/")
                                << changed(sheet, "images/a.png", "pics/a.png")
                                << "Used by css/style.css (3), index.html (2)";
        // The only reference is the page's link; the sheet moves with the folder, but its bytes
        // stay as they were.
        QTest::addRow("folder of the style sheet")
            << "css"
            << "styles" << true << "1 reference in 1 file"
            << changed(page, "css/style.css", "styles/style.css") << sheet
            << "Used by index.html (1)";
        // The count is still shown, but with the box unticked no file changes, and nothing refers
        // to b.png.
        QTest::addRow("declined") << "images/a.png"
                                  << "b.png" << false << "4 references in 2 files" << page << sheet
                                  << "Not used by any file of the theme";
    }

    void rename_updatesReferencesUnlessDeclined()
    {
        QFETCH(QString, item);
        QFETCH(QString, newName);
        QFETCH(bool, update);
        QFETCH(QString, counted);
        QFETCH(QByteArray, pageAfter);
        QFETCH(QByteArray, sheetAfter);
        QFETCH(QString, usedAfter);
        Site site;
        const QByteArray sheetBefore = fileContents(site.sheet);
        MainWindowFixture ui;
        ui.openTheme(site.theme.path());
        selectItem(ui, site.theme, item);
        // Waits for the bar's answer so the sheet opens once the references are known.
        QTRY_VERIFY(!usedBy(ui)->accessibleName().isEmpty());

        RenameSheet* sheet = ui.openRenameSheet();
        QVERIFY(sheet);
        // Both widgets exist because each row's item has references.
        QVERIFY(sheet->referencesLabel && sheet->updateReferencesBox);
        QCOMPARE(sheet->referencesLabel->text(), counted);
        QVERIFY(sheet->updateReferencesBox->isChecked());
        // The box starts ticked, so one click unticks it.
        if (!update)
            QTest::mouseClick(sheet->updateReferencesBox, Qt::LeftButton);
        sheet->nameField->setText(newName);
        QTest::mouseClick(sheet->okButton, Qt::LeftButton);
        QTRY_VERIFY(!ui.window->findChild<RenameSheet*>());
        QCOMPARE(ui.platform.messages, QStringList());

        // The item's parent directory joined with the new name, e.g. ".../images" + "/b.png".
        const QString renamedItem =
            QFileInfo(site.theme.pathOf(item)).path() + QLatin1Char('/') + newName;
        QVERIFY(QFileInfo::exists(renamedItem));
        // When the renamed folder held the sheet (the css row), the sheet now lives at the new
        // folder plus "/style.css".
        const QString sheetNow = site.sheet.startsWith(site.theme.pathOf(item) + QLatin1Char('/'))
                                     ? renamedItem + QStringLiteral("/style.css")
                                     : site.sheet;
        QCOMPARE(fileContents(site.page), pageAfter);
        QCOMPARE(fileContents(sheetNow), sheetAfter);
        // An updated file keeps what it held as an earlier version.
        if (sheetAfter != sheetBefore) {
            const QList<FileVersion> versions = FileHistory().versions(sheetNow);
            QCOMPARE(versions.size(), 1);
            QCOMPARE(FileHistory().read(sheetNow, versions.first().id), sheetBefore);
        }
        // The index follows the new names.
        QTRY_COMPARE(usedBy(ui)->accessibleName(), usedAfter);
    }

    void rename_savesPendingEditsBeforeUpdating()
    {
        Site site;
        MainWindowFixture ui;
        ui.openTheme(site.theme.path());
        ui.expand(ui.row(QStringLiteral("css")));
        // Leaves an unsaved edit in style.css, which is then the item being renamed.
        ui.typeInto(QStringLiteral("style.css"), QStringLiteral("h4 { color: red }"));
        QVERIFY(ui.window->textEdited());

        RenameSheet* sheet = ui.openRenameSheet();
        QVERIFY(sheet && sheet->updateReferencesBox);
        // The only reference to the sheet is the page's link.
        QCOMPARE(sheet->referencesLabel->text(), QStringLiteral("1 reference in 1 file"));
        sheet->nameField->setText(QStringLiteral("main.css"));
        QTest::mouseClick(sheet->okButton, Qt::LeftButton);
        QTRY_VERIFY(!ui.window->findChild<RenameSheet*>());

        const QString renamed = site.theme.pathOf(QStringLiteral("css/main.css"));
        // The edit reached the disk under the new name, so it was saved before the rename.
        QVERIFY(fileContents(renamed).endsWith("h4 { color: red }"));
        QVERIFY(fileContents(site.page).contains("<link href=\"css/main.css\""));
        // The editor follows the file to its new name and has nothing left unsaved.
        QCOMPARE(ui.window->currentTextFile(), renamed);
        QVERIFY(!ui.window->textEdited());
    }

    void rename_readsTheThemeAsItIsNow()
    {
        Site site;
        MainWindowFixture ui;
        ui.openTheme(site.theme.path());
        selectItem(ui, site.theme, QStringLiteral("images/a.png"));
        QTRY_COMPARE(usedBy(ui)->accessibleName(),
                     QStringLiteral("Used by css/style.css (3), index.html (1)"));
        // Another program writes pages while the theme is open, and while the sheet is.
        const QByteArray using_("<img src=\"images/a.png\">\n");
        // Written after the theme was opened; the sheet's count must include it.
        const QString before = site.theme.addFile(QStringLiteral("about.html"), using_);
        RenameSheet* sheet = ui.openRenameSheet();
        QVERIFY(sheet && sheet->referencesLabel);
        // 5 references in 3 files = the 4 in 2 files plus about.html's one.
        QCOMPARE(sheet->referencesLabel->text(), QStringLiteral("5 references in 3 files"));
        const QString during = site.theme.addFile(QStringLiteral("contact.html"), using_);
        sheet->nameField->setText(QStringLiteral("b.png"));
        QTest::mouseClick(sheet->okButton, Qt::LeftButton);
        QTRY_VERIFY(!ui.window->findChild<RenameSheet*>());
        QCOMPARE(ui.platform.messages, QStringList());
        const QByteArray updated("<img src=\"images/b.png\">\n");
        QCOMPARE(fileContents(before), updated);
        // contact.html was written after the sheet opened and is still updated, so files are read
        // again when OK is pressed.
        QCOMPARE(fileContents(during), updated);
    }

    void rename_leavesFilesOutsideTheThemeAsTheyAre()
    {
        Site site;
        TestTheme elsewhere;
        const QByteArray shared("<img src=\"images/a.png\">\n");
        const QString header = elsewhere.addFile(QStringLiteral("header.html"), shared);
        const QString headerLink = site.theme.pathOf(QStringLiteral("header.html"));
        const QString pageLink = site.theme.pathOf(QStringLiteral("home.html"));
        // header.html in the theme is a link to a file outside it; home.html is a link to the
        // theme's own index.html.
        QVERIFY(QFile::link(header, headerLink));
        QVERIFY(QFile::link(site.page, pageLink));
        const QByteArray pageBefore = fileContents(site.page);
        MainWindowFixture ui;
        ui.openTheme(site.theme.path());
        selectItem(ui, site.theme, QStringLiteral("images/a.png"));
        QTRY_VERIFY(!usedBy(ui)->accessibleName().isEmpty());

        RenameSheet* sheet = ui.openRenameSheet();
        QVERIFY(sheet && sheet->referencesLabel);
        // Neither link adds to the count: it matches a theme without them.
        QCOMPARE(sheet->referencesLabel->text(), QStringLiteral("4 references in 2 files"));
        sheet->nameField->setText(QStringLiteral("b.png"));
        QTest::mouseClick(sheet->okButton, Qt::LeftButton);
        QTRY_VERIFY(!ui.window->findChild<RenameSheet*>());

        QCOMPARE(ui.platform.messages,
                 QStringList{QStringLiteral("These files refer to \u201Ca.png\u201D but are "
                                            "outside the theme and were left as they are:\n"
                                            "header.html")});
        // The outside file is untouched and the link still points to it.
        QCOMPARE(fileContents(header), shared);
        QCOMPARE(QFileInfo(headerLink).symLinkTarget(), header);
        // The page is updated once, through its own name, and its link stays a link.
        QCOMPARE(fileContents(site.page), QByteArray(pageBefore).replace("a.png", "b.png"));
        // One saved version shows the page was written only once.
        QCOMPARE(FileHistory().versions(site.page).size(), 1);
        QCOMPARE(QFileInfo(pageLink).symLinkTarget(), site.page);
    }

    void rename_escapesNonAsciiNamesInFilesNotInUtf8()
    {
        TestTheme theme;
        // This file holds a byte that is not valid UTF-8; the other writes the same comment in
        // UTF-8.
        const QString latin1 = theme.addFile(QStringLiteral("latin1.css"),
                                             "/* caf\xe9 */\na { background: url(a.png) }\n");
        const QString utf8 = theme.addFile(QStringLiteral("utf8.css"),
                                           "/* caf\xc3\xa9 */\na { background: url(a.png) }\n");
        theme.addPicture(QStringLiteral("a.png"), QSize(2, 2));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("a.png")));
        RenameSheet* sheet = ui.openRenameSheet();
        QVERIFY(sheet && sheet->referencesLabel);
        QCOMPARE(sheet->referencesLabel->text(), QStringLiteral("2 references in 2 files"));
        sheet->nameField->setText(QStringLiteral("\u00e9t\u00e9.png"));
        QTest::mouseClick(sheet->okButton, Qt::LeftButton);
        QTRY_VERIFY(!ui.window->findChild<RenameSheet*>());
        QCOMPARE(ui.platform.messages, QStringList());
        QVERIFY(QFileInfo::exists(theme.pathOf(QStringLiteral("\u00e9t\u00e9.png"))));
        // In the non-UTF-8 file the new name's UTF-8 bytes are written as percent escapes; in the
        // UTF-8 file they are written as they are; the comments stay untouched in both.
        QCOMPARE(fileContents(latin1),
                 QByteArray("/* caf\xe9 */\na { background: url(%C3%A9t%C3%A9.png) }\n"));
        QCOMPARE(fileContents(utf8),
                 QByteArray("/* caf\xc3\xa9 */\na { background: url(\xc3\xa9t\xc3\xa9.png) }\n"));
    }

    // Minified sheets and style attributes write url( straight after a colon or a comma.
    void rename_updatesMinifiedStyleSheetsAndStyleAttributes()
    {
        TestTheme theme;
        const QString sheet = theme.addFile(
            QStringLiteral("css/all.min.css"),
            "@font-face{font-family:\"FA\";font-display:block;src:url(../webfonts/fa.woff2) "
            "format(\"woff2\"),url(../webfonts/fa.woff)}.fa{font-family:FA}"
            ".bg{background:#fff url(../webfonts/x.png)}");
        const QString page = theme.addFile(QStringLiteral("index.html"),
                                           "<link rel=stylesheet href=css/all.min.css>\n"
                                           "<div style=\"background:url(webfonts/x.png)\">\n"
                                           "<i class=fa></i></div>\n");
        theme.addFile(QStringLiteral("webfonts/fa.woff2"), "woff2");
        theme.addFile(QStringLiteral("webfonts/fa.woff"), "woff");
        theme.addPicture(QStringLiteral("webfonts/x.png"), QSize(2, 2));
        const QByteArray sheetBefore = fileContents(sheet);
        const QByteArray pageBefore = fileContents(page);

        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("webfonts")));
        RenameSheet* renameSheet = ui.openRenameSheet();
        QVERIFY(renameSheet && renameSheet->referencesLabel);
        // 4 = the sheet's two font urls and its x.png, plus the page's style attribute; the page's
        // link points into css, not webfonts.
        QCOMPARE(renameSheet->referencesLabel->text(), QStringLiteral("4 references in 2 files"));
        QVERIFY(renameSheet->updateReferencesBox->isChecked());
        renameSheet->nameField->setText(QStringLiteral("fonts"));
        QTest::mouseClick(renameSheet->okButton, Qt::LeftButton);
        QTRY_VERIFY(!ui.window->findChild<RenameSheet*>());
        QCOMPARE(ui.platform.messages, QStringList());

        const QByteArray sheetAfter = fileContents(sheet);
        const QByteArray pageAfter = fileContents(page);
        // On failure the whole file is printed.
        QVERIFY2(!sheetAfter.contains("webfonts/"), sheetAfter.constData());
        QVERIFY2(!pageAfter.contains("webfonts/"), pageAfter.constData());
        // Every "webfonts/" becomes "fonts/", with each url( preceded by a colon, comma or space.
        QCOMPARE(sheetAfter, QByteArray(sheetBefore).replace("webfonts/", "fonts/"));
        QCOMPARE(pageAfter, QByteArray(pageBefore).replace("webfonts/", "fonts/"));
    }

    void replaceImage_sizeQuestionNamesTheUsers()
    {
        Site site;
        TestTheme elsewhere;
        // An 8×8 picture replacing the 4×4 a.png, kept outside the theme.
        const QString bigger = elsewhere.addPicture(QStringLiteral("big.png"), QSize(8, 8));
        MainWindowFixture ui;
        ui.openTheme(site.theme.path());
        selectItem(ui, site.theme, QStringLiteral("images/a.png"));
        // The first queued answer is the file chosen to open; the second answers the question
        // asked about it.
        ui.platform.openAnswers.enqueue(bigger);
        ui.platform.questionAnswers.enqueue(QStringLiteral("Cancel"));
        ui.clickToolbar(QStringLiteral("Replace"));
        // Exactly one question is asked, and it is answered with Cancel.
        QCOMPARE(ui.platform.questions.size(), 1);
        // The explanation ends with the using files, without counts; on failure the full text is
        // printed.
        QVERIFY2(ui.platform.questions.first().explanation.endsWith(
                     QStringLiteral("\nUsed by css/style.css, index.html.")),
                 qPrintable(ui.platform.questions.first().explanation));
    }
};

// QTEST_MAIN provides main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestReferences)
#include "tst_references.moc"
