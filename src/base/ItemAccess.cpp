#include "ItemAccess.h"

#include <QFile>
#include <QLocale>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ItemAccess
{

namespace
{
Inspection fromStat(const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        return {Kind::Folder, 0};
    if (!S_ISREG(status.st_mode))
        return {Kind::NotRegular, 0};
    const qint64 size = qint64(status.st_size);
    return {size > kReadLimit ? Kind::TooLarge : Kind::Regular, size};
}
} // namespace

Inspection inspect(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status {
    };
    if (::stat(native.constData(), &status) == 0)
        return fromStat(status);
    if (::lstat(native.constData(), &status) == 0 && S_ISLNK(status.st_mode))
        return {Kind::DanglingLink, 0};
    return {Kind::Missing, 0};
}

QString note(const Inspection& inspection)
{
    switch (inspection.kind) {
    case Kind::NotRegular:
        return QStringLiteral("This item is not a regular file.");
    case Kind::DanglingLink:
        return QStringLiteral("This link leads to an item that does not exist.");
    case Kind::TooLarge:
        return QStringLiteral("This file is too large to show (%1; the limit is %2).")
            .arg(
                QLocale().formattedDataSize(inspection.size, 1, QLocale::DataSizeTraditionalFormat),
                QLocale().formattedDataSize(kReadLimit, 0, QLocale::DataSizeTraditionalFormat));
    case Kind::Missing:
    case Kind::Folder:
    case Kind::Regular:
        break;
    }
    return {};
}

int openDescriptor(const QString& path)
{
    // O_NONBLOCK makes the open of a named pipe without a writer return at once; what was
    // opened is then checked, so a pipe or device put in the file's place is refused.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat status {
    };
    if (::fstat(fd, &status) != 0 || fromStat(status).kind != Kind::Regular) {
        ::close(fd);
        return -1;
    }
    // Reads of a regular file never block; the flag only kept the open itself from waiting.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool openForReading(const QString& path, QFile& file)
{
    const int fd = openDescriptor(path);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace ItemAccess
