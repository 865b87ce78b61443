/*
 * Creates the window's command objects, each parented to the window, and wires the window's parts
 * and its toolbar and menu actions to them. Of the parts, only the host, the text pane and the
 * window are kept past the constructor; the rest are passed on or connected there. copySelection
 * is the only command with logic of its own here.
 */
#include "WindowCommands.h"

#include "CodeArea.h"
#include "CommandHost.h"
#include "CopyCommands.h"
#include "DeleteCommand.h"
#include "EditorLauncher.h"
#include "FindCommand.h"
#include "FocusedTextControl.h"
#include "MainMenuBar.h"
#include "MainToolbar.h"
#include "OpenCommand.h"
#include "PictureDropTarget.h"
#include "PicturePreview.h"
#include "PreviewCanvas.h"
#include "ReferenceCheck.h"
#include "RenameCommand.h"
#include "ReplaceCommand.h"
#include "SearchWindow.h"
#include "TextPane.h"
#include "ThemeTree.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

WindowCommands::WindowCommands(const Parts& parts, QWidget* window)
    : QObject(window), m_host(parts.host), m_text(parts.text), m_window(window),
      m_open(new OpenCommand(parts.host, parts.dialogs, parts.settings, window)),
      m_copy(new CopyCommands(parts.host, parts.dialogs, parts.desktop, window)),
      m_rename(new RenameCommand(parts.host, parts.dialogs, parts.saves, window)),
      m_replace(new ReplaceCommand(parts.host, parts.dialogs, window)),
      m_delete(new DeleteCommand(parts.host, parts.dialogs, parts.desktop, window)),
      m_editors(
          new EditorLauncher(parts.host, parts.dialogs, parts.desktop, parts.settings, window)),
      m_referenceCheck(new ReferenceCheck(parts.host, window)),
      m_find(new FindCommand(parts.text->area(), window))
{
    // ReferenceCheck's request is passed on as this object's own signal.
    connect(m_referenceCheck, &ReferenceCheck::showRequested, this, &WindowCommands::showRequested);
    connect(m_text, &TextPane::findNextRequested, m_find, &FindCommand::findNext);
    // qOverload<> picks the argument-less update() among QWidget's overloads, so the canvas
    // repaints when a replace finds nothing selected.
    connect(m_replace, &ReplaceCommand::nothingSelected, parts.picture->canvas(),
            qOverload<>(&QWidget::update));
    // A picture dropped on the preview goes to the replace command.
    connect(parts.picture->dropTarget(), &PictureDropTarget::pictureDropped, m_replace,
            &ReplaceCommand::pictureDropped);
    connect(parts.tree, &QTreeWidget::itemDoubleClicked, m_editors,
            &EditorLauncher::openSelectedInEditor);
    connectToolbar(parts.toolbar);
    connectMenus(parts.menus);
}

void WindowCommands::connectToolbar(MainToolbar* toolbar)
{
    // The generic lambda takes any receiver and member or functor; the receiver is the
    // connection's context, so it ends when the receiver is destroyed.
    const auto run = [this](QAction* item, auto* receiver, auto command) {
        connect(item, &QAction::triggered, receiver, command);
    };
    run(toolbar->openTheme, m_open, &OpenCommand::chooseTheme);
    // The theme folder is read when the action fires, so the search covers the theme open then.
    run(toolbar->searchTheme, this, [this] { SearchWindow::openFor(m_host.themeFolder()); });
    run(toolbar->checkReferences, m_referenceCheck, &ReferenceCheck::checkReferences);
    run(toolbar->saveThemeCopy, m_copy, &CopyCommands::saveThemeCopy);
    run(toolbar->reveal, m_editors, &EditorLauncher::revealSelected);
    run(toolbar->rename, m_rename, &RenameCommand::renameSelected);
    run(toolbar->moveToTrash, m_delete, &DeleteCommand::deleteSelected);
    run(toolbar->editText, m_editors, &EditorLauncher::editSelectedText);
    run(toolbar->find, m_find, &FindCommand::showFind);
    run(toolbar->editPicture, m_editors, &EditorLauncher::editSelectedImage);
    run(toolbar->replacePicture, m_replace, &ReplaceCommand::replaceImage);
    run(toolbar->colors, m_text, &TextPane::chooseColor);
}

void WindowCommands::connectMenus(MainMenuBar* menus)
{
    const auto run = [this](QAction* item, auto* receiver, auto command) {
        connect(item, &QAction::triggered, receiver, command);
    };
    // A recent theme's folder may have gone since the menu was filled.
    connect(menus->openRecent, &QMenu::aboutToShow, this,
            [this, menus] { m_open->fillRecentMenu(menus->openRecent); });
    // Also filled once now, so the menu holds items before it is first opened.
    m_open->fillRecentMenu(menus->openRecent);
    run(menus->openTheme, m_open, &OpenCommand::chooseTheme);
    run(menus->saveThemeCopy, m_copy, &CopyCommands::saveThemeCopy);
    run(menus->saveItemAs, m_copy, &CopyCommands::saveSelectedItemAs);
    run(menus->checkReferences, m_referenceCheck, &ReferenceCheck::checkReferences);
    // Quitting closes the window.
    run(menus->quit, m_window, &QWidget::close);
    run(menus->copy, this, &WindowCommands::copySelection);
    run(menus->paste, this, &FocusedTextControl::paste);
    run(menus->selectAll, this, &FocusedTextControl::selectAll);
    run(menus->find, m_find, &FindCommand::showFind);
    run(menus->earlierVersions, m_text, &TextPane::showEarlierVersions);
}

void WindowCommands::copySelection()
{
    // Only when the text area has focus is its text copied; with focus anywhere else, the selected
    // picture is copied.
    if (QApplication::focusWidget() == m_text->area()) {
        m_text->area()->copy();
        return;
    }
    m_copy->copySelectedPicture();
}
