#include "MainWindow.h"

#include "CodeArea.h"
#include "ColorSwatches.h"
#include "CopyCommands.h"
#include "DeleteCommand.h"
#include "DesktopServices.h"
#include "Dialogs.h"
#include "EditorLauncher.h"
#include "FindCommand.h"
#include "MainMenuBar.h"
#include "MainToolbar.h"
#include "PictureDropTarget.h"
#include "PicturePreview.h"
#include "PreviewCanvas.h"
#include "ReferenceCheck.h"
#include "RenameCommand.h"
#include "ReplaceCommand.h"
#include "SearchWindow.h"
#include "ThemeTree.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

// The toolbar and the menus: the window's own commands, and the controllers that run the rest.

namespace
{
// Runs the action on the focused text control, whichever kind of control it is.
template <typename Action> void withFocusedTextControl(Action action)
{
    QWidget* focused = QApplication::focusWidget();
    if (auto* area = qobject_cast<QPlainTextEdit*>(focused))
        action(area);
    else if (auto* code = qobject_cast<CodeArea*>(focused))
        action(code);
    else if (auto* field = qobject_cast<QLineEdit*>(focused))
        action(field);
}
} // namespace

void MainWindow::buildCommands()
{
    Dialogs& dialogs = Dialogs::instance();
    DesktopServices& desktop = DesktopServices::instance();
    m_copy = new CopyCommands(m_host, dialogs, desktop, this);
    m_rename = new RenameCommand(m_host, dialogs, this);
    m_replace = new ReplaceCommand(m_host, dialogs, this);
    m_delete = new DeleteCommand(m_host, dialogs, desktop, this);
    m_editors = new EditorLauncher(m_host, dialogs, desktop, settings(), this);
    m_referenceCheck = new ReferenceCheck(m_host, this);
    m_find = new FindCommand(textArea, this);
    connect(m_referenceCheck, &ReferenceCheck::showRequested, this, &MainWindow::showReferenceAt);
    connect(m_replace, &ReplaceCommand::nothingSelected, m_picture->canvas(),
            qOverload<>(&QWidget::update));
    connect(m_picture->dropTarget(), &PictureDropTarget::DropObject, m_replace,
            &ReplaceCommand::pictureDropped);
    connect(themeTree, &QTreeWidget::itemDoubleClicked, m_editors,
            &EditorLauncher::openSelectedInEditor);
}

void MainWindow::connectToolbar()
{
    const auto run = [this](QAction* item, auto* receiver, auto command) {
        connect(item, &QAction::triggered, receiver, command);
    };
    run(toolbar->Openbtn, this, &MainWindow::openTheme);
    run(toolbar->SearchTheme, this, [this] { SearchWindow::openFor(m_themeFolder); });
    run(toolbar->CheckReferences, m_referenceCheck, &ReferenceCheck::checkReferences);
    run(toolbar->Saveas, m_copy, &CopyCommands::saveThemeCopy);
    run(toolbar->Reveal, m_editors, &EditorLauncher::revealSelected);
    run(toolbar->Rename, m_rename, &RenameCommand::renameSelected);
    run(toolbar->Delete, m_delete, &DeleteCommand::deleteSelected);
    run(toolbar->EditText, m_editors, &EditorLauncher::editSelectedText);
    run(toolbar->Find, m_find, &FindCommand::showFind);
    run(toolbar->EditImage, m_editors, &EditorLauncher::editSelectedImage);
    run(toolbar->Replace, m_replace, &ReplaceCommand::replaceImage);
    run(toolbar->Colors, this, &MainWindow::showColors);
}

void MainWindow::connectMenus()
{
    connect(menus, &MainMenuBar::enableMenuItems, this, &MainWindow::updateMenuItems);
    connect(menus->FileQuit, &QAction::triggered, this, &QWidget::close);
    connect(menus->EditCopy, &QAction::triggered, this, &MainWindow::copySelection);
    // Paste and Select All do nothing themselves: the focused text control does its own.
    connect(menus->EditPaste, &QAction::triggered, this,
            [] { withFocusedTextControl([](auto* control) { control->paste(); }); });
    connect(menus->EditSelectAll, &QAction::triggered, this,
            [] { withFocusedTextControl([](auto* control) { control->selectAll(); }); });
    connect(menus->EditFind, &QAction::triggered, m_find, &FindCommand::showFind);
    connect(menus->EditEarlierVersions, &QAction::triggered, this,
            &MainWindow::showEarlierVersions);
    connect(menus->FileSaveAs, &QAction::triggered, m_copy, &CopyCommands::saveThemeCopy);
    connect(menus->FileSaveItemAs, &QAction::triggered, m_copy, &CopyCommands::saveSelectedItemAs);
    connect(menus->FileCheckReferences, &QAction::triggered, m_referenceCheck,
            &ReferenceCheck::checkReferences);
}

void MainWindow::openTheme()
{
    const QString folder = Dialogs::instance().chooseFolder(
        this, {QStringLiteral("Select"), QStringLiteral("Select"),
               QStringLiteral("Select a theme folder"), QString()});
    if (folder.isEmpty())
        return;
    // The shown file's edits belong to the theme being left: they are saved first.
    if (!releaseTextFile())
        return;
    const QString path = QFileInfo(folder).absoluteFilePath();
    if (themeTree->selectedRow())
        themeTree->clearSelection();
    themeTree->clear();
    showEmptyPreview();
    themeTree->listfiles(path, nullptr);
    m_themeFolder = path;
    toolbar->SearchTheme->setEnabled(true);
    toolbar->CheckReferences->setEnabled(true);
    toolbar->Saveas->setEnabled(true);
    treeHeaderLabel->setText(QFileInfo(path).fileName() + QStringLiteral(" files"));
    rebuildReferences();
    updateMenuItems();
}

void MainWindow::showColors()
{
    const QString prompt = QStringLiteral("Select a Color");
    // With the caret on a colour value the picker changes that value.
    if (textArea->isVisibleTo(this) && !currentTextFile().isEmpty()) {
        if (const std::optional<ColorValue> value = m_swatches->valueAtCaret()) {
            const QColor chosen = Dialogs::instance().chooseColor(this, prompt, value->color);
            if (chosen.isValid())
                textArea->replaceOffsets(static_cast<int>(value->start),
                                         static_cast<int>(value->start + value->length),
                                         formatColorValue(chosen, *value));
            return;
        }
    }
    // Otherwise the picker is there to look up colours; the choice is not applied anywhere.
    Dialogs::instance().chooseColor(this, prompt, QColor(0, 0, 0));
}

void MainWindow::copySelection()
{
    if (QApplication::focusWidget() == textArea) {
        textArea->copy();
        return;
    }
    m_copy->copySelectedPicture();
}

void MainWindow::updateMenuItems()
{
    menus->resetToDefaults();
    if (!m_themeFolder.isEmpty()) {
        menus->FileSaveAs->setEnabled(true);
        menus->FileCheckReferences->setEnabled(true);
    }
    if (themeTree->selectedRow())
        menus->FileSaveItemAs->setEnabled(true);
    if (textArea->isVisibleTo(this)) {
        menus->EditFind->setEnabled(true);
        menus->EditSelectAll->setEnabled(true);
    }
    menus->EditEarlierVersions->setEnabled(!currentTextFile().isEmpty());
    const bool textSelected =
        QApplication::focusWidget() == textArea && textArea->hasSelectedText();
    menus->EditCopy->setEnabled(textSelected || m_selectedIsPicture);
}
