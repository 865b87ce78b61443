#include "MainWindow.h"

#include "MainToolbar.h"
#include "PageFollower.h"
#include "TextDocument.h"
#include "TextPane.h"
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
    m_window.m_text->document().followRename(from, to);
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

void MainWindow::Host::showTheme(const QString& folder)
{
    m_window.showTheme(folder);
}

bool MainWindow::Host::relistFolder(const QString& folderPath, const QString& itemPath)
{
    return m_window.themeTree->relistFolder(folderPath, itemPath);
}

void MainWindow::Host::selectedRenamed(const QString& name, const QString& path)
{
    m_window.m_page->followMove(m_window.themeTree->selectedPath(), path);
    m_window.themeTree->renameSelectedRow(name, path);
    m_window.reloadSelectedItem();
    m_window.themeTree->viewport()->update();
}

void MainWindow::Host::selectedTrashed()
{
    m_window.m_page->followMove(m_window.themeTree->selectedPath(), QString());
    m_window.themeTree->removeSelectedRow();
    m_window.m_state.selectedTrashed();
    m_window.toolbar->apply(m_window.m_state);
    // The area never writes its text back to a file that is now in the Trash: its tie goes
    // with the text.
    m_window.showEmptyPreview();
    m_window.rebuildReferences();
    m_window.updateMenuItems();
}
