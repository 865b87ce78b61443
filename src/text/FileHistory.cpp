#include "FileHistory.h"

#include "FileHistoryIndex.h"
#include "ItemAccess.h"
#include "ItemPath.h"
#include "TextFileSaver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace
{

// One file reached through different links or relative paths has one history. A file renamed
// away a moment ago is named through its folder, as it was while it was there.
QString keyOf(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

std::optional<QByteArray> readBytes(const QString& path)
{
    // Only a regular file is read: a pipe in a version's place would stall the save for good.
    QFile file;
    if (!ItemAccess::openForReading(path, file))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// The version's file carries the time its bytes were saved, for an index rebuilt from the
// files; without it a rebuilt index shows the file's own time, so a failure is no failure.
void stampSaved(const QString& versionFile, const QDateTime& saved)
{
    QFile file(versionFile);
    if (file.open(QIODevice::ReadOnly))
        file.setFileTime(saved, QFileDevice::FileModificationTime);
}

// One file's history as it is to be written: its index, and the versions it gives up.
struct FileEntry {
    QString folder;
    HistoryIndex index;
    QList<KeptVersion> dropped;

    void dropOldest() { dropped.append(index.versions.takeFirst()); }
};

// Fits the files into the budget once the first of them has gained its newest version. The
// room comes from files holding more than a fair share: the one being saved gives up its own
// oldest versions first, then the others' oldest go. False, with nothing dropped, when that
// newest version is too large for a fair share and does not fit beside the others.
bool makeRoom(QList<FileEntry>& files, qint64 budget)
{
    qint64 total = 0;
    for (const FileEntry& file : std::as_const(files))
        total += file.index.bytes();
    if (total <= budget)
        return true;
    const qint64 share = budget / files.size();
    FileEntry& own = files.first();
    const qint64 newest = own.index.versions.constLast().version.size;
    if (newest > share && total - own.index.bytes() + newest > budget)
        return false;

    const auto drop = [&total](FileEntry& file) {
        total -= file.index.versions.constFirst().version.size;
        file.dropOldest();
        file.index.shortOfRoom = true;
    };
    while (total > budget && own.index.versions.size() > 1 && own.index.bytes() > share)
        drop(own);
    // Once every file is within its share, all of them are within the budget.
    while (total > budget) {
        FileEntry* oldest = nullptr;
        for (qsizetype i = 1; i < files.size(); ++i) {
            FileEntry& file = files[i];
            if (file.index.versions.isEmpty() || file.index.bytes() <= share)
                continue;
            if (!oldest ||
                file.index.versions.constFirst().kept < oldest->index.versions.constFirst().kept)
                oldest = &file;
        }
        if (!oldest)
            return false;
        drop(*oldest);
    }
    return true;
}

// The histories that hold versions, but for the one in `except`.
QList<FileEntry> otherFilesThan(const QString& history, const QString& except)
{
    QList<FileEntry> files;
    const QStringList names = QDir(history).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString folder = history + QLatin1Char('/') + name;
        if (folder == except)
            continue;
        if (std::optional<HistoryIndex> index = readHistoryIndex(folder);
            index && !index->versions.isEmpty())
            files.append({folder, std::move(*index), {}});
    }
    return files;
}

// Only once the shortened index is written, so that it never names a file that is gone.
void removeDropped(const FileEntry& file)
{
    for (const KeptVersion& kept : file.dropped)
        QFile::remove(file.folder + QLatin1Char('/') + kept.version.id);
}

} // namespace

FileHistory::FileHistory()
    : FileHistory(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                      QStringLiteral("/History"),
                  Limits{})
{
}

FileHistory::FileHistory(const QString& folder, Limits limits, std::function<QDateTime()> clock)
    : m_folder(folder), m_limits(limits), m_clock(std::move(clock))
{
}

QString FileHistory::folderFor(const QString& key) const
{
    return m_folder + QLatin1Char('/') + folderNameFor(key);
}

QString FileHistory::folderNameFor(const QString& key)
{
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1);
    return QString::fromLatin1(hash.toHex());
}

bool FileHistory::keepVersion(const QString& path)
{
    return keep(path, nullptr);
}

bool FileHistory::keepVersion(const QString& path, const QByteArray& current)
{
    return keep(path, &current);
}

