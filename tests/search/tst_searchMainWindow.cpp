// The theme search as a user meets it in the real main window: the toolbar's Search, the
// "No matches found" message, and results followed into the theme tree.
#include "search/folderSearchWindow.h"
#include "search/resultsWindow.h"

#include "MainWindowFixture.h"
#include "TestTheme.h"
#include "browser/FileLister.h"

#include <QLabel>
#include <QLineEdit>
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
    void initTestCase() { qtHandler = qInstallMessageHandler(dropRaiseWarnings); }
    void cleanup();
    void toolbarSearch_withoutMatches_beepsAndSaysSo();
    void selectingResult_selectsFirstShownRowOfThatName();

private:
    // Clicks the toolbar's Search, types the text and presses Return.
    folderSearchWindow* searchFromToolbar(MainWindowFixture& fixture, const QString& text);
};

void TestSearchMainWindow::cleanup()
{
    if (resultsWindow* results = resultsWindow::existing())
        results->close();
    if (folderSearchWindow* search = folderSearchWindow::existing())
        search->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

folderSearchWindow* TestSearchMainWindow::searchFromToolbar(MainWindowFixture& fixture,
                                                            const QString& text)
{
    fixture.clickToolbar(QStringLiteral("SearchTheme"));
    folderSearchWindow* window = folderSearchWindow::existing();
    if (!window)
        return nullptr;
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
    folderSearchWindow* window = searchFromToolbar(fixture, QStringLiteral("nowhere"));
    QVERIFY2(window, "the toolbar's Search opens the search window");
    QCOMPARE(window->folderToSearch, fixture.window->currentSiteFolder);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("StaticText1"))->text(),
             QFileInfo(theme.path()).fileName());
    QVERIFY(!resultsWindow::existing());
    QCOMPARE(fixture.platform.beeps, 1);
    QCOMPARE(fixture.platform.messages, QStringList{"No matches found"});
    QVERIFY(window->findChild<QLabel*>(QStringLiteral("StaticText4"))->text().isEmpty());
}

void TestSearchMainWindow::selectingResult_selectsFirstShownRowOfThatName()
{
    TestTheme theme;
    theme.addFile("a/Style.css", "body {}");
    theme.addFile("b/style.css", "/* marker */");
    theme.addFile("c/inner.css", "/* marker */");
    theme.addFile("top.css", "body {}");
    MainWindowFixture fixture;
    fixture.openTheme(theme.path());
    fixture.expand(fixture.row("a"));
    fixture.expand(fixture.row("b")); // c stays collapsed
    fixture.select(fixture.row("top.css"));
    FileLister* tree = fixture.window->ListBox2;
    QCOMPARE(tree->selectedPath(), theme.pathOf("top.css"));

    QVERIFY2(searchFromToolbar(fixture, QStringLiteral("MARKER")),
             "the toolbar's Search opens the search window");
    QVERIFY(resultsWindow::existing());
    auto* list = resultsWindow::existing()->findChild<QTreeWidget*>(QStringLiteral("ListBox1"));
    QCOMPARE(list->topLevelItemCount(), 2);

    // inner.css lies in a collapsed folder and no row shown bears its name.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(1)).center());
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("inner.css"));
    QCOMPARE(tree->selectedPath(), theme.pathOf("top.css"));

    // b/style.css: the upper of the two rows of that name, ignoring case, is selected.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(0)).center());
    QCOMPARE(list->topLevelItem(0)->text(1), theme.pathOf("b/style.css"));
    QCOMPARE(tree->selectedPath(), theme.pathOf("a/Style.css"));
}

QTEST_MAIN(TestSearchMainWindow)
#include "tst_searchMainWindow.moc"
