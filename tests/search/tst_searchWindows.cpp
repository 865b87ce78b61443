// The search and results windows, driven through their real controls.
#include "SearchResultsWindow.h"
#include "SearchWindow.h"
#include "WindowPlacement.h"

#include "ScriptedPlatform.h"
#include "TestTheme.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

namespace
{

template <typename T> T* control(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// What a user's double-click sends: a press and release, then the double-click.
void doubleClick(QWidget* widget, QPoint position)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, position);
}

// What a screen reader hears for the widget.
QString announcedName(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<not accessible>");
}

QAccessible::Role announcedRole(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->role() : QAccessible::NoRole;
}

QStringList rows(QTreeWidget* list, int column)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts.append(list->topLevelItem(i)->text(column));
    return texts;
}

// The offscreen platform cannot raise a window; saying so for every opening is noise.
QtMessageHandler qtHandler = nullptr;
void dropRaiseWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message != QLatin1String("This plugin does not support raise()"))
        qtHandler(type, context, message);
}

} // namespace

class TestSearchWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void searchWindow_layout_data();
    void searchWindow_layout();
    void searchWindow_opensCentredForTheTheme();
    void labelsShowingValues_announceTheValueShown();
    void windows_announcedAsDialogs();
    void searchButton_enabledExactlyWhileTextIsTyped();
    void reopening_keepsOneWindowWithTextAndMode();
    void cancel_closesSearchWindowOnly_data();
    void cancel_closesSearchWindowOnly();
    void noMatches_beepsClearsStatusAndSaysSo();
    void searches_appendToOneResultsListWhileItStaysOpen();
    void cancelKey_endsWholeSearchKeepingHits_data();
    void cancelKey_endsWholeSearchKeepingHits();
    void resultColumns_widenedByTheUserKeepTheirWidths();
    void besidePosition_data();
    void besidePosition();
    void resultsWindow_opensBesideSearchWindow();
    void reveal_showsSelectedResultOnly();
    void doubleClick_opensRowsFileOnly();

private:
    SearchWindow* openAndSearch(const QString& text, const char* mode = "RadioButton2");

    ScriptedPlatform* m_platform = nullptr;
    std::unique_ptr<TestTheme> m_theme;
};

void TestSearchWindows::initTestCase()
{
    // Run on its own, the program's preferences and window records stay out of the user's.
    QStandardPaths::setTestModeEnabled(true);
    qtHandler = qInstallMessageHandler(dropRaiseWarnings);
}

void TestSearchWindows::init()
{
    m_platform = &ScriptedPlatform::install();
    m_theme = std::make_unique<TestTheme>();
    m_theme->addFile("alpha.css", "/* alpha */");
    m_theme->addFile("css/beta.css", "beta");
    m_theme->addFile("html/beta.html", "BETA");
    SearchWindow::setEventInterval(10);
}

void TestSearchWindows::cleanup()
{
    if (SearchResultsWindow* results = SearchResultsWindow::existing())
        results->close();
    if (SearchWindow* search = SearchWindow::existing())
        search->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!SearchResultsWindow::existing());
    QVERIFY(!SearchWindow::existing());
}

SearchWindow* TestSearchWindows::openAndSearch(const QString& text, const char* mode)
{
    SearchWindow* window = SearchWindow::openFor(m_theme->path());
    QLineEdit* field = control<QLineEdit>(window, "EditField1");
    field->clear();
    QTest::keyClicks(field, text);
    QTest::mouseClick(control<QRadioButton>(window, mode), Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_Return); // "Search" is the default button
    return window;
}

void TestSearchWindows::searchWindow_layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addRow("StaticText2") << "StaticText2" << QRect(20, 14, 109, 20) << "Search theme:";
    QTest::addRow("StaticText5") << "StaticText5" << QRect(20, 74, 67, 20) << "Search In:";
    QTest::addRow("RadioButton1") << "RadioButton1" << QRect(91, 74, 69, 20) << "Names";
    QTest::addRow("RadioButton2") << "RadioButton2" << QRect(164, 74, 75, 20) << "Contents";
    QTest::addRow("RadioButton3") << "RadioButton3" << QRect(251, 74, 80, 20) << "Both";
    QTest::addRow("StaticText3") << "StaticText3" << QRect(22, 106, 109, 20) << "Search for:";
    QTest::addRow("EditField1") << "EditField1" << QRect(22, 128, 366, 22) << "";
    QTest::addRow("ProgressBar1") << "ProgressBar1" << QRect(22, 160, 187, 20) << "";
    QTest::addRow("StaticText4") << "StaticText4" << QRect(22, 191, 187, 20) << "";
    QTest::addRow("PushButton1") << "PushButton1" << QRect(221, 191, 69, 20) << "Cancel";
    QTest::addRow("PushButton2") << "PushButton2" << QRect(302, 191, 69, 20) << "Search";
}

