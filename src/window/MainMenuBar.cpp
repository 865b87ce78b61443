/*
 * Builds the menu bar's four menus and gives each item an object name that item() can find it by.
 * addItem puts each item in one of two lists: on by default, or off until a BrowserState rule
 * enables it. apply restores those defaults and then sets the ruled items from the state. Each
 * menu's aboutToShow is connected to enableMenuItems.
 */
#include "MainMenuBar.h"

#include "BrowserState.h"

#include "PagePreview.h"

#include <QAction>
#include <QMenu>

MainMenuBar::MainMenuBar(QWidget* parent) : QMenuBar(parent)
{
    setObjectName(QStringLiteral("MenuBar1"));
    setAccessibleName(QStringLiteral("Menu bar"));

    fileMenu = addMenu(QStringLiteral("&File"));
    fileMenu->setObjectName(QStringLiteral("FileMenu"));
    openTheme = addItem(fileMenu, QStringLiteral("FileOpen"), QStringLiteral("&Open..."),
                        QKeySequence(QStringLiteral("Ctrl+O")), true);
    // The recent-files submenu is left empty here and has no enable rule of its own.
    openRecent = fileMenu->addMenu(QStringLiteral("Open &Recent"));
    openRecent->setObjectName(QStringLiteral("FileOpenRecent"));
    fileMenu->addSeparator();
    saveThemeCopy = addItem(fileMenu, QStringLiteral("FileSaveAs"),
                            QStringLiteral("Save Copy of Theme..."), {}, false);
    saveItemAs = addItem(fileMenu, QStringLiteral("FileSaveItemAs"),
                         QStringLiteral("Save Item As..."), {}, false);
    checkReferences = addItem(fileMenu, QStringLiteral("FileCheckReferences"),
                              QStringLiteral("Check References"), {}, false);
    fileMenu->addSeparator();
    preferences =
        addItem(fileMenu, QStringLiteral("FilePreferences"), QStringLiteral("Preferences..."),
                QKeySequence(QStringLiteral("Ctrl+,")), true);
    // Qt uses menu roles to move Preferences, Quit and About into the platform's application menu
    // on macOS.
    preferences->setMenuRole(QAction::PreferencesRole);
    fileMenu->addSeparator();
    quit = addItem(fileMenu, QStringLiteral("FileQuit"), QStringLiteral("&Quit"),
                   QKeySequence(QStringLiteral("Ctrl+Q")), true);
    quit->setMenuRole(QAction::QuitRole);

    editMenu = addMenu(QStringLiteral("Edit"));
    editMenu->setObjectName(QStringLiteral("EditMenu"));
    copy = addItem(editMenu, QStringLiteral("EditCopy"), QStringLiteral("Copy"),
                   QKeySequence(QStringLiteral("Ctrl+C")), false);
    paste = addItem(editMenu, QStringLiteral("EditPaste"), QStringLiteral("Paste"),
                    QKeySequence(QStringLiteral("Ctrl+V")), true);
    editMenu->addSeparator()->setObjectName(QStringLiteral("UntitledSeparator0"));
    selectAll = addItem(editMenu, QStringLiteral("EditSelectAll"), QStringLiteral("Select All"),
                        QKeySequence(QStringLiteral("Ctrl+A")), false);
    editMenu->addSeparator()->setObjectName(QStringLiteral("UntitledSeparator"));
    find = addItem(editMenu, QStringLiteral("EditFind"), QStringLiteral("Find"),
                   QKeySequence(QStringLiteral("Ctrl+F")), false);
    earlierVersions = addItem(editMenu, QStringLiteral("EditEarlierVersions"),
                              QStringLiteral("Earlier Versions..."), {}, false);

    viewMenu = addMenu(QStringLiteral("View"));
    viewMenu->setObjectName(QStringLiteral("ViewMenu"));
    pagePreview =
        addItem(viewMenu, QStringLiteral("ViewPagePreview"), QStringLiteral("Page Preview"),
                QKeySequence(QStringLiteral("Ctrl+Alt+P")), false);
    pagePreview->setCheckable(true);
    // A build without the preview has nothing to show in the menu.
    viewMenu->menuAction()->setVisible(PagePreview::isBuiltIn());

    helpMenu = addMenu(QStringLiteral("Help"));
    helpMenu->setObjectName(QStringLiteral("HelpMenu"));
    usersGuide = addItem(helpMenu, QStringLiteral("HelpUsersGuide"), QStringLiteral("User's Guide"),
                         {}, true);
    about = addItem(helpMenu, QStringLiteral("FileAboutVellumary"),
                    QStringLiteral("About Vellumary"), {}, true);
    about->setMenuRole(QAction::AboutRole);

    // aboutToShow fires just before a menu opens, so enableMenuItems runs on every opening of any
    // of the four menus.
    for (QMenu* menu : {fileMenu, editMenu, viewMenu, helpMenu})
        connect(menu, &QMenu::aboutToShow, this, &MainMenuBar::enableMenuItems);
}

QAction* MainMenuBar::addItem(QMenu* menu, const QString& name, const QString& text,
                              const QKeySequence& shortcut, bool autoEnable)
{
    QAction* item = menu->addAction(text);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    // autoEnable decides both the item's starting state and which list it joins, and so the state
    // resetToDefaults restores.
    item->setEnabled(autoEnable);
    (autoEnable ? m_autoEnabled : m_ruleEnabled).append(item);
    return item;
}

QAction* MainMenuBar::item(const QString& name) const
{
    // This searches all descendants by object name; it returns null for an unknown name and the
    // first match if two items share one.
    return findChild<QAction*>(name);
}

void MainMenuBar::resetToDefaults()
{
    // Every item returns to the state addItem gave it.
    for (QAction* item : std::as_const(m_autoEnabled))
        item->setEnabled(true);
    for (QAction* item : std::as_const(m_ruleEnabled))
        item->setEnabled(false);
}

void MainMenuBar::apply(const BrowserState& state)
{
    // Resetting first means that any item outside the table below ends at its default.
    resetToDefaults();
    using M = BrowserState::MenuItem;
    // Seven items are ruled by the state; each pair maps an action to the rule whose answer
    // enables it.
    const std::pair<QAction*, M> ruled[] = {{saveThemeCopy, M::SaveThemeCopy},
                                            {checkReferences, M::CheckReferences},
                                            {saveItemAs, M::SaveItemAs},
                                            {find, M::Find},
                                            {selectAll, M::SelectAll},
                                            {earlierVersions, M::EarlierVersions},
                                            {copy, M::Copy}};
    for (const auto& [item, rule] : ruled)
        item->setEnabled(state.isEnabled(rule));
}
