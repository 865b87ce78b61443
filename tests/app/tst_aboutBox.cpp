#include "AboutBox.h"
#include "MainMenuBar.h"
#include "MainWindowFixture.h"
#include "PreferencesWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace
{

QList<AboutBox*> shownAboutBoxes()
{
    QList<AboutBox*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<AboutBox*>(window);
        if (box && box->isVisible())
            shown.append(box);
    }
    return shown;
}

// Clicks the menu's title in the main window's menu bar, then the item in the menu that opens,
// as the user does: the clicks go through the windowing system, which holds them back from a
// window that another one blocks. False when the menu did not open.
bool chooseFromMenuBar(MainWindow* window, QMenu* menu, QAction* item)
{
    auto* bar = qobject_cast<MainMenuBar*>(window->menuBar());
    const QPoint title = bar->mapTo(window, bar->actionGeometry(menu->menuAction()).center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, title);
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
        return false;
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {},
                      menu->actionGeometry(item).center());
    return QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000);
}

} // namespace

class AboutBoxTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aboutBoxOpensOnceWithItsTexts();
    void aboutBoxOpensAgainAfterClosing();
    void usersGuideOpensTheGuideAddress();
    void helpMenuWorksWhilePreferencesAreOpen();
};

void AboutBoxTest::aboutBoxOpensOnceWithItsTexts()
{
    MainWindowFixture ui;
    ui.menus()->about->trigger();
    ui.menus()->about->trigger();

    const QList<AboutBox*> shown = shownAboutBoxes();
    QCOMPARE(shown.size(), 1);
    AboutBox* box = shown.first();
    QCOMPARE(ui.app.aboutBox(), box);
    QCOMPARE(box->windowTitle(), QStringLiteral("About Vellumary"));
    QCOMPARE(box->size(), QSize(291, 200));
    QCOMPARE(box->palette().color(QPalette::Window), QColor(230, 230, 230));
    QVERIFY(!box->logo->pixmap().isNull());

    QCOMPARE(box->nameLabel->text(), QStringLiteral("Vellumary"));
    QVERIFY(box->nameLabel->font().bold());
    QCOMPARE(box->versionLabel->text(), QStringLiteral("v1.0"));
    QVERIFY(!box->versionLabel->font().bold());
    // The name above the version, both centred under the logo; the notice below, smaller.
    QVERIFY(box->nameLabel->geometry().bottom() <= box->versionLabel->geometry().bottom());
    QVERIFY(box->nameLabel->geometry().top() < box->versionLabel->geometry().top());
    const int logoCentre = box->logo->geometry().center().x();
    for (QLabel* label : {box->nameLabel, box->versionLabel}) {
        QVERIFY(label->alignment() & Qt::AlignHCenter);
        QVERIFY(qAbs(label->geometry().center().x() - logoCentre) <= 2); // whole pixels
    }
    QVERIFY(box->copyrightLabel->text().startsWith(QChar(0x00a9)));
    QVERIFY(box->copyrightLabel->geometry().top() > box->versionLabel->geometry().top());
    QVERIFY(box->copyrightLabel->font().pixelSize() < box->versionLabel->font().pixelSize());
    // The notice fits its one line.
    QVERIFY(box->copyrightLabel->fontMetrics().horizontalAdvance(box->copyrightLabel->text()) <=
            box->copyrightLabel->width());
    for (QLabel* label : box->findChildren<QLabel*>())
        QVERIFY(!label->accessibleName().isEmpty());
}

void AboutBoxTest::aboutBoxOpensAgainAfterClosing()
{
    MainWindowFixture ui;
    ui.menus()->about->trigger();
    QPointer<AboutBox> first = ui.app.aboutBox();
    QVERIFY(first);
    first->close();
    QTRY_VERIFY(!first);

    ui.menus()->about->trigger();
    QCOMPARE(shownAboutBoxes().size(), 1);
}

void AboutBoxTest::usersGuideOpensTheGuideAddress()
{
    MainWindowFixture ui;
    ui.menus()->about->trigger();
    ui.menus()->usersGuide->trigger();
    ui.menus()->usersGuide->trigger();

    const QUrl guide(QStringLiteral(VELLUMARY_MAKER_SITE "/VellumaryGuide"));
    QCOMPARE(ui.platform.openedUrls, (QList<QUrl>{guide, guide}));
    QVERIFY(ui.platform.messages.isEmpty());
}

void AboutBoxTest::helpMenuWorksWhilePreferencesAreOpen()
{
    MainWindowFixture ui;
    QVERIFY(QTest::qWaitForWindowActive(ui.window));
    QTest::keyClick(ui.window, Qt::Key_Comma, Qt::ControlModifier);
    QPointer<PreferencesWindow> preferences = ui.window->findChild<PreferencesWindow*>();
    QVERIFY(preferences);
    QVERIFY(QTest::qWaitForWindowExposed(preferences));

    MainMenuBar* menus = ui.menus();
    QVERIFY(chooseFromMenuBar(ui.window, menus->helpMenu, menus->usersGuide));
    const QUrl guide(QStringLiteral(VELLUMARY_MAKER_SITE "/VellumaryGuide"));
    QCOMPARE(ui.platform.openedUrls, QList<QUrl>{guide});

    QVERIFY(chooseFromMenuBar(ui.window, menus->helpMenu, menus->about));
    QCOMPARE(shownAboutBoxes().size(), 1);
    // The Preferences stay open, as they were, and still take the user's clicks.
    QVERIFY(preferences && preferences->isVisible());
    QTest::mouseClick(preferences->windowHandle(), Qt::LeftButton, {},
                      preferences->okButton->geometry().center());
    QTRY_VERIFY(!preferences);
}

QTEST_MAIN(AboutBoxTest)
#include "tst_aboutBox.moc"
