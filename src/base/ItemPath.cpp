#include "ItemPath.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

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

bool isInside(QStringView path, QStringView folder)
{
    // The separator is looked at first: most paths of a theme share their first characters.
    const qsizetype size = folder.size();
    return path.size() > size && path[size] == u'/' && path.first(size) == folder;
}

bool isAtOrInside(QStringView path, QStringView item)
{
    return path == item || isInside(path, item);
}

Openable openableAs(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return Openable::Missing;
    if (S_ISDIR(st.st_mode))
        return Openable::Folder;
    return S_ISREG(st.st_mode) ? Openable::File : Openable::Other;
}

} // namespace ItemPath
