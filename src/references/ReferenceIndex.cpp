#include "references/ReferenceIndex.h"

#include "browser/ItemKind.h"
#include "references/ReferenceResolution.h"
#include "references/ReferenceScanner.h"
#include "search/FSGlobals.h"
#include "search/FolderListing.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <functional>
#include <memory>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using References::Language;

// Puts the file's bytes in `bytes` (whose room is reused from file to file) when it is a
// regular file the search would read; empties it otherwise.
void readAt(int folderFd, const char* name, QByteArray& bytes)
{
    bytes.resize(0);
    const int fd = ::openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= FSGlobals::ContentsLimit) {
        bytes.resize(qsizetype(st.st_size));
        qsizetype length = 0;
        while (length < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + length, size_t(bytes.size() - length));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            length += got;
        }
        bytes.truncate(length);
    }
    ::close(fd);
}

class Walk
{
public:
    Walk(const std::atomic<bool>* cancelled,
         std::function<void(const QString&, int, const char*)> file)
        : m_cancelled(cancelled), m_file(std::move(file))
    {
    }

    void folder(int folderFd, const QString& path)
    {
        for (const FSGlobals::ListedEntry& entry : FSGlobals::listFolder(folderFd)) {
            if (m_cancelled && m_cancelled->load(std::memory_order_relaxed))
                return;
            const QString itemPath = path + QLatin1Char('/') + entry.name;
            if (entry.isFolder) {
                const int sub = ::openat(folderFd, entry.rawName.constData(),
                                         O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (sub >= 0) {
                    folder(sub, itemPath);
                    ::close(sub);
                }
            } else if (!entry.name.startsWith(QLatin1Char('.'))) {
                m_file(itemPath, folderFd, entry.rawName.constData());
            }
        }
    }

private:
    const std::atomic<bool>* m_cancelled;
    std::function<void(const QString&, int, const char*)> m_file;
};

bool leadsTo(const QString& target, const QString& item)
{
    return target.startsWith(item) &&
           (target.size() == item.size() || target[item.size()] == QLatin1Char('/'));
}

} // namespace

ReferenceIndex ReferenceIndex::build(const QString& themeFolder, const std::atomic<bool>* cancelled)
{
    ReferenceIndex index;
    index.m_theme = QFileInfo(themeFolder).absoluteFilePath();
    const int top =
        ::open(QFile::encodeName(index.m_theme).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top < 0)
        return index;
    QByteArray bytes;
    Walk walk(cancelled, [&index, &bytes](const QString& path, int folderFd, const char* name) {
        index.m_files.append(path);
        if (References::languageOf(path) != Language::None) {
            readAt(folderFd, name, bytes);
            index.addHolder(path, bytes);
        }
    });
    walk.folder(top, index.m_theme);
    ::close(top);
    return index;
}

void ReferenceIndex::addHolder(const QString& path, QByteArrayView bytes)
{
    std::vector<Reference> found;
    for (const References::WrittenReference& at :
         References::scanReferences(bytes, References::languageOf(path))) {
        const QByteArrayView written = bytes.sliced(at.offset, at.length);
        QString target = References::resolveReference(written, path, m_theme);
        if (!target.isEmpty())
            found.push_back({written.toByteArray(), std::move(target), at.line});
    }
    if (found.empty())
        m_holders.erase(path);
    else
        m_holders[path] = std::move(found);
}

void ReferenceIndex::updateFile(const QString& path)
{
    if (!leadsTo(path, m_theme) || path == m_theme)
        return;
    if (!m_files.contains(path) && QFileInfo(path).isFile())
        m_files.append(path);
    if (References::languageOf(path) == Language::None)
        return;
    QByteArray bytes;
    const int fd = ::open(QFile::encodeName(QFileInfo(path).path()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        readAt(fd, QFile::encodeName(QFileInfo(path).fileName()).constData(), bytes);
        ::close(fd);
    }
    addHolder(path, bytes);
}

QList<ReferenceIndex::Use> ReferenceIndex::usersOf(const QString& item) const
{
    QList<Use> uses;
    for (const auto& [holder, references] : m_holders) {
        Use use{holder, 0, 0};
        for (const Reference& reference : references) {
            if (leadsTo(reference.target, item) && use.count++ == 0)
                use.firstLine = reference.line;
        }
        if (use.count > 0)
            uses.append(use);
    }
    std::stable_sort(uses.begin(), uses.end(),
                     [](const Use& a, const Use& b) { return a.count > b.count; });
    return uses;
}

const std::vector<ReferenceIndex::Reference>&
ReferenceIndex::referencesOf(const QString& holder) const
{
    static const std::vector<Reference> none;
    const auto found = m_holders.find(holder);
    return found == m_holders.end() ? none : found->second;
}

QList<ReferenceIndex::Broken> ReferenceIndex::brokenReferences() const
{
    const QSet<QString> files(m_files.begin(), m_files.end());
    QHash<QString, bool> exists;
    QList<Broken> broken;
    for (const auto& [holder, references] : m_holders) {
        for (const Reference& reference : references) {
            if (files.contains(reference.target))
                continue;
            auto known = exists.find(reference.target);
            if (known == exists.end())
                known = exists.insert(reference.target, QFileInfo::exists(reference.target));
            if (!*known)
                broken.append({holder, reference.line, reference.written});
        }
    }
    return broken;
}

QStringList ReferenceIndex::unusedFiles() const
{
    QSet<QString> used;
    for (const auto& [holder, references] : m_holders) {
        for (const Reference& reference : references)
            used.insert(reference.target);
    }
    QStringList unused;
    for (const QString& file : m_files) {
        if (used.contains(file))
            continue;
        const QString kind = itemKind(file);
        if (kind == QLatin1String("image") || kind == QLatin1String("css") ||
            kind == QLatin1String("java"))
            unused.append(file);
    }
    std::sort(unused.begin(), unused.end());
    return unused;
}