void TestSearchWindows::searchWindow_layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    SearchWindow* window = SearchWindow::openFor(m_theme->path());
    QWidget* widget = window->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(label->text(), text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        QCOMPARE(button->text(), text);
    else
        QVERIFY(!announcedName(widget).isEmpty()); // a control without text of its own
    if (!text.isEmpty())
        QCOMPARE(announcedName(widget), text);
}

void TestSearchWindows::searchWindow_opensCentredForTheTheme()
{
    SearchWindow* window = SearchWindow::openFor(m_theme->path());
    QCOMPARE(window->windowTitle(), QStringLiteral("Search Theme Files"));
    QCOMPARE(window->size(), QSize(408, 226));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY2((window->frameGeometry().center() - screenCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("window %1,%2 screen centre %3,%4")
                            .arg(window->geometry().center().x())
                            .arg(window->geometry().center().y())
                            .arg(screenCentre.x())
                            .arg(screenCentre.y())));
    QCOMPARE(window->folderToSearch, m_theme->path());
    QCOMPARE(control<QLabel>(window, "StaticText1")->text(), QFileInfo(m_theme->path()).fileName());
    QVERIFY(control<QRadioButton>(window, "RadioButton2")->isChecked());
    QVERIFY(control<QLineEdit>(window, "EditField1")->isEnabled());
    QVERIFY(control<QLineEdit>(window, "EditField1")->text().isEmpty());
    QVERIFY(!control<QPushButton>(window, "PushButton2")->isEnabled());
    QVERIFY(control<QProgressBar>(window, "ProgressBar1")->isHidden());
    QVERIFY(control<QLabel>(window, "StaticText4")->text().isEmpty());
}

void TestSearchWindows::labelsShowingValues_announceTheValueShown()
{
    SearchWindow* window = openAndSearch("alpha");
    auto* theme = control<QLabel>(window, "StaticText1");
    auto* status = control<QLabel>(window, "StaticText4");
    QCOMPARE(theme->text(), QFileInfo(m_theme->path()).fileName());
    QCOMPARE(status->text(), QStringLiteral("beta.html"));
    QCOMPARE(announcedName(theme), theme->text());
    QCOMPARE(announcedName(status), status->text());
}

void TestSearchWindows::windows_announcedAsDialogs()
{
    SearchWindow* window = openAndSearch("alpha");
    QVERIFY(SearchResultsWindow::existing());
    QCOMPARE(announcedRole(window), QAccessible::Dialog);
    QCOMPARE(announcedRole(SearchResultsWindow::existing()), QAccessible::Dialog);
    QVERIFY(!window->isModal());
    QVERIFY(!SearchResultsWindow::existing()->isModal());
}

void TestSearchWindows::searchButton_enabledExactlyWhileTextIsTyped()
{
    SearchWindow* window = SearchWindow::openFor(m_theme->path());
    QLineEdit* field = control<QLineEdit>(window, "EditField1");
    QPushButton* search = control<QPushButton>(window, "PushButton2");
    QTest::keyClick(field, Qt::Key_A);
    QVERIFY(search->isEnabled());
    QTest::keyClick(field, Qt::Key_Backspace);
    QVERIFY(!search->isEnabled());
    QTest::keyClick(field, Qt::Key_Return); // the disabled default button is not pressed
    QVERIFY(m_platform->messages.isEmpty());
}

void TestSearchWindows::reopening_keepsOneWindowWithTextAndMode()
{
    SearchWindow* window = SearchWindow::openFor(m_theme->path());
    QTest::keyClicks(control<QLineEdit>(window, "EditField1"), "abc");
    QTest::mouseClick(control<QRadioButton>(window, "RadioButton1"), Qt::LeftButton);
    QCOMPARE(SearchWindow::openFor(m_theme->path()), window);
    QCOMPARE(control<QLineEdit>(window, "EditField1")->text(), QStringLiteral("abc"));
    QVERIFY(control<QRadioButton>(window, "RadioButton1")->isChecked());
    QVERIFY(control<QPushButton>(window, "PushButton2")->isEnabled());
}

void TestSearchWindows::cancel_closesSearchWindowOnly_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::addRow("Cancel button") << false;
    QTest::addRow("Escape key") << true;
}

void TestSearchWindows::cancel_closesSearchWindowOnly()
{
    QFETCH(bool, byEscape);
    SearchWindow* window = openAndSearch("alpha");
    QVERIFY(SearchResultsWindow::existing());
    if (byEscape)
        QTest::keyClick(control<QLineEdit>(window, "EditField1"), Qt::Key_Escape);
    else
        QTest::mouseClick(control<QPushButton>(window, "PushButton1"), Qt::LeftButton);
    QVERIFY(!SearchWindow::existing());
    QVERIFY(SearchResultsWindow::existing());
    QCOMPARE(SearchResultsWindow::existing()->rowCount(), 1);
}

