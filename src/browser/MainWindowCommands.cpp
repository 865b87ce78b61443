#include "MainWindow.h"

#include "CodeArea.h"
#include "ColorSwatches.h"
#include "DesktopServices.h"
#include "Dialogs.h"
#include "ItemPath.h"
#include "MainMenuBar.h"
#include "MainToolbar.h"
#include "PictureClipboard.h"
#include "PreviewCanvas.h"
#include "SearchWindow.h"
#include "ThemeTree.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>

// The commands of the toolbar and the menus.

void MainWindow::runToolbarItem(QAction* item)
{
    const QString name = item->objectName();
    if (name == QLatin1String("Openbtn"))
        openTheme();
    else if (name == QLatin1String("SearchTheme"))
        SearchWindow::openFor(currentSiteFolder);
    else if (name == QLatin1String("CheckReferences"))
        checkReferences();
    else if (name == QLatin1String("Reveal"))
        revealSelected();
    else if (name == QLatin1String("Delete"))
        deleteSelected();
    else if (name == QLatin1String("Find"))
        showFind();
    else if (name == QLatin1String("Colors"))
        showColors();
    else if (name == QLatin1String("Saveas"))
        saveThemeCopy();
    else if (name == QLatin1String("Rename"))
        renameSelected();
    else if (name == QLatin1String("Replace"))
        replaceImage();
    else if (name == QLatin1String("EditText"))
        editSelectedText();
    else if (name == QLatin1String("EditImage"))
        editSelectedImage();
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
    currentSiteFolder = path;
    toolbar->SearchTheme->setEnabled(true);
    toolbar->CheckReferences->setEnabled(true);
    toolbar->Saveas->setEnabled(true);
    treeHeaderLabel->setText(QFileInfo(path).fileName() + QStringLiteral(" files"));
    rebuildReferences();
    updateMenuItems();
}

void MainWindow::revealSelected()
{
    const QString path = themeTree->selectedPath();
    if (!ItemPath::isOnDisk(path))
        return;
    DesktopServices::instance().revealInFileManager(path);
}

void MainWindow::deleteSelected()
{
    if (!Dialogs::instance().confirm(
            this, {QStringLiteral("Are you sure you want to trash the selected item?"),
                   QStringLiteral("This action cannot be undone. "), QStringLiteral("Trash")}))
        return;
    QTreeWidgetItem* row = themeTree->selectedRow();
    const QString path = themeTree->selectedPath();
    if (!row || !ItemPath::isOnDisk(path))
        return;
    QString reason;
    if (!DesktopServices::instance().trashItem(path, &reason)) {
        Dialogs::instance().showMessage(
            this, QStringLiteral("\u201C%1\u201D could not be moved to the Trash: %2.")
                      .arg(QFileInfo(path).fileName(), reason));
        return;
    }
    row->setExpanded(false);
    // No row is selected afterwards: the list must not move the selection to a neighbour.
    themeTree->setCurrentItem(nullptr);
    themeTree->clearSelection();
    delete row;
    for (QAction* button : {toolbar->Reveal, toolbar->Rename, toolbar->EditText, toolbar->EditImage,
                            toolbar->Replace})
        button->setEnabled(false);
    // The area never writes its text back to a file that is now in the Trash: its tie goes
    // with the text.
    showEmptyPreview();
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

void MainWindow::copySelectedPicture()
{
    if (QApplication::focusWidget() == textArea) {
        textArea->copy();
        return;
    }
    const QString path = themeTree->selectedPath();
    if (!ItemPath::canBuild(path) || !QFileInfo::exists(path))
        return;
    if (std::unique_ptr<QMimeData> copied = pictureMimeData(path))
        QGuiApplication::clipboard()->setMimeData(copied.release());
}

void MainWindow::updateMenuItems()
{
    menus->resetToDefaults();
    if (!currentSiteFolder.isEmpty()) {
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
