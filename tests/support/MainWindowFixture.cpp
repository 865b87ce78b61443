#include "MainWindowFixture.h"

#include "CodeArea.h"
#include "MainMenuBar.h"
#include "MainToolbar.h"
#include "ThemeTree.h"
#include "VersionCheck.h"

#include <QAction>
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
    app.Event_Open();
    startUpMessages = std::exchange(platform.messages, {});
    window = app.mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

MainWindowFixture::~MainWindowFixture() = default;

void MainWindowFixture::openTheme(const QString& folder)
{
    platform.folderAnswers.enqueue(folder);
    clickToolbar(QStringLiteral("Openbtn"));
}

QTreeWidgetItem* MainWindowFixture::row(const QString& name) const
{
    ThemeTree* tree = window->themeTree;
    for (QTreeWidgetItem* at = tree->topLevelItemCount() ? tree->topLevelItem(0) : nullptr; at;
         at = tree->itemBelow(at)) {
        if (at->text(ThemeTree::NameColumn) == name)
            return at;
    }
    return nullptr;
}

void MainWindowFixture::select(QTreeWidgetItem* row)
{
    ThemeTree* tree = window->themeTree;
    tree->setFocus();
    if (!row) {
        tree->clearSelection();
        return;
    }
    QRect rect = tree->visualItemRect(row);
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
    CodeArea* area = window->textArea;
    area->setFocus();
    area->SendScintilla(CodeArea::SCI_DOCUMENTEND);
    QTest::keyClicks(area, typed);
}

void MainWindowFixture::clickToolbar(const QString& name)
{
    QAction* item = window->toolbar->item(name);
    QVERIFY2(item, qPrintable(name));
    auto* button = qobject_cast<QToolButton*>(window->toolbar->widgetForAction(item));
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

bool MainWindowFixture::toolbarEnabled(const QString& name) const
{
    QAction* item = window->toolbar->item(name);
    return item && item->isEnabled();
}

QStringList MainWindowFixture::enabledToolbarItems() const
{
    QStringList names;
    for (QAction* item : window->toolbar->actions()) {
        if (!item->objectName().isEmpty() && !item->isSeparator() && item->isEnabled() &&
            !item->text().isEmpty() && window->toolbar->item(item->objectName()) == item)
            names.append(item->objectName());
    }
    return names;
}

bool MainWindowFixture::menuEnabled(const QString& name) const
{
    Q_EMIT window->menus->enableMenuItems();
    QAction* item = window->menus->item(name);
    return item && item->isEnabled();
}

QStringList MainWindowFixture::shownRows() const
{
    QStringList rows;
    ThemeTree* tree = window->themeTree;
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
    window->textArea->getCursorPosition(&line, &index);
    return line + 1;
}

RenameSheet* MainWindowFixture::openRenameSheet()
{
    clickToolbar(QStringLiteral("Rename"));
    auto* sheet = window->findChild<RenameSheet*>();
    if (sheet && !QTest::qWaitForWindowExposed(sheet))
        return nullptr;
    return sheet;
}