void TestSearchWindows::noMatches_beepsClearsStatusAndSaysSo()
{
    SearchWindow* window = openAndSearch("nowhere");
    QVERIFY(!SearchResultsWindow::existing());
    QCOMPARE(m_platform->beeps, 1);
    QCOMPARE(m_platform->messages, QStringList{"No matches found"});
    QVERIFY(control<QLabel>(window, "StaticText4")->text().isEmpty());
    QVERIFY(control<QProgressBar>(window, "ProgressBar1")->isHidden());
}

void TestSearchWindows::searches_appendToOneResultsListWhileItStaysOpen()
{
    SearchWindow* window = openAndSearch("alpha");
    SearchResultsWindow* results = SearchResultsWindow::existing();
    QVERIFY(results);
    QCOMPARE(results->windowTitle(), QStringLiteral("Folder File Search"));
    QCOMPARE(results->size(), QSize(352, 450));
    auto* list = control<QTreeWidget>(results, "ListBox1");
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("File Name"));
    QCOMPARE(list->headerItem()->text(1), QStringLiteral("Parent Folder"));
    QCOMPARE(list->geometry(), QRect(20, 14, 312, 392));
    QCOMPARE(control<QPushButton>(results, "PushButton1")->geometry(), QRect(242, 414, 80, 20));
    results->resize(452, 500); // the list follows all sides, "Reveal" the right and bottom
    QCOMPARE(list->geometry(), QRect(20, 14, 412, 442));
    QCOMPARE(control<QPushButton>(results, "PushButton1")->geometry(), QRect(342, 464, 80, 20));
    QCOMPARE(control<QLabel>(window, "StaticText4")->text(), QStringLiteral("beta.html"));

    openAndSearch("BETA", "RadioButton3");
    QCOMPARE(SearchResultsWindow::existing(), results);
    QCOMPARE(rows(list, 0),
             (QStringList{"alpha.css", "beta.css", "beta.css", "beta.html", "beta.html"}));
    QCOMPARE(rows(list, 1),
             (QStringList{m_theme->pathOf("alpha.css"), m_theme->pathOf("css/beta.css"),
                          m_theme->pathOf("css/beta.css"), m_theme->pathOf("html/beta.html"),
                          m_theme->pathOf("html/beta.html")}));

    // Nothing found while earlier rows are listed: no message.
    openAndSearch("nowhere");
    QCOMPARE(results->rowCount(), 5);
    QVERIFY(m_platform->messages.isEmpty());
    QCOMPARE(m_platform->beeps, 0);

    // Closing the results window discards its rows.
    results->close();
    openAndSearch("alpha");
    QVERIFY(SearchResultsWindow::existing());
    QCOMPARE(SearchResultsWindow::existing()->rowCount(), 1);
}

void TestSearchWindows::cancelKey_endsWholeSearchKeepingHits_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
    QTest::addRow("Ctrl+.") << int(Qt::Key_Period) << Qt::KeyboardModifiers(Qt::ControlModifier);
}

void TestSearchWindows::cancelKey_endsWholeSearchKeepingHits()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    TestTheme theme;
    for (const char* name : {"a/b/c1.css", "a/b/c2.css", "a/d.css", "e.css"})
        theme.addFile(name, "m");
    SearchWindow::setEventInterval(0); // the event loop runs before every entry
    SearchWindow* window = SearchWindow::openFor(theme.path());
    QTest::keyClicks(control<QLineEdit>(window, "EditField1"), "m");
    // The user presses the cancel key as soon as the first hit is listed, two levels deep.
    auto* list = control<QTreeWidget>(SearchResultsWindow::instance(), "ListBox1");
    connect(list->model(), &QAbstractItemModel::rowsInserted, window, [window, key, modifiers] {
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, modifiers,
                                                          key == Qt::Key_Escape ? "\x1b" : "."));
    });
    QTest::mouseClick(control<QPushButton>(window, "PushButton2"), Qt::LeftButton);
    QCOMPARE(rows(list, 0), QStringList{"c1.css"});
    QVERIFY(control<QProgressBar>(window, "ProgressBar1")->isHidden());
    QVERIFY(m_platform->messages.isEmpty());
}

