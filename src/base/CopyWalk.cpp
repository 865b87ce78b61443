#include "CopyWalk.h"

#include "DescriptorWrites.h"
#include "FileDescriptor.h"
#include "ListingOrder.h"
#include "SystemReason.h"
#include "TrashFolders.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace CopyWalk
{
namespace
{
// Large enough that a big picture takes few calls, small enough that Cancel is felt at once.
constexpr size_t kChunk = size_t(8) * 1024 * 1024;

QString joined(const QString& folder, const char* name)
{
    return folder + QLatin1Char('/') + QFile::decodeName(name);
}

// Entries of a folder in the order the rest of the program walks folders: by name, ignoring case.
std::vector<std::string> entryNames(int folder)
{
    std::vector<std::string> names;
    const int listing = ::dup(folder);
    if (listing < 0)
        return names;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return listedBefore(QFile::decodeName(a.c_str()), QFile::decodeName(b.c_str()));
    });
    return names;
}

class Walk
{
public:
    explicit Walk(Progress& progress) : m_progress(progress) {}

    // Copies the entry `name` of srcDir, described by info, to `targetName` in dstDir.
    bool copyEntry(int srcDir, const char* name, const QString& sourcePath, int dstDir,
                   const char* targetName, const struct stat& info)
    {
        if (m_progress.cancelled.load(std::memory_order_relaxed)) {
            m_result.status = Result::Status::Cancelled;
            return false;
        }
        bool copied = false;
        switch (info.st_mode & S_IFMT) {
        case S_IFDIR:
            copied = copyFolder(srcDir, name, sourcePath, dstDir, targetName, info);
            break;
        case S_IFREG:
            copied = copyFile(srcDir, name, sourcePath, dstDir, targetName, info);
            break;
        case S_IFLNK:
            copied = copyLink(srcDir, name, sourcePath, dstDir, targetName, info);
            break;
        default:
            // Pipes and sockets are made anew (never opened: a pipe would block the copy);
            // devices only where the system allows it.
            copied = ::mknodat(dstDir, targetName, info.st_mode, info.st_rdev) == 0 ||
                     fail(sourcePath, errno);
            break;
        }
        if (!copied)
            return false;
        m_progress.itemsDone.fetch_add(1, std::memory_order_relaxed);
        if (m_progress.itemCopied)
            m_progress.itemCopied();
        return true;
    }

    Result result() const { return m_result; }

private:
    bool fail(const QString& path, int error)
    {
        if (m_result.status == Result::Status::Copied) {
            m_result.status = Result::Status::Failed;
            m_result.failedPath = path;
            m_result.reason = systemReason(error);
        }
        return false;
    }

    bool cancelledNow()
    {
        if (!m_progress.cancelled.load(std::memory_order_relaxed))
            return false;
        m_result.status = Result::Status::Cancelled;
        return true;
    }

