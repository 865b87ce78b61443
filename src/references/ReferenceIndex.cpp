#include "ReferenceIndex.h"

#include "FileDescriptor.h"
#include "ItemKind.h"
#include "ReferenceResolution.h"
#include "ReferenceScanner.h"
#include "ThemeWalk.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <optional>

#include <fcntl.h>

namespace
{

using References::Language;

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
    ThemeWalk::ContentsReader reader;
    ThemeWalk::WalkCallbacks walk;
    if (cancelled)
        walk.cancelled = [cancelled] { return cancelled->load(std::memory_order_relaxed); };
    walk.file = [&index, &reader](int folderFd, const QString& prefix,
                                  const ThemeWalk::ListedEntry& entry) {
        const QString path = prefix + entry.name;
        index.m_files.append(path);
        if (References::languageOf(path) != Language::None)
            index.addHolder(
                path, reader.read(folderFd, entry.rawName.constData()).value_or(QByteArrayView()));
    };
    ThemeWalk::walkTheme(index.m_theme, walk);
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
    const FileDescriptor folder(::open(QFile::encodeName(QFileInfo(path).path()).constData(),
                                       O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ThemeWalk::ContentsReader reader;
    std::optional<QByteArrayView> bytes;
    if (folder.isOpen())
        bytes =
            reader.read(folder.get(), QFile::encodeName(QFileInfo(path).fileName()).constData());
    addHolder(path, bytes.value_or(QByteArrayView()));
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
