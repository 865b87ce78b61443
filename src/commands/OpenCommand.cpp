/*
 * Lets the user choose a theme folder, checks that it can be opened, and hands it to the host. It
 * also builds File > Open Recent from the settings' list. Each menu entry opens its folder through
 * the same check, and Clear Menu empties the list and rebuilds the menu in place.
 */
#include "OpenCommand.h"

#include "CommandHost.h"
#include "Dialogs.h"
#include "ItemPath.h"
#include "Settings.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>

namespace
{
// The path as the menu shows it, the home folder written "~".
QString shownPath(const QString& path)
{
    // With home /home/u, the path /home/u/Themes/Dark shows as ~/Themes/Dark. A path outside home
    // is shown unchanged.
    const QString home = QDir::homePath();
    if (ItemPath::isAtOrInside(path, home))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}
} // namespace

OpenCommand::OpenCommand(CommandHost& host, Dialogs& dialogs, Settings& settings, QWidget* window)
    : QObject(window), m_host(host), m_dialogs(dialogs), m_settings(settings), m_window(window)
{
}

void OpenCommand::chooseTheme()
{
    const QString folder =
        m_dialogs.chooseFolder(m_window, {QStringLiteral("Select"), QStringLiteral("Select"),
                                          QStringLiteral("Select a theme folder"), QString()});
    // An empty folder string opens nothing.
    if (!folder.isEmpty())
        openTheme(folder);
}

void OpenCommand::openTheme(const QString& folder)
{
    // A non-empty reason blocks the open and is shown next to the folder's full path.
    if (const QString why = ItemPath::whyNotOpenable(folder); !why.isEmpty()) {
        m_dialogs.showMessage(
            m_window,
            QStringLiteral("\u201C%1\u201D cannot be opened as a theme: %2.").arg(folder, why));
        return;
    }
    m_host.showTheme(folder);
}

void OpenCommand::fillRecentMenu(QMenu* menu)
{
    // The menu is rebuilt from nothing on each fill, so entries never pile up.
    menu->clear();
    const QStringList recent = m_settings.recentThemes();
    for (const QString& folder : recent) {
        QAction* item = menu->addAction(shownPath(folder));
        item->setData(folder);
        // A theme whose folder is gone stays listed, so that the user sees what it was.
        item->setEnabled(QFileInfo(folder).isDir());
        // The folder is captured by value, so each entry keeps opening its own theme.
        connect(item, &QAction::triggered, this, [this, folder] { openTheme(folder); });
    }
    if (recent.isEmpty())
        menu->addAction(QStringLiteral("No Recent Themes"))->setEnabled(false);
    menu->addSeparator();
    QAction* clear = menu->addAction(QStringLiteral("Clear Menu"));
    clear->setObjectName(QStringLiteral("FileClearRecent"));
    clear->setEnabled(!recent.isEmpty());
    // Clearing refills this same menu at once. Once the settings list is empty, that leaves only
    // the disabled placeholder and a disabled Clear Menu.
    connect(clear, &QAction::triggered, this, [this, menu] {
        m_settings.clearRecentThemes();
        fillRecentMenu(menu);
    });
}
