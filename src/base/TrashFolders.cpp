#include "TrashFolders.h"

#include "FileDescriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TrashFolders
{
namespace
{

QString inFolder(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// ".Trash", or ".Trash-" and a user id.
bool isTrashName(const char* name)
{
    constexpr char kTrash[] = ".Trash";
    if (std::strncmp(name, kTrash, sizeof kTrash - 1) != 0)
        return false;
    const char* rest = name + sizeof kTrash - 1;
    if (*rest == '\0')
        return true;
    if (*rest != '-' || rest[1] == '\0')
        return false;
    for (const char* digit = rest + 1; *digit; ++digit) {
        if (*digit < '0' || *digit > '9')
            return false;
    }
    return true;
}

// Creates every missing folder of the absolute path with mode 0700, as the freedesktop base
// directory and Trash conventions ask for the user's data folder and the Trash. True when
// the whole path is there as folders.
bool makePrivateFolders(const QString& path)
{
    if (!QDir::isAbsolutePath(path)) {
        errno = ENOENT;
        return false;
    }
    QString folder;
    for (const QString& part : QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        folder += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(folder);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    if (QFileInfo(path).isDir())
        return true;
    errno = ENOTDIR;
    return false;
}

// A folder of the user's own, made when missing; never a link, never someone else's folder.
bool makeOwnFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status {
    };
    if (::lstat(native.constData(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    if (status.st_uid != ::getuid()) {
        errno = EACCES;
        return false;
    }
    return true;
}

bool makeTrashAt(const QString& folder)
{
    return makeOwnFolder(folder) && makeOwnFolder(inFolder(folder, QStringLiteral("files"))) &&
           makeOwnFolder(inFolder(folder, QStringLiteral("info")));
}

// The home Trash: "Trash" in the generic data folder ($XDG_DATA_HOME, else ~/.local/share).
QString homeTrash()
{
    const QString dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return dataFolder.isEmpty() ? QString() : dataFolder + QStringLiteral("/Trash");
}

// The home Trash may not exist yet: the mount it will be on is the one of the closest folder
// above it that does.
QString closestExistingFolder(QString path)
{
    while (!QFileInfo(path).isDir() && path != QStringLiteral("/"))
        path = QFileInfo(path).absolutePath();
    return path;
}

// The Trash at the top of a mount: the administrator's shared ".Trash" (a real folder with the
// sticky bit, one folder per user inside) when there is one that takes the user, else the
// user's own ".Trash-<user id>".
Trash topTrash(const QString& top)
{
    const QString user = QString::number(::getuid());
    const QString shared = inFolder(top, QStringLiteral(".Trash"));
    struct stat status {
    };
    if (::lstat(QFile::encodeName(shared).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
        (status.st_mode & S_ISVTX) != 0) {
        const QString mine = inFolder(shared, user);
        if (makeTrashAt(mine))
            return {mine, top};
    }
    const QString own = inFolder(top, QStringLiteral(".Trash-") + user);
    if (makeTrashAt(own))
        return {own, top};
    return {};
}

} // namespace

bool isMountTop(int folderFd)
{
    struct statx status {
    };
    if (::statx(folderFd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_INO, &status) == 0 &&
        (status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0)
        return (status.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    // Kernels that do not tell: another device above, or no folder above at all.
    struct stat here {
    };
    struct stat above {
    };
    if (::fstat(folderFd, &here) != 0 || ::fstatat(folderFd, "..", &above, 0) != 0)
        return false;
    return here.st_dev != above.st_dev || here.st_ino == above.st_ino;
}

QString mountTopOf(const QString& folder)
{
    QString at = QFileInfo(folder).canonicalFilePath();
    while (!at.isEmpty()) {
        const FileDescriptor opened(
            ::open(QFile::encodeName(at).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!opened.isOpen())
            return {};
        if (at == QStringLiteral("/") || isMountTop(opened.get()))
            return at;
        // A canonical path holds no links, so the folder above is the one its text names.
        at = QFileInfo(at).absolutePath();
    }
    return {};
}

bool isFileSystemTrash(int folderFd, const char* name)
{
    return isTrashName(name) && isMountTop(folderFd);
}

Trash trashFor(const QString& folder)
{
    const QString home = homeTrash();
    const QString top = mountTopOf(folder);
    if (home.isEmpty() || top.isEmpty()) {
        errno = ENOENT;
        return {};
    }
    // Items move into a Trash by a rename, which works only within one mount.
    if (top == mountTopOf(closestExistingFolder(home))) {
        if (makePrivateFolders(inFolder(home, QStringLiteral("files"))) &&
            makePrivateFolders(inFolder(home, QStringLiteral("info"))))
            return {home, {}};
        return {};
    }
    return topTrash(top);
}

} // namespace TrashFolders
