#include "search/FSGlobals.h"

#include "search/FolderListing.h"
#include "search/TextMatcher.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <vector>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FSGlobals
{
namespace
{

struct FolderId {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderId&) const = default;
};

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }

private:
    int m_fd;
};

class Walk
{
public:
    Walk(const QString& text, SearchMode mode, const SearchCallbacks& callbacks)
        : m_matcher(text), m_names(mode != SearchMode::Contents),
          m_contents(mode != SearchMode::Names), m_callbacks(callbacks)
    {
    }

    void searchFolder(int folderFd, const QString& folderPath);

private:
    bool contentsMatch(int folderFd, const ListedEntry& entry);
    char* bufferFor(std::size_t size);
    void appendHit(const QString& folderPath, const ListedEntry& entry);

    TextMatcher m_matcher;
    bool m_names;
    bool m_contents;
    const SearchCallbacks& m_callbacks;
    std::unique_ptr<char[]> m_buffer; // one file's bytes, reused for every file
    std::size_t m_bufferSize = 0;
    std::vector<FolderId> m_openFolders; // the folders of the current path, against loops
};

void Walk::searchFolder(int folderFd, const QString& folderPath)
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
            m_callbacks.entryExamined(entry.name);
        if (entry.isFolder) {
            const FileDescriptor sub(::openat(folderFd, entry.rawName.constData(),
                                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (sub.isValid())
                searchFolder(sub.get(), prefix + entry.name);
            continue;
        }
        if (entry.name.startsWith(u'.'))
            continue;
        if (m_names && m_matcher.foundIn(entry.rawName))
            appendHit(prefix, entry);
        if (m_contents && contentsMatch(folderFd, entry))
            appendHit(prefix, entry);
    }
    m_openFolders.pop_back();
}

// Reads the whole file in one piece, when it is no larger than ContentsLimit, and tests it.
bool Walk::contentsMatch(int folderFd, const ListedEntry& entry)
{
    // Non-blocking, so that a file replaced by a pipe since the listing cannot hang the open.
    const FileDescriptor file(
        ::openat(folderFd, entry.rawName.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.isValid())
        return false;
    struct stat st;
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > ContentsLimit)
        return false;
    // A file that grows while it is read is read up to the size it had when opened.
    const auto wanted = static_cast<std::size_t>(st.st_size);
    char* buffer = bufferFor(wanted);
    std::size_t length = 0;
    while (length < wanted) {
        const ssize_t got = ::read(file.get(), buffer + length, wanted - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        length += static_cast<std::size_t>(got);
    }
    return m_matcher.foundIn(buffer, length);
}

// The buffer grows to the largest file read so far, by doubling, and is never filled with
// zeros first: most searches never need more than a few hundred kilobytes.
char* Walk::bufferFor(std::size_t size)
{
    if (size > m_bufferSize) {
        const std::size_t grown = std::max<std::size_t>(2 * m_bufferSize, 64 * 1024);
        m_bufferSize = std::max(size, std::min<std::size_t>(grown, ContentsLimit));
        m_buffer = std::make_unique_for_overwrite<char[]>(m_bufferSize);
    }
    return m_buffer.get();
}

void Walk::appendHit(const QString& prefix, const ListedEntry& entry)
{
    if (m_callbacks.hit)
        m_callbacks.hit(entry.name, prefix + entry.name);
}

} // namespace

void gSearchAllFolders(const QString& folder, const QString& searchString, SearchMode mode,
                       const SearchCallbacks& callbacks)
{
    if (searchString.isEmpty() || folder.isEmpty())
        return;
    const QString path = QFileInfo(folder).absoluteFilePath();
    const FileDescriptor top(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.isValid())
        return;
    Walk walk(searchString, mode, callbacks);
    walk.searchFolder(top.get(), path);
}

} // namespace FSGlobals
