/*
 * Implements DesktopServices by forwarding the file manager, Trash and open-with requests to
 * FileManager, and the open requests to QDesktopServices; each method returns its callee's result
 * unchanged.
 */
#include "FreedesktopServices.h"

#include "FileManager.h"

#include <QDesktopServices>
#include <QUrl>

void FreedesktopServices::revealInFileManager(const QString& path)
{
    FileManager::showItem(path);
}

bool FreedesktopServices::trashItem(const QString& path, QString* reason)
{
    return FileManager::moveToTrash(path, reason);
}

bool FreedesktopServices::openFileWith(const QString& documentPath, const QString& applicationPath)
{
    return FileManager::openWith(documentPath, applicationPath);
}

bool FreedesktopServices::openDocument(const QString& path)
{
    // The local path becomes a file URL, so the desktop opens it with the default application for
    // its type.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool FreedesktopServices::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
