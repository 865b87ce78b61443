/*
 * Makes the window's commands from its host and controls, sends their show requests to
 * showReferenceAt(), and refreshes the menus whenever one is about to open.
 */
#include "MainWindow.h"

#include "CodeArea.h"
#include "MainMenuBar.h"
#include "PageFollower.h"
#include "TextPane.h"
#include "ThemeTree.h"
#include "WindowCommands.h"

#include <QApplication>

// The commands of the toolbar and the menus, and what the menus enable.

void MainWindow::buildCommands(Dialogs& dialogs, DesktopServices& desktop,
                               const VersionedSave& saves)
{
    m_commands = new WindowCommands(
        {m_host, dialogs, desktop, settings(), saves, m_text, m_picture, themeTree, toolbar, menus},
        this);
    connect(m_commands, &WindowCommands::showRequested, this, &MainWindow::showReferenceAt);
    connect(menus, &MainMenuBar::enableMenuItems, this, &MainWindow::updateMenuItems);
}

void MainWindow::updateMenuItems()
{
    const CodeArea* textArea = m_text->area();
    // Starts from the current Shown so fields not set here keep their values.
    BrowserState::Shown shown = m_state.shown();
    shown.rowSelected = themeTree->selectedRow() != nullptr;
    shown.textShown = m_text->isShown();
    shown.textFileTied = !currentTextFile().isEmpty();
    // Text counts as selected only while the text area has focus and a selection in it.
    shown.textSelected = QApplication::focusWidget() == textArea && textArea->hasSelectedText();
    shown.pictureSelected = m_selectedIsPicture;
    m_state.setShown(shown);
    menus->apply(m_state);
    // The page preview's toggles are refreshed along with the menus.
    m_page->updateToggles();
}
