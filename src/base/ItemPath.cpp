#include "ItemPath.h"

#include <QFileInfo>

namespace ItemPath
{

bool canBuild(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isAbsolute();
}

bool isOnDisk(const QString& path)
{
    if (!canBuild(path))
        return false;
    const QFileInfo item(path);
    return item.exists() || item.isSymLink();
}

bool isHiddenName(QStringView name)
{
    return name.startsWith(u'.');
}

} // namespace ItemPath
