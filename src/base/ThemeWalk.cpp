#include "ThemeWalk.h"

#include "FileDescriptor.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ThemeWalk
{
namespace
{

struct FolderId {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderId&) const = default;
};

class Walk
{
public:
    explicit Walk(const WalkCallbacks& callbacks) : m_callbacks(callbacks) {}

    void walkFolder(int folderFd, const QString& folderPath);

private:
    const WalkCallbacks& m_callbacks;
    std::vector<FolderId> m_openFolders; // the folders of the current path, against loops
};

void Walk::walkFolder(int folderFd, const QString& folderPath)
{
    struct stat st;
    if (::fstat(folderFd, &st) != 0)
        return;
    const FolderId id{st.st_dev, st.st_ino};
    if (std::find(m_openFolders.begin(), m_openFolders.end(), id) != m_openFolders.end())
        return; // a folder mounted inside itself
    m_openFolders.push_back(id);

    const QString prefix = folderPath.endsWith(u'/') ? folderPath : folderPath + u'/';
    for (const ListedEntry& entry : listFolder(folderFd)) {
        if (m_callbacks.cancelled && m_callbacks.cancelled())
            break;
        if (m_callbacks.entryExamined)
            m_callbacks.entryExamined(entry);
        if (entry.isFolder) {
            const FileDescriptor sub(::openat(folderFd, entry.rawName.constData(),
                                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (sub.isOpen())
                walkFolder(sub.get(), prefix + entry.name);
            continue;
        }
        if (m_callbacks.file)
            m_callbacks.file(folderFd, prefix, entry);
    }
    m_openFolders.pop_back();
}

} // namespace

void walkTheme(const QString& folder, const WalkCallbacks& callbacks)
{
    if (folder.isEmpty())
        return;
    const QString path = QFileInfo(folder).absoluteFilePath();
    const FileDescriptor top(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.isOpen())
        return;
    Walk(callbacks).walkFolder(top.get(), path);
}

std::optional<QByteArrayView> ContentsReader::read(int folderFd, const char* name)
{
    // Non-blocking, so that a file replaced by a pipe since the listing cannot hang the open.
    const FileDescriptor file(::openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.isOpen())
        return std::nullopt;
    struct stat st;
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > ContentsLimit)
        return std::nullopt;
    // A file that grows while it is read is read up to the size it had when opened.
    const auto wanted = static_cast<std::size_t>(st.st_size);
    char* buffer = bufferFor(wanted);
    std::size_t length = 0;
    while (length < wanted) {
        const ssize_t got = ::read(file.get(), buffer + length, wanted - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        length += static_cast<std::size_t>(got);
    }
    return QByteArrayView(buffer, static_cast<qsizetype>(length));
}

// The buffer grows to the largest file read so far, by doubling, and is never filled with
// zeros first: most walks never need more than a few hundred kilobytes.
char* ContentsReader::bufferFor(std::size_t size)
{
    if (size > m_bufferSize) {
        const std::size_t grown = std::max<std::size_t>(2 * m_bufferSize, 64 * 1024);
        m_bufferSize = std::max(size, std::min<std::size_t>(grown, ContentsLimit));
        m_buffer = std::make_unique_for_overwrite<char[]>(m_bufferSize);
    }
    return m_buffer.get();
}

} // namespace ThemeWalk