bool FileHistory::keep(const QString& path, const QByteArray* current)
{
    m_writeError.clear();
    const QString key = keyOf(path);
    const QFileInfo info(key);
    if (!info.isFile())
        return false;
    const QString folder = folderFor(key);
    const auto cannotWrite = [&](const QString& why) {
        m_writeError = why.isEmpty() ? QStringLiteral("the history folder cannot be made") : why;
        return false;
    };
    HistoryIndex before = readHistoryIndex(folder, key).value_or(HistoryIndex{});
    before.path = key;
    const auto tooLarge = [&] {
        before.shortOfRoom = true;
        if (QDir().mkpath(folder))
            writeHistoryIndex(folder, before);
        return false;
    };
    if (info.size() > m_limits.totalBytes)
        return tooLarge();
    const QDateTime saved = info.lastModified().toUTC();
    const std::optional<QByteArray> bytes =
        current ? std::optional<QByteArray>(*current) : readBytes(key);
    if (!bytes)
        return false;
    if (!before.versions.isEmpty()) {
        const FileVersion& newest = before.versions.constLast().version;
        if (newest.size == bytes->size() &&
            readBytes(folder + QLatin1Char('/') + newest.id) == bytes)
            return true;
    }

    FileEntry own{folder, before, {}};
    const QDateTime kept = m_clock().toUTC();
    const QString id = newVersionId(own.index, kept);
    own.index.versions.append({{id, saved, bytes->size()}, kept});
    own.index.shortOfRoom = false;
    while (own.index.versions.size() > m_limits.versionsPerFile)
        own.dropOldest();
    QList<FileEntry> files = otherFilesThan(m_folder, folder);
    files.prepend(std::move(own));
    if (!makeRoom(files, m_limits.totalBytes))
        return tooLarge();

    const QString versionFile = folder + QLatin1Char('/') + id;
    QString error;
    if (!QDir().mkpath(folder) || !saveFileAtomically(versionFile, *bytes, &error))
        return cannotWrite(error);
    stampSaved(versionFile, saved);
    if (!writeHistoryIndex(folder, files.constFirst().index, &error)) {
        QFile::remove(versionFile);
        return cannotWrite(error);
    }
    removeDropped(files.constFirst());
    for (qsizetype i = 1; i < files.size(); ++i) {
        if (!files[i].dropped.isEmpty() && writeHistoryIndex(files[i].folder, files[i].index))
            removeDropped(files[i]);
    }
    return true;
}

QList<FileVersion> FileHistory::versions(const QString& path) const
{
    const QString key = keyOf(path);
    const std::optional<HistoryIndex> index = readHistoryIndex(folderFor(key), key);
    QList<FileVersion> newestFirst;
    if (!index)
        return newestFirst;
    for (auto it = index->versions.crbegin(); it != index->versions.crend(); ++it)
        newestFirst.append(it->version);
    return newestFirst;
}

std::optional<QByteArray> FileHistory::read(const QString& path, const QString& id) const
{
    const QList<FileVersion> known = versions(path);
    const bool listed = std::any_of(known.cbegin(), known.cend(),
                                    [&](const FileVersion& version) { return version.id == id; });
    if (!listed)
        return std::nullopt;
    return readBytes(folderFor(keyOf(path)) + QLatin1Char('/') + id);
}

bool FileHistory::isShortOfRoom(const QString& path) const
{
    const QString key = keyOf(path);
    const std::optional<HistoryIndex> index = readHistoryIndex(folderFor(key), key);
    return index && index->shortOfRoom;
}

void FileHistory::followRename(const QString& from, const QString& to)
{
    const QString oldKey = keyOf(from);
    const QString newKey = keyOf(to);
    if (oldKey == newKey)
        return;
    // An index that lost its path is still known by its folder's name, the hash of the path:
    // the files now under the new path say which paths they had.
    std::optional<QHash<QString, QString>> oldPaths; // by folder name
    const auto oldPathOf = [&](const QString& folderName) {
        if (!oldPaths) {
            oldPaths.emplace();
            oldPaths->insert(folderNameFor(oldKey), oldKey);
            QDirIterator files(newKey, QDir::Files | QDir::Hidden | QDir::System,
                               QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString old = oldKey + files.next().mid(newKey.size());
                oldPaths->insert(folderNameFor(old), old);
            }
        }
        return oldPaths->value(folderName);
    };
    const QStringList names = QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString folder = m_folder + QLatin1Char('/') + name;
        std::optional<HistoryIndex> index = readHistoryIndex(folder);
        if (!index)
            continue;
        if (folderNameFor(index->path) != name)
            index->path = oldPathOf(name);
        if (index->path.isEmpty() || !ItemPath::isAtOrInside(index->path, oldKey))
            continue;
        index->path = newKey + index->path.mid(oldKey.size());
        const QString moved = folderFor(index->path);
        // Versions kept under the new path were of a file that is no longer there.
        QDir(moved).removeRecursively();
        if (QDir().rename(folder, moved))
            writeHistoryIndex(moved, *index);
    }
}
