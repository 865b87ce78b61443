/*
 * Drives the application's main window from tests. Each constructor installs a scripted platform,
 * then start() launches the app and waits for the main window to appear. After that, accessors
 * look up child widgets by object name, and helpers simulate clicks and typing. Folder choices go
 * into the platform's answer queue before the toolbar click that asks for them.
 */
#include "MainWindowFixture.h"

#include "CodeArea.h"
#include "MainMenuBar.h"
#include "MainToolbar.h"
#include "PreviewCanvas.h"
#include "ThemeTree.h"
#include "VersionCheck.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <utility>

MainWindowFixture::MainWindowFixture(const QUrl& makerSite) : platform(ScriptedPlatform::install())
{
    start(makerSite);
}

MainWindowFixture::MainWindowFixture(std::shared_ptr<ScriptedPlatform> scripted)
    : platform(ScriptedPlatform::install(std::move(scripted)))
{
    start(QUrl());
}

void MainWindowFixture::start(const QUrl& makerSite)
{
    VersionCheck::setMakerSite(makerSite);
    app.start();
    // Start-up messages are moved aside and the list is emptied, so later checks see only messages
    // caused by the test itself.
    startUpMessages = std::exchange(platform.messages, {});
    window = app.mainWindow();
    // QVERIFY returns from start() on failure, so a test can continue with a window that was never
    // exposed.
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

MainWindowFixture::~MainWindowFixture() = default;

ThemeTree* MainWindowFixture::tree() const
{
    return window->findChild<ThemeTree*>(QStringLiteral("ListBox2"));
}

CodeArea* MainWindowFixture::textArea() const
{
    return window->findChild<CodeArea*>(QStringLiteral("EditField1"));
}

PreviewCanvas* MainWindowFixture::preview() const
{
    return window->findChild<PreviewCanvas*>(QStringLiteral("Canvas1"));
}

QLabel* MainWindowFixture::sizeLabel() const
{
    return window->findChild<QLabel*>(QStringLiteral("StaticText3"));
}

QLabel* MainWindowFixture::treeHeaderLabel() const
{
    return window->findChild<QLabel*>(QStringLiteral("StaticText5"));
}

QLabel* MainWindowFixture::usedByLabel() const
{
    return window->findChild<QLabel*>(QStringLiteral("StaticText6"));
}

MainToolbar* MainWindowFixture::toolbar() const
{
    return window->findChild<MainToolbar*>(QStringLiteral("Toolbar11"));
}

MainMenuBar* MainWindowFixture::menus() const
{
    // qobject_cast gives null when the window's menu bar is not a MainMenuBar.
    return qobject_cast<MainMenuBar*>(window->menuBar());
}

void MainWindowFixture::openTheme(const QString& folder)
{
    // The answer is queued before the click because the Open button takes its folder from this
    // queue.
    platform.folderAnswers.enqueue(folder);
    clickToolbar(QStringLiteral("Openbtn"));
}

QTreeWidgetItem* MainWindowFixture::row(const QString& name) const
{
    ThemeTree* tree = this->tree();
    // itemBelow walks rows in display order, so rows under collapsed parents are skipped, and the
    // first row with a matching name wins.
    for (QTreeWidgetItem* at = tree->topLevelItemCount() ? tree->topLevelItem(0) : nullptr; at;
         at = tree->itemBelow(at)) {
        if (at->text(ThemeTree::NameColumn) == name)
            return at;
    }
    return nullptr;
}

void MainWindowFixture::select(QTreeWidgetItem* row)
{
    ThemeTree* tree = this->tree();
    tree->setFocus();
    if (!row) {
        tree->clearSelection();
        return;
    }
    QRect rect = tree->visualItemRect(row);
    // When the row has no valid on-screen rectangle, it cannot be clicked, so it is made current
    // directly without a mouse event.
    if (rect.isValid()) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    } else {
        tree->setCurrentItem(row);
    }
}

void MainWindowFixture::expand(QTreeWidgetItem* row)
{
    row->setExpanded(true);
}

void MainWindowFixture::typeInto(const QString& name, const QString& typed)
{
    select(row(name));
    CodeArea* area = textArea();
    area->setFocus();
    // The caret moves to the document end first, so the typed keys are appended after the existing
    // text.
    area->SendScintilla(CodeArea::SCI_DOCUMENTEND);
    QTest::keyClicks(area, typed);
}

void MainWindowFixture::clickToolbar(const QString& name)
{
    QAction* item = toolbar()->item(name);
    // QVERIFY2 returns on failure and names the missing item in the message, so no click follows.
    QVERIFY2(item, qPrintable(name));
    auto* button = qobject_cast<QToolButton*>(toolbar()->widgetForAction(item));
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

bool MainWindowFixture::toolbarEnabled(const QString& name) const
{
    QAction* item = toolbar()->item(name);
    return item && item->isEnabled();
}

QStringList MainWindowFixture::enabledToolbarItems() const
{
    QStringList names;
    for (QAction* item : toolbar()->actions()) {
        // Only named, labelled, enabled non-separators that the toolbar's own lookup maps back to
        // this same action are listed.
        if (!item->objectName().isEmpty() && !item->isSeparator() && item->isEnabled() &&
            !item->text().isEmpty() && toolbar()->item(item->objectName()) == item)
            names.append(item->objectName());
    }
    return names;
}

bool MainWindowFixture::menuEnabled(const QString& name) const
{
    // The signal is emitted before reading, so handlers connected to enableMenuItems run before
    // the enabled state is checked.
    Q_EMIT menus()->enableMenuItems();
    QAction* item = menus()->item(name);
    return item && item->isEnabled();
}

QStringList MainWindowFixture::shownRows() const
{
    QStringList rows;
    ThemeTree* tree = this->tree();
    for (QTreeWidgetItem* at = tree->topLevelItemCount() ? tree->topLevelItem(0) : nullptr; at;
         at = tree->itemBelow(at))
        rows.append(at->text(ThemeTree::NameColumn) + QLatin1Char('|') +
                    at->text(ThemeTree::PathColumn));
    return rows;
}

int MainWindowFixture::caretLine() const
{
    int line = 0;
    int index = 0;
    textArea()->getCursorPosition(&line, &index);
    // getCursorPosition reports zero-based lines, so a caret on the first line returns 1.
    return line + 1;
}

RenameSheet* MainWindowFixture::openRenameSheet()
{
    clickToolbar(QStringLiteral("Rename"));
    auto* sheet = window->findChild<RenameSheet*>();
    // Null is returned both when no sheet exists and when one exists but is not exposed in time.
    if (sheet && !QTest::qWaitForWindowExposed(sheet))
        return nullptr;
    return sheet;
}
