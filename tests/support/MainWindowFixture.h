#pragma once

#include "App.h"
#include "MainWindow.h"
#include "RenameSheet.h"
#include "ScriptedPlatform.h"

#include <QTreeWidgetItem>
#include <QUrl>

#include <memory>

class CodeArea;
class MainMenuBar;
class MainToolbar;
class PreviewCanvas;
class QLabel;
class ThemeTree;

// Starts the application as the program does (scripted platform, real main window) and
// drives it the way a user would.
class MainWindowFixture
{
public:
    // The version check asks the given site; none (the default) leaves the check out.
    explicit MainWindowFixture(const QUrl& makerSite = QUrl());
    // Runs on the test's own scripted platform, such as a subclass that lets a dialog show.
    explicit MainWindowFixture(std::shared_ptr<ScriptedPlatform> scripted);
    ~MainWindowFixture();

    ScriptedPlatform& platform;
    App app;
    MainWindow* window = nullptr;
    // What start-up told before the window showed (editors not found, which depends on the
    // machine's applications); platform.messages then holds only what came after.
    QStringList startUpMessages;

    // Answers the folder chooser with the folder and clicks Open.
    void openTheme(const QString& folder);
    // The first row shown, top to bottom, whose name is `name` (null when none).
    QTreeWidgetItem* row(const QString& name) const;
    // Selects the row as a click would (null clears the selection).
    void select(QTreeWidgetItem* row);
    void expand(QTreeWidgetItem* row);
    // Selects the row named `name` and types at the end of its text in the text area.
    void typeInto(const QString& name, const QString& typed);
    // Clicks the toolbar button with that item name.
    void clickToolbar(const QString& name);
    bool toolbarEnabled(const QString& name) const;
    // The names of the enabled toolbar buttons, in toolbar order.
    QStringList enabledToolbarItems() const;
    // Brings the menus up to date as opening a menu does, and tells whether the item is enabled.
    bool menuEnabled(const QString& name) const;
    // Rows shown, top to bottom, as "name|path".
    QStringList shownRows() const;
    // Clicks Rename for the selected item; the sheet once it shows (null when none does).
    RenameSheet* openRenameSheet();
    // The line (from 1) of the text area that holds the caret.
    int caretLine() const;
    // The window's controls, found by their object names.
    ThemeTree* tree() const;
    CodeArea* textArea() const;
    PreviewCanvas* preview() const;
    QLabel* sizeLabel() const;
    QLabel* treeHeaderLabel() const;
    QLabel* usedByLabel() const;
    MainToolbar* toolbar() const;
    MainMenuBar* menus() const;
    // The window's controller of that class, such as ReplaceCommand.
    template <class Command> Command& command() const
    {
        auto* found = window->findChild<Command*>(QString(), Qt::FindDirectChildrenOnly);
        Q_ASSERT(found);
        return *found;
    }

private:
    void start(const QUrl& makerSite);
};
