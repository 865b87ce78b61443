// The main window's ways of opening a theme: Open, File > Open Recent, the command line and
// a drop all end in showTheme().
#include "MainWindow.h"

#include "ItemPath.h"
#include "MainMenuBar.h"
#include "MainToolbar.h"
#include "OpenCommand.h"
#include "Settings.h"
#include "ThemeTree.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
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

// The path as the menu shows it, the home folder written "~".
QString shownPath(const QString& path)
{
    const QString home = QDir::homePath();
    if (ItemPath::isAtOrInside(path, home))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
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
    hidePagePreview();
    themeTree->listFolder(path, nullptr);
    m_themeFolder = path;
    m_state.themeOpened();
    toolbar->apply(m_state);
    const QString name = QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName();
    treeHeaderLabel->setText(name + QStringLiteral(" files"));
    setWindowTitle(name + QStringLiteral(" — Vellumary"));
    setAccessibleName(windowTitle());
    settings().noteThemeOpened(path);
    fillRecentMenu();
    rebuildReferences();
    updateMenuItems();
    if (!selected.isEmpty())
        themeTree->selectPath(selected);
}

void MainWindow::fillRecentMenu()
{
    QMenu* menu = menus->openRecent;
    menu->clear();
    const QStringList recent = settings().recentThemes();
    for (const QString& folder : recent) {
        QAction* item = menu->addAction(shownPath(folder));
        item->setData(folder);
        // A theme whose folder is gone stays listed, so that the user sees what it was.
        item->setEnabled(QFileInfo(folder).isDir());
        connect(item, &QAction::triggered, this, [this, folder] { m_open->openTheme(folder); });
    }
    if (recent.isEmpty())
        menu->addAction(QStringLiteral("No Recent Themes"))->setEnabled(false);
    menu->addSeparator();
    QAction* clear = menu->addAction(QStringLiteral("Clear Menu"));
    clear->setObjectName(QStringLiteral("FileClearRecent"));
    clear->setEnabled(!recent.isEmpty());
    connect(clear, &QAction::triggered, this, [this] {
        settings().clearRecentThemes();
        fillRecentMenu();
    });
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
        m_open->openTheme(item);
        return;
    }
    const bool inTheme = !m_themeFolder.isEmpty() && ItemPath::isInside(item, m_themeFolder);
    if (!inTheme || !themeTree->selectPath(item))
        showTheme(QFileInfo(item).path(), item);
}
