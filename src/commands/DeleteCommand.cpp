/*
 * Moves the selected item to the Trash once the user confirms in a dialog over the window. It
 * tells the host only when the trash succeeded. A failure is reported with the file's name and the
 * reason the desktop services gave.
 */
#include "DeleteCommand.h"

#include "CommandHost.h"
#include "DesktopServices.h"
#include "Dialogs.h"
#include "ItemPath.h"

#include <QFileInfo>
#include <QWidget>

DeleteCommand::DeleteCommand(CommandHost& host, Dialogs& dialogs, DesktopServices& desktop,
                             QWidget* window)
    : QObject(window), m_host(host), m_dialogs(dialogs), m_desktop(desktop), m_window(window)
{
}

void DeleteCommand::deleteSelected()
{
    // The user is asked before the selection is read. A cancel ends the command with nothing
    // touched.
    if (!m_dialogs.confirm(
            m_window, {QStringLiteral("Are you sure you want to trash the selected item?"),
                       QStringLiteral("This action cannot be undone. "), QStringLiteral("Trash")}))
        return;
    const QString path = m_host.selectedPath();
    // Without a selection, or with a path not on disk, the command ends silently even after the
    // user confirmed.
    if (!m_host.hasSelection() || !ItemPath::isOnDisk(path))
        return;
    QString reason;
    if (!m_desktop.trashItem(path, &reason)) {
        m_dialogs.showMessage(m_window,
                              QStringLiteral("\u201C%1\u201D could not be moved to the Trash: %2.")
                                  .arg(QFileInfo(path).fileName(), reason));
        return;
    }
    // Reached only after a successful trash.
    m_host.selectedTrashed();
}
