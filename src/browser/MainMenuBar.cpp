#include "MainMenuBar.h"

#include <QAction>
#include <QMenu>

MainMenuBar::MainMenuBar(QWidget* parent) : QMenuBar(parent)
{
    setObjectName(QStringLiteral("MenuBar1"));
    setAccessibleName(QStringLiteral("Menu bar"));

    FileMenu = addMenu(QStringLiteral("&File"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    FileSaveAs = addItem(FileMenu, QStringLiteral("FileSaveAs"),
                         QStringLiteral("Save Copy of Theme..."), {}, false);
    FileSaveItemAs = addItem(FileMenu, QStringLiteral("FileSaveItemAs"),
                             QStringLiteral("Save Item As..."), {}, false);
    FileCheckReferences = addItem(FileMenu, QStringLiteral("FileCheckReferences"),
                                  QStringLiteral("Check References"), {}, false);
    FileMenu->addSeparator();
    FilePreferences =
        addItem(FileMenu, QStringLiteral("FilePreferences"), QStringLiteral("Preferences..."),
                QKeySequence(QStringLiteral("Ctrl+,")), true);
    FilePreferences->setMenuRole(QAction::PreferencesRole);
    FileMenu->addSeparator();
    FileQuit = addItem(FileMenu, QStringLiteral("FileQuit"), QStringLiteral("&Quit"),
                       QKeySequence(QStringLiteral("Ctrl+Q")), true);
    FileQuit->setMenuRole(QAction::QuitRole);

    EditMenu = addMenu(QStringLiteral("Edit"));
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    EditCopy = addItem(EditMenu, QStringLiteral("EditCopy"), QStringLiteral("Copy"),
                       QKeySequence(QStringLiteral("Ctrl+C")), false);
    EditPaste = addItem(EditMenu, QStringLiteral("EditPaste"), QStringLiteral("Paste"),
                        QKeySequence(QStringLiteral("Ctrl+V")), true);
    EditMenu->addSeparator()->setObjectName(QStringLiteral("UntitledSeparator0"));
    EditSelectAll = addItem(EditMenu, QStringLiteral("EditSelectAll"), QStringLiteral("Select All"),
                            QKeySequence(QStringLiteral("Ctrl+A")), false);
    EditMenu->addSeparator()->setObjectName(QStringLiteral("UntitledSeparator"));
    EditFind = addItem(EditMenu, QStringLiteral("EditFind"), QStringLiteral("Find"),
                       QKeySequence(QStringLiteral("Ctrl+F")), false);
    EditEarlierVersions = addItem(EditMenu, QStringLiteral("EditEarlierVersions"),
                                  QStringLiteral("Earlier Versions..."), {}, false);

    HelpMenu = addMenu(QStringLiteral("Help"));
    HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
    HelpUsersGuide = addItem(HelpMenu, QStringLiteral("HelpUsersGuide"),
                             QStringLiteral("User's Guide"), {}, true);
    FileAboutVellumary = addItem(HelpMenu, QStringLiteral("FileAboutVellumary"),
                                 QStringLiteral("About Vellumary"), {}, true);
    FileAboutVellumary->setMenuRole(QAction::AboutRole);

    for (QMenu* menu : {FileMenu, EditMenu, HelpMenu})
        connect(menu, &QMenu::aboutToShow, this, &MainMenuBar::enableMenuItems);
}

QAction* MainMenuBar::addItem(QMenu* menu, const QString& name, const QString& text,
                              const QKeySequence& shortcut, bool autoEnable)
{
    QAction* item = menu->addAction(text);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    item->setEnabled(autoEnable);
    (autoEnable ? m_autoEnabled : m_ruleEnabled).append(item);
    return item;
}

QAction* MainMenuBar::item(const QString& name) const
{
    return findChild<QAction*>(name);
}

void MainMenuBar::resetToDefaults()
{
    for (QAction* item : std::as_const(m_autoEnabled))
        item->setEnabled(true);
    for (QAction* item : std::as_const(m_ruleEnabled))
        item->setEnabled(false);
}
