#include "ItemPath.h"

#include "SystemReason.h"

#include <QFile>
#include <QFileInfo>

#include <QStringList>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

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

namespace
{

// The system's folders of processes, devices and kernel settings: their files claim to be
// regular but are endless or block, and no theme lives there. /dev/shm is the exception, a
// memory file system of ordinary files, where a scratch copy of a theme may well be.
bool isSystemItem(const QString& path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    const QStringList system{QStringLiteral("/proc"), QStringLiteral("/sys"),
                             QStringLiteral("/dev")};
    for (const QString& at : {path, resolved}) {
        if (at.isEmpty() || isAtOrInside(at, QStringLiteral("/dev/shm")))
            continue;
        for (const QString& folder : system) {
            if (isAtOrInside(at, folder))
                return true;
        }
    }
    return false;
}

struct Examined {
    Openable kind;
    int error = 0; // why stat failed, for Missing
};

Examined examine(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {Openable::Missing, errno};
    if (isSystemItem(QFileInfo(path).absoluteFilePath()))
        return {Openable::Other};
    if (S_ISDIR(st.st_mode))
        return {Openable::Folder};
    return {S_ISREG(st.st_mode) ? Openable::File : Openable::Other};
}

} // namespace

Openable openableAs(const QString& path)
{
    return examine(path).kind;
}

QString whyNotOpenable(const QString& path)
{
    const Examined examined = examine(path);
    switch (examined.kind) {
    case Openable::Missing:
        switch (examined.error) {
        case ENOENT:
        case ENOTDIR:
            // A name that was not UTF-8 reached the program with its bytes replaced.
            if (path.contains(QChar::ReplacementCharacter))
                return QStringLiteral("its name is not valid UTF-8");
            return QStringLiteral("No such file or folder");
        case ELOOP:
            return QStringLiteral("a loop of symbolic links");
        case ENAMETOOLONG:
            return QStringLiteral("the path is too long");
        default:
            return systemReason(examined.error);
        }
    case Openable::Other:
        return QStringLiteral("not a folder or a regular file");
    case Openable::Folder:
        // A folder that cannot be listed would open as an empty theme.
        if (::access(QFile::encodeName(path).constData(), R_OK | X_OK) != 0)
            return systemReason(errno);
        return QString();
    case Openable::File:
        return QString();
    }
    return QString();
}

} // namespace ItemPath