void TestSearchWindows::resultColumns_widenedByTheUserKeepTheirWidths()
{
    openAndSearch("alpha");
    SearchResultsWindow* results = SearchResultsWindow::existing();
    auto* list = control<QTreeWidget>(results, "ListBox1");
    QHeaderView* header = list->header();
    const int pathWidth = list->columnWidth(1);
    QVERIFY2(pathWidth > header->minimumSectionSize(), "a divider the user can grab");
    QCOMPARE(list->columnWidth(0) + pathWidth, list->viewport()->width());

    // Until the user resizes a column, the name column takes the width the window gains.
    results->resize(results->width() + 50, results->height());
    QCOMPARE(list->columnWidth(1), pathWidth);
    QCOMPARE(list->columnWidth(0) + pathWidth, list->viewport()->width());

    // The user drags the divider between the columns 60 pixels to the left.
    const int divider = header->sectionViewportPosition(1);
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(divider - 1, y));
    QTest::mouseMove(header->viewport(), QPoint(divider - 61, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(divider - 61, y));
    const int nameWidth = list->columnWidth(0);
    QCOMPARE(list->columnWidth(1), pathWidth + 60);

    // The name column keeps the user's width; the path column has the rest.
    results->resize(results->width() + 100, results->height());
    QCOMPARE(list->columnWidth(0), nameWidth);
    QCOMPARE(list->columnWidth(1), pathWidth + 160);
}

void TestSearchWindows::besidePosition_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");
    const QRect screen(0, 0, 1280, 800);
    QTest::addRow("room on the right")
        << QRect(100, 100, 400, 200) << QSize(350, 450) << screen << QPoint(508, 100);
    QTest::addRow("room on the left only")
        << QRect(800, 100, 400, 200) << QSize(350, 450) << screen << QPoint(442, 100);
    QTest::addRow("no room, nearer the right")
        << QRect(250, 100, 720, 200) << QSize(350, 450) << screen << QPoint(930, 100);
    QTest::addRow("no room, nearer the left")
        << QRect(300, 100, 700, 200) << QSize(350, 450) << screen << QPoint(0, 100);
    QTest::addRow("kept above the screen's bottom")
        << QRect(100, 500, 400, 200) << QSize(350, 450) << screen << QPoint(508, 350);
    QTest::addRow("on a second screen") << QRect(1300, 50, 400, 200) << QSize(350, 450)
                                        << QRect(1280, 0, 1024, 768) << QPoint(1708, 50);
    QTest::addRow("larger than the screen")
        << QRect(100, 100, 400, 200) << QSize(1400, 900) << screen << QPoint(0, 0);
}

void TestSearchWindows::besidePosition()
{
    QFETCH(QRect, anchor);
    QFETCH(QSize, size);
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    QCOMPARE(::besidePosition(anchor, size, screen), expected);
}

void TestSearchWindows::resultsWindow_opensBesideSearchWindow()
{
    SearchWindow* window = SearchWindow::openFor(m_theme->path());
    const QRect screen = window->screen()->availableGeometry();
    window->move(screen.topLeft() + QPoint(0, 40));
    openAndSearch("alpha");
    SearchResultsWindow* results = SearchResultsWindow::existing();
    QVERIFY(results);
    QCOMPARE(results->screen(), window->screen());
    QVERIFY(screen.contains(results->frameGeometry()));
    QCOMPARE(results->frameGeometry().topLeft(),
             ::besidePosition(window->frameGeometry(), results->frameGeometry().size(), screen));
    QVERIFY(results->frameGeometry().left() > window->frameGeometry().right());
}

void TestSearchWindows::reveal_showsSelectedResultOnly()
{
    openAndSearch("beta");
    SearchResultsWindow* results = SearchResultsWindow::existing();
    auto* list = control<QTreeWidget>(results, "ListBox1");
    QPushButton* reveal = control<QPushButton>(results, "PushButton1");
    QTest::mouseClick(reveal, Qt::LeftButton);
    QVERIFY(m_platform->revealed.isEmpty());
    list->setCurrentItem(list->topLevelItem(1));
    QFile::remove(m_theme->pathOf("html/beta.html")); // existence is not tested first
    QTest::mouseClick(reveal, Qt::LeftButton);
    QCOMPARE(m_platform->revealed, QStringList{m_theme->pathOf("html/beta.html")});
}

void TestSearchWindows::doubleClick_opensRowsFileOnly()
{
    openAndSearch("beta");
    auto* list = control<QTreeWidget>(SearchResultsWindow::existing(), "ListBox1");
    QWidget* viewport = list->viewport();
    const QPoint belowRows(10, viewport->height() - 5);
    QVERIFY(!list->itemAt(belowRows));

    doubleClick(viewport, belowRows); // nothing selected
    doubleClick(viewport, list->visualItemRect(list->topLevelItem(0)).center());
    QCOMPARE(m_platform->openedDocuments, QStringList{m_theme->pathOf("css/beta.css")});
    doubleClick(viewport, belowRows); // a row selected
    QCOMPARE(m_platform->openedDocuments.size(), 1);

    QFile::remove(m_theme->pathOf("html/beta.html"));
    doubleClick(viewport, list->visualItemRect(list->topLevelItem(1)).center());
    QCOMPARE(m_platform->openedDocuments.size(), 1);
}

QTEST_MAIN(TestSearchWindows)
#include "tst_searchWindows.moc"
