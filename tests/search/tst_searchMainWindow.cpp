// The theme search as a user meets it in the real main window: the toolbar's Search, the
// "No matches found" message, and results followed into the theme tree.
#include "SearchResultsWindow.h"
#include "SearchWindow.h"

#include "MainWindowFixture.h"
#include "TestTheme.h"
#include "ThemeTree.h"

#include "CodeArea.h"
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

namespace
{

QtMessageHandler qtHandler = nullptr;
void dropRaiseWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message != QLatin1String("This plugin does not support raise()"))
        qtHandler(type, context, message);
}

} // namespace

class TestSearchMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void toolbarSearch_withoutMatches_beepsAndSaysSo();
    void followingResult_selectsItsOwnRowAndShowsItsText();
    void everyResult_isARowOfTheTree_data();
    void everyResult_isARowOfTheTree();
    void selectPath_leavesSelectionWhenPathIsNotAThemeItem_data();
    void selectPath_leavesSelectionWhenPathIsNotAThemeItem();

private:
    // Clicks the toolbar's Search, chooses the mode button, types the text and presses Return.
    SearchWindow* searchFromToolbar(MainWindowFixture& fixture, const QString& text,
                                    const char* modeButton = "RadioButton2");
};

void TestSearchMainWindow::initTestCase()
{
    // Run on its own, the program's preferences and window records stay out of the user's.
    QStandardPaths::setTestModeEnabled(true);
    qtHandler = qInstallMessageHandler(dropRaiseWarnings);
}

void TestSearchMainWindow::cleanup()
{
    if (SearchResultsWindow* results = SearchResultsWindow::existing())
        results->close();
    if (SearchWindow* search = SearchWindow::existing())
        search->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

SearchWindow* TestSearchMainWindow::searchFromToolbar(MainWindowFixture& fixture,
                                                      const QString& text, const char* modeButton)
{
    fixture.clickToolbar(QStringLiteral("SearchTheme"));
    SearchWindow* window = SearchWindow::existing();
    if (!window)
        return nullptr;
    window->findChild<QRadioButton*>(QString::fromLatin1(modeButton))->click();
    auto* field = window->findChild<QLineEdit*>(QStringLiteral("EditField1"));
    field->clear();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    return window;
}

void TestSearchMainWindow::toolbarSearch_withoutMatches_beepsAndSaysSo()
{
    TestTheme theme;
    theme.addFile("style.css", "body {}");
    MainWindowFixture fixture;
    fixture.openTheme(theme.path());
    SearchWindow* window = searchFromToolbar(fixture, QStringLiteral("nowhere"));
    QVERIFY2(window, "the toolbar's Search opens the search window");
    QCOMPARE(window->folderToSearch, fixture.window->themeFolder());
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("StaticText1"))->text(),
             QFileInfo(theme.path()).fileName());
    QVERIFY(!SearchResultsWindow::existing());
    QCOMPARE(fixture.platform.beeps, 1);
    QCOMPARE(fixture.platform.messages, QStringList{"No matches found"});
    QVERIFY(window->findChild<QLabel*>(QStringLiteral("StaticText4"))->text().isEmpty());
}

void TestSearchMainWindow::followingResult_selectsItsOwnRowAndShowsItsText()
{
    TestTheme theme;
    theme.addFile("Style.css", "body {}");
    theme.addFile("sub/deeper/inner.css", "/* marker deep */");
    theme.addFile("sub/style.css", "/* marker in sub */");
    theme.addFile("top.css", "body {}");
    MainWindowFixture fixture;
    fixture.openTheme(theme.path());
    fixture.select(fixture.row("top.css"));
    ThemeTree* tree = fixture.tree();

    QVERIFY2(searchFromToolbar(fixture, QStringLiteral("MARKER")),
             "the toolbar's Search opens the search window");
    QVERIFY(SearchResultsWindow::existing());
    auto* list =
        SearchResultsWindow::existing()->findChild<QTreeWidget*>(QStringLiteral("ListBox1"));
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(1)->text(1), theme.pathOf("sub/style.css"));

    // sub is collapsed, and the top-level Style.css bears the same name but another path.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(1)).center());
    QCOMPARE(tree->selectedPath(), theme.pathOf("sub/style.css"));
    QCOMPARE(fixture.textArea()->text(), QStringLiteral("/* marker in sub */"));

    // Two folders down, the inner one collapsed.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(0)).center());
    QCOMPARE(tree->selectedPath(), theme.pathOf("sub/deeper/inner.css"));
    QCOMPARE(fixture.textArea()->text(), QStringLiteral("/* marker deep */"));
    QVERIFY(tree->selectedRow()->parent()->isExpanded());
}

void TestSearchMainWindow::everyResult_isARowOfTheTree_data()
{
    QTest::addColumn<QByteArray>("modeButton");
    QTest::addRow("Names") << QByteArray("RadioButton1");
    QTest::addRow("Contents") << QByteArray("RadioButton2");
    QTest::addRow("Both") << QByteArray("RadioButton3");
}

// What the tree hides (names beginning with ".", and all such folders hold) is not searched:
// a result always leads to its row.
void TestSearchMainWindow::everyResult_isARowOfTheTree()
{
    QFETCH(QByteArray, modeButton);
    TestTheme theme;
    theme.addFile(".github/workflows/ci.yml", "ci: run");
    theme.addFile(".cache/ci.css", "/* ci */");
    theme.addFile(".ci.css", "/* ci */");
    theme.addFile("css/ci.css", "/* ci */");
    theme.addFile("top.css", "body {}");
    MainWindowFixture fixture;
    fixture.openTheme(theme.path());
    fixture.select(fixture.row("top.css"));

    QVERIFY(searchFromToolbar(fixture, QStringLiteral("ci"), modeButton.constData()));
    QVERIFY(SearchResultsWindow::existing());
    auto* list =
        SearchResultsWindow::existing()->findChild<QTreeWidget*>(QStringLiteral("ListBox1"));
    QStringList found;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        found.append(list->topLevelItem(i)->text(1));
    found.removeDuplicates(); // Both lists a file for its name and for its contents
    QCOMPARE(found, QStringList{theme.pathOf("css/ci.css")});
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        fixture.select(fixture.row("top.css"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(i)).center());
        QCOMPARE(fixture.tree()->selectedPath(), list->topLevelItem(i)->text(1));
    }
}

void TestSearchMainWindow::selectPath_leavesSelectionWhenPathIsNotAThemeItem_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addRow("gone from disk") << "sub/gone.css";
    QTest::addRow("in a hidden folder") << ".cache/a.css";
    QTest::addRow("outside the theme") << "../elsewhere.css";
    QTest::addRow("not a path") << "";
}

void TestSearchMainWindow::selectPath_leavesSelectionWhenPathIsNotAThemeItem()
{
    QFETCH(QString, relativePath);
    TestTheme outer;
    outer.addFile("elsewhere.css");
    TestTheme theme(outer.path());
    theme.addFile("sub/style.css");
    theme.addFile(".cache/a.css");
    theme.addFile("top.css");
    MainWindowFixture fixture;
    fixture.openTheme(theme.path());
    fixture.select(fixture.row("top.css"));
    const QString path = relativePath.isEmpty() ? QString() : theme.pathOf(relativePath);
    QVERIFY(!fixture.tree()->selectPath(path));
    QCOMPARE(fixture.tree()->selectedPath(), theme.pathOf("top.css"));
}

QTEST_MAIN(TestSearchMainWindow)
#include "tst_searchMainWindow.moc"
