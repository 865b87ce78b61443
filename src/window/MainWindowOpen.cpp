// The main window's ways of opening a theme: Open, File > Open Recent, the command line and
// a drop all end in showTheme().
#include "MainWindow.h"

#include "ItemPath.h"
#include "MainMenuBar.h"
#include "MainToolbar.h"
#include "OpenCommand.h"
#include "PageFollower.h"
#include "Settings.h"
#include "ThemeRoot.h"
#include "ThemeTree.h"
#include "WindowCommands.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>

namespace
{

// The folder or regular file a drag brings, or empty text when it brings none.
QString droppedItem(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().constFirst();
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    const ItemPath::Openable openable = ItemPath::openableAs(path);
    if (openable != ItemPath::Openable::Folder && openable != ItemPath::Openable::File)
        return {};
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

void MainWindow::showTheme(const QString& folder, const QString& selected)
{
    // The shown file's edits belong to the theme being left: they are saved first.
    if (!releaseTextFile())
        return;
    const QString path = QFileInfo(folder).absoluteFilePath();
    if (themeTree->selectedRow())
        themeTree->clearSelection();
    themeTree->clear();
    showEmptyPreview();
    m_page->hide();
    themeTree->listFolder(path, nullptr);
    m_themeFolder = path;
    m_state.themeOpened();
    toolbar->apply(m_state);
    const QString name = QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName();
    treeHeaderLabel->setText(name + QStringLiteral(" files"));
    setWindowTitle(name + QStringLiteral(" — Vellumary"));
    setAccessibleName(windowTitle());
    settings().noteThemeOpened(path);
    m_commands->open()->fillRecentMenu(menus->openRecent);
    rebuildReferences();
    updateMenuItems();
    if (!selected.isEmpty())
        themeTree->selectPath(selected);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedItem(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString item = droppedItem(event->mimeData());
    if (item.isEmpty())
        return;
    event->acceptProposedAction();
    if (QFileInfo(item).isDir()) {
        m_commands->open()->openTheme(item);
        return;
    }
    const bool inTheme = !m_themeFolder.isEmpty() && ItemPath::isInside(item, m_themeFolder);
    if (!inTheme || !themeTree->selectPath(item))
        showTheme(ThemeRoot::of(item), item);
}
