/*
 * Narrows a file-system model to folders, files with a desktop suffix in any case, and executable
 * regular files.
 */
#include "ApplicationFilter.h"

#include <QFileSystemModel>

bool ApplicationFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Any other source model keeps every row.
    if (!files)
        return true;
    const QFileInfo item = files->fileInfo(files->index(sourceRow, 0, sourceParent));
    if (item.isDir())
        return true;
    return item.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0 ||
           (item.isFile() && item.isExecutable());
}