    bool copyFolder(int srcDir, const char* name, const QString& sourcePath, int dstDir,
                    const char* targetName, const struct stat& info)
    {
        const FileDescriptor source(
            ::openat(srcDir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (source.get() < 0)
            return fail(sourcePath, errno);
        // Made private first: the folder's own bits (perhaps read-only) are set once it is full.
        if (::mkdirat(dstDir, targetName, 0700) != 0)
            return fail(sourcePath, errno);
        const FileDescriptor target(
            ::openat(dstDir, targetName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (target.get() < 0)
            return fail(sourcePath, errno);
        for (const std::string& entry : entryNames(source.get())) {
            if (TrashFolders::isFileSystemTrash(source.get(), entry.c_str()))
                continue;
            struct stat entryInfo {
            };
            const QString entryPath = joined(sourcePath, entry.c_str());
            if (::fstatat(source.get(), entry.c_str(), &entryInfo, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT)
                    continue; // gone since the listing: there is nothing to copy
                return fail(entryPath, errno);
            }
            if (!copyEntry(source.get(), entry.c_str(), entryPath, target.get(), entry.c_str(),
                           entryInfo))
                return false;
        }
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        if (::fchmod(target.get(), info.st_mode & 07777) != 0 ||
            ::futimens(target.get(), times) != 0)
            return fail(sourcePath, errno);
        return true;
    }

    bool copyLink(int srcDir, const char* name, const QString& sourcePath, int dstDir,
                  const char* targetName, const struct stat& info)
    {
        std::string leadsTo(size_t(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlinkat(srcDir, name, leadsTo.data(), leadsTo.size());
        if (length < 0)
            return fail(sourcePath, errno);
        if (size_t(length) >= leadsTo.size())
            return fail(sourcePath, ENAMETOOLONG); // grew since it was looked at
        leadsTo.resize(size_t(length));
        if (::symlinkat(leadsTo.c_str(), dstDir, targetName) != 0)
            return fail(sourcePath, errno);
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        ::utimensat(dstDir, targetName, times, AT_SYMLINK_NOFOLLOW); // not every system can
        return true;
    }

    bool copyFile(int srcDir, const char* name, const QString& sourcePath, int dstDir,
                  const char* targetName, const struct stat& info)
    {
        const FileDescriptor in(
            ::openat(srcDir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (in.get() < 0)
            return fail(sourcePath, errno);
        struct stat opened {
        };
        if (::fstat(in.get(), &opened) != 0)
            return fail(sourcePath, errno);
        if (!S_ISREG(opened.st_mode) || opened.st_ino != info.st_ino ||
            opened.st_dev != info.st_dev)
            return fail(sourcePath, EAGAIN); // replaced by something else since it was listed
        FileDescriptor out(::openat(dstDir, targetName,
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (out.get() < 0)
            return fail(sourcePath, errno);
        if (!copyBytes(in.get(), out.get(), opened, sourcePath))
            return false;
        const struct timespec times[2] = {opened.st_atim, opened.st_mtim};
        if (::fchmod(out.get(), opened.st_mode & 07777) != 0 || ::futimens(out.get(), times) != 0)
            return fail(sourcePath, errno);
        if (!out.close())
            return fail(sourcePath, errno);
        return true;
    }

    bool copyBytes(int in, int out, const struct stat& source, const QString& sourcePath)
    {
        off_t size = source.st_size;
        if (size == 0)
            return true;
        // A clone shares the blocks until either file changes: no bytes move at all.
        if (::ioctl(out, FICLONE, in) == 0) {
            m_progress.bytesDone.fetch_add(size, std::memory_order_relaxed);
            return true;
        }
        // A file with as many blocks as bytes has no holes: it is copied whole, without asking
        // where its data lies (st_blocks counts 512-byte units).
        if (off_t(source.st_blocks) * 512 >= size)
            return copyRange(in, out, 0, size, sourcePath) >= 0;
        // Only the data is copied and the holes of a sparse file stay holes, as cp -a keeps
        // them: a disk image with a few blocks written must not fill the disk.
        off_t at = 0;
        while (at < size) {
            off_t data = ::lseek(in, at, SEEK_DATA);
            off_t hole = data < 0 ? -1 : ::lseek(in, data, SEEK_HOLE);
            if (data < 0 && errno == ENXIO)
                break; // nothing but a hole up to the end
            if (data < 0 || hole < 0) {
                // A file system that cannot tell: all of it is data.
                data = at;
                hole = size;
            }
            const off_t end = std::min(hole, size);
            const off_t reached = copyRange(in, out, data, end, sourcePath);
            if (reached < 0)
                return false;
            if (reached < end) {
                size = reached; // the file shrank while it was copied
                break;
            }
            at = end;
        }
        // The hole at the end, if any, and the size.
        if (::ftruncate(out, size) != 0)
            return fail(sourcePath, errno);
        return true;
    }

    // Copies the bytes from `from` up to `to`; where the copy ended (short of `to` when the
    // file ended first), or -1 when it failed.
    off_t copyRange(int in, int out, off_t from, off_t to, const QString& sourcePath)
    {
        bool kernelCopies = m_kernelCopies.load(std::memory_order_relaxed);
        off_t at = from;
        while (at < to) {
            if (cancelledNow())
                return -1;
            const size_t wanted = size_t(std::min<off_t>(to - at, off_t(kChunk)));
            ssize_t copied = -1;
            if (kernelCopies) {
                loff_t inAt = at;
                loff_t outAt = at;
                copied = ::copy_file_range(in, &inAt, out, &outAt, wanted, 0);
                if (copied < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                                   errno == EOPNOTSUPP || errno == EBADF)) {
                    // Not between these file systems: copy through a buffer from here on.
                    kernelCopies = false;
                    m_kernelCopies.store(false, std::memory_order_relaxed);
                    continue;
                }
            } else {
                copied = copyThroughBuffer(in, out, at, wanted);
            }
            if (copied < 0) {
                if (errno == EINTR)
                    continue;
                fail(sourcePath, errno);
                return -1;
            }
            if (copied == 0)
                break;
            at += copied;
            m_progress.bytesDone.fetch_add(copied, std::memory_order_relaxed);
        }
        return at;
    }

    ssize_t copyThroughBuffer(int in, int out, off_t at, size_t wanted)
    {
        if (m_buffer.empty())
            m_buffer.resize(size_t(1) << 20);
        const ssize_t got = ::pread(in, m_buffer.data(), std::min(wanted, m_buffer.size()), at);
        if (got <= 0)
            return got;
        return writeAllAt(out, m_buffer.data(), got, at) ? got : -1;
    }

    Progress& m_progress;
    Result m_result;
    std::vector<char> m_buffer;
    static inline std::atomic<bool> m_kernelCopies{true};
};

qint64 countIn(int folder, const std::atomic<bool>& cancelled)
{
    qint64 count = 0;
    const int listing = ::dup(folder);
    if (listing < 0)
        return 0;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return 0;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (cancelled.load(std::memory_order_relaxed))
            break;
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0 ||
            TrashFolders::isFileSystemTrash(folder, entry->d_name))
            continue;
        ++count;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info {
            };
            isFolder = ::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISDIR(info.st_mode);
        }
        if (isFolder) {
            const FileDescriptor child(
                ::openat(folder, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (child.get() >= 0)
                count += countIn(child.get(), cancelled);
        }
    }
    ::closedir(dir);
    return count;
}

// The folder holding path and path's own name, for the *at calls.
struct Place {
    QByteArray folder;
    QByteArray name;
};

Place placeOf(const QString& path)
{
    const QFileInfo info(path);
    return {QFile::encodeName(info.absolutePath()), QFile::encodeName(info.fileName())};
}

bool removeEntry(int folder, const char* name)
{
    struct stat info {
    };
    if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return ::unlinkat(folder, name, 0) == 0;
    if ((info.st_mode & 0700) != 0700)
        ::fchmodat(folder, name, 0700, 0);
    const FileDescriptor inside(
        ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (inside.get() < 0)
        return false;
    bool removed = true;
    for (const std::string& entry : entryNames(inside.get()))
        removed = removeEntry(inside.get(), entry.c_str()) && removed;
    return ::unlinkat(folder, name, AT_REMOVEDIR) == 0 && removed;
}
} // namespace

qint64 countItems(const QString& source, const std::atomic<bool>& cancelled)
{
    const QString resolved = QFileInfo(source).canonicalFilePath();
    if (resolved.isEmpty())
        return 0;
    const FileDescriptor folder(
        ::open(QFile::encodeName(resolved).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return 1 + (folder.get() >= 0 ? countIn(folder.get(), cancelled) : 0);
}

Result copyTree(const QString& source, const QString& target, Progress& progress)
{
    Result failed{Result::Status::Failed, source, {}};
    const QString resolved = QFileInfo(source).canonicalFilePath();
    if (resolved.isEmpty()) {
        failed.reason = systemReason(ENOENT);
        return failed;
    }
    const Place from = placeOf(resolved);
    const Place to = placeOf(target);
    const FileDescriptor fromFolder(
        ::open(from.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const FileDescriptor toFolder(
        ::open(to.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat info {
    };
    if (fromFolder.get() < 0 ||
        ::fstatat(fromFolder.get(), from.name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        failed.reason = systemReason(errno);
        return failed;
    }
    if (toFolder.get() < 0) {
        failed.failedPath = QFileInfo(target).absolutePath();
        failed.reason = systemReason(errno);
        return failed;
    }
    Walk walk(progress);
    walk.copyEntry(fromFolder.get(), from.name.constData(), resolved, toFolder.get(),
                   to.name.constData(), info);
    return walk.result();
}

bool liesWithin(const QString& path, const QString& folder)
{
    const auto same = [](const struct stat& a, const struct stat& b) {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    };
    struct stat wanted {
    };
    struct stat item {
    };
    if (::stat(QFile::encodeName(folder).constData(), &wanted) != 0 ||
        ::stat(QFile::encodeName(path).constData(), &item) != 0)
        return false;
    if (same(item, wanted))
        return true;
    if (!S_ISDIR(wanted.st_mode))
        return false;
    // A file is in the folder that holds it. The folders above are taken by "..", which leads
    // where a folder really lies, not where the text of its path says.
    const QString start = S_ISDIR(item.st_mode)
                              ? path
                              : QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath();
    int at = ::open(QFile::encodeName(start).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    while (at >= 0) {
        struct stat here {
        };
        struct stat above {
        };
        const int up = ::openat(at, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        const bool seen = ::fstat(at, &here) == 0;
        const bool found = seen && same(here, wanted);
        const bool atTop = up < 0 || ::fstat(up, &above) != 0 || same(above, here);
        ::close(at);
        if (found || !seen || atTop) {
            if (up >= 0)
                ::close(up);
            return found;
        }
        at = up;
    }
    return false;
}

bool removeTree(const QString& path)
{
    const Place place = placeOf(path);
    const FileDescriptor folder(
        ::open(place.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.get() >= 0 && removeEntry(folder.get(), place.name.constData());
}

} // namespace CopyWalk
