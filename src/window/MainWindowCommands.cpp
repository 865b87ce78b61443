#include "MainWindow.h"

#include "CodeArea.h"
#include "CopyCommands.h"
#include "DeleteCommand.h"
#include "EditorLauncher.h"
#include "FindCommand.h"
#include "FocusedTextControl.h"
#include "MainMenuBar.h"
#include "MainToolbar.h"
#include "OpenCommand.h"
#include "PageFollower.h"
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

// The toolbar and the menus, each item connected to the controller that runs its command.

void MainWindow::buildCommands(Dialogs& dialogs, DesktopServices& desktop,
                               const VersionedSave& saves)
{
    m_open = new OpenCommand(m_host, dialogs, settings(), this);
    m_copy = new CopyCommands(m_host, dialogs, desktop, this);
    m_rename = new RenameCommand(m_host, dialogs, saves, this);
    m_replace = new ReplaceCommand(m_host, dialogs, this);
    m_delete = new DeleteCommand(m_host, dialogs, desktop, this);
    m_editors = new EditorLauncher(m_host, dialogs, desktop, settings(), this);
    m_referenceCheck = new ReferenceCheck(m_host, this);
    m_find = new FindCommand(m_text->area(), this);
    connect(m_referenceCheck, &ReferenceCheck::showRequested, this, &MainWindow::showReferenceAt);
    connect(m_text, &TextPane::findNextRequested, m_find, &FindCommand::findNext);
    connect(m_replace, &ReplaceCommand::nothingSelected, m_picture->canvas(),
            qOverload<>(&QWidget::update));
    connect(m_picture->dropTarget(), &PictureDropTarget::pictureDropped, m_replace,
            &ReplaceCommand::pictureDropped);
    connect(themeTree, &QTreeWidget::itemDoubleClicked, m_editors,
            &EditorLauncher::openSelectedInEditor);
}

void MainWindow::connectToolbar()
{
    const auto run = [this](QAction* item, auto* receiver, auto command) {
        connect(item, &QAction::triggered, receiver, command);
    };
    run(toolbar->openTheme, m_open, &OpenCommand::chooseTheme);
    run(toolbar->searchTheme, this, [this] { SearchWindow::openFor(m_themeFolder); });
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

void MainWindow::connectMenus()
{
    const auto run = [this](QAction* item, auto* receiver, auto command) {
        connect(item, &QAction::triggered, receiver, command);
    };
    connect(menus, &MainMenuBar::enableMenuItems, this, &MainWindow::updateMenuItems);
    // A recent theme's folder may have gone since the menu was filled.
    connect(menus->openRecent, &QMenu::aboutToShow, this,
            [this] { m_open->fillRecentMenu(menus->openRecent); });
    m_open->fillRecentMenu(menus->openRecent);
    run(menus->openTheme, m_open, &OpenCommand::chooseTheme);
    run(menus->saveThemeCopy, m_copy, &CopyCommands::saveThemeCopy);
    run(menus->saveItemAs, m_copy, &CopyCommands::saveSelectedItemAs);
    run(menus->checkReferences, m_referenceCheck, &ReferenceCheck::checkReferences);
    run(menus->quit, this, &QWidget::close);
    run(menus->copy, this, &MainWindow::copySelection);
    run(menus->paste, this, &FocusedTextControl::paste);
    run(menus->selectAll, this, &FocusedTextControl::selectAll);
    run(menus->find, m_find, &FindCommand::showFind);
    run(menus->earlierVersions, m_text, &TextPane::showEarlierVersions);
}

void MainWindow::copySelection()
{
    if (QApplication::focusWidget() == m_text->area()) {
        m_text->area()->copy();
        return;
    }
    m_copy->copySelectedPicture();
}

void MainWindow::updateMenuItems()
{
    const CodeArea* textArea = m_text->area();
    BrowserState::Shown shown = m_state.shown();
    shown.rowSelected = themeTree->selectedRow() != nullptr;
    shown.textShown = m_text->isShown();
    shown.textFileTied = !currentTextFile().isEmpty();
    shown.textSelected = QApplication::focusWidget() == textArea && textArea->hasSelectedText();
    shown.pictureSelected = m_selectedIsPicture;
    m_state.setShown(shown);
    menus->apply(m_state);
    m_page->updateToggles();
}
