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
#include "ProgramGlobals.h"
#include "SearchWindow.h"
#include "ThemeTree.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>

// The commands of the toolbar and the menus.

void MainWindow::Toolbar11_Action(QAction* item)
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
    if (ListBox2->selectedRow())
        ListBox2->clearSelection();
    ListBox2->clear();
    showEmptyPreview();
    ListBox2->listfiles(path, nullptr);
    currentSiteFolder = path;
    Toolbar11->SearchTheme->setEnabled(true);
    Toolbar11->CheckReferences->setEnabled(true);
    Toolbar11->Saveas->setEnabled(true);
    StaticText5->setText(QFileInfo(path).fileName() + QStringLiteral(" files"));
    rebuildReferences();
    Event_EnableMenuItems();
}

void MainWindow::revealSelected()
{
    const QString path = ListBox2->selectedPath();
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
    QTreeWidgetItem* row = ListBox2->selectedRow();
    const QString path = ListBox2->selectedPath();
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
    ListBox2->setCurrentItem(nullptr);
    ListBox2->clearSelection();
    delete row;
    for (QAction* button : {Toolbar11->Reveal, Toolbar11->Rename, Toolbar11->EditText,
                            Toolbar11->EditImage, Toolbar11->Replace})
        button->setEnabled(false);
    // The area never writes its text back to a file that is now in the Trash: its tie goes
    // with the text.
    showEmptyPreview();
    rebuildReferences();
    Event_EnableMenuItems();
}

void MainWindow::showColors()
{
    const QString prompt = QStringLiteral("Select a Color");
    // With the caret on a colour value the picker changes that value.
    if (EditField1->isVisibleTo(this) && !currentTextFile().isEmpty()) {
        if (const std::optional<ColorValue> value = m_swatches->valueAtCaret()) {
            const QColor chosen = Dialogs::instance().chooseColor(this, prompt, value->color);
            if (chosen.isValid())
                EditField1->replaceOffsets(static_cast<int>(value->start),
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
    if (QApplication::focusWidget() == EditField1) {
        EditField1->copy();
        return;
    }
    const QString path = ListBox2->selectedPath();
    if (!ItemPath::canBuild(path) || !QFileInfo::exists(path))
        return;
    if (std::unique_ptr<QMimeData> copied = pictureMimeData(path))
        QGuiApplication::clipboard()->setMimeData(copied.release());
}

void MainWindow::Event_EnableMenuItems()
{
    Menus->resetToDefaults();
    if (!currentSiteFolder.isEmpty()) {
        Menus->FileSaveAs->setEnabled(true);
        Menus->FileCheckReferences->setEnabled(true);
    }
    if (ListBox2->selectedRow())
        Menus->FileSaveItemAs->setEnabled(true);
    if (EditField1->isVisibleTo(this)) {
        Menus->EditFind->setEnabled(true);
        Menus->EditSelectAll->setEnabled(true);
    }
    Menus->EditEarlierVersions->setEnabled(!currentTextFile().isEmpty());
    const bool textSelected =
        QApplication::focusWidget() == EditField1 && EditField1->hasSelectedText();
    Menus->EditCopy->setEnabled(textSelected || m_selectedIsPicture);
}
