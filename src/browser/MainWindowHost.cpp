#include "MainWindow.h"

#include "MainToolbar.h"
#include "TextAreaBinding.h"
#include "ThemeReferences.h"
#include "ThemeTree.h"

#include <QAction>

// What the commands see of the window: its theme, its selection and its text edits, and how it
// shows an item that a command changed.

QString MainWindow::Host::themeFolder() const
{
    return m_window.m_themeFolder;
}

bool MainWindow::Host::hasSelection() const
{
    return m_window.themeTree->selectedRow() != nullptr;
}

QString MainWindow::Host::selectedPath() const
{
    return m_window.themeTree->selectedPath();
}

QString MainWindow::Host::selectedName() const
{
    const QTreeWidgetItem* row = m_window.themeTree->selectedRow();
    return row ? row->text(ThemeTree::NameColumn) : QString();
}

QString MainWindow::Host::textFile() const
{
    return m_window.currentTextFile();
}

bool MainWindow::Host::commitTextFile()
{
    return m_window.commitTextFile();
}

void MainWindow::Host::textFileRenamed(const QString& from, const QString& to)
{
    m_window.m_textBinding->document().followRename(from, to);
}

const ReferenceIndex* MainWindow::Host::freshReferenceIndex()
{
    return m_window.m_references->freshIndex(m_window.m_themeFolder);
}

const ReferenceIndex* MainWindow::Host::finishedReferenceIndex()
{
    return m_window.m_references->finishedIndex();
}

void MainWindow::Host::themeChanged()
{
    m_window.rebuildReferences();
}

void MainWindow::Host::reloadSelectedItem()
{
    m_window.reloadSelectedItem();
}

bool MainWindow::Host::relistFolder(const QString& folderPath, const QString& itemPath)
{
    ThemeTree* tree = m_window.themeTree;
    QTreeWidgetItem* folderRow = tree->shownRow(folderPath);
    if (!folderRow)
        return false;
    folderRow->setExpanded(false);
    folderRow->setExpanded(true);
    for (int i = 0; i < folderRow->childCount(); ++i) {
        QTreeWidgetItem* row = folderRow->child(i);
        if (row->text(ThemeTree::PathColumn) == itemPath) {
            tree->setCurrentItem(row);
            if (!row->isSelected())
                row->setSelected(true);
            tree->scrollToItem(row);
            break;
        }
    }
    return true;
}

void MainWindow::Host::selectedRenamed(const QString& name, const QString& path)
{
    if (QTreeWidgetItem* row = m_window.themeTree->selectedRow()) {
        row->setText(ThemeTree::NameColumn, name);
        row->setText(ThemeTree::PathColumn, path);
    }
    m_window.reloadSelectedItem();
    m_window.themeTree->viewport()->update();
}

void MainWindow::Host::selectedTrashed()
{
    ThemeTree* tree = m_window.themeTree;
    QTreeWidgetItem* row = tree->selectedRow();
    row->setExpanded(false);
    // No row is selected afterwards: the list must not move the selection to a neighbour.
    tree->setCurrentItem(nullptr);
    tree->clearSelection();
    delete row;
    MainToolbar* toolbar = m_window.toolbar;
    for (QAction* button : {toolbar->Reveal, toolbar->Rename, toolbar->EditText, toolbar->EditImage,
                            toolbar->Replace})
        button->setEnabled(false);
    // The area never writes its text back to a file that is now in the Trash: its tie goes
    // with the text.
    m_window.showEmptyPreview();
    m_window.rebuildReferences();
    m_window.updateMenuItems();
}
