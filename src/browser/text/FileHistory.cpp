/*
 * Keeps earlier contents of files under an app-data History folder, one subfolder per file, named
 * by the SHA-1 hex of the file's canonical or absolute path. Each subfolder holds index.json,
 * which records the path and the versions oldest first, plus one file per version named by its id.
 * keepVersion copies the current bytes in and then trims that history to versionsPerFile. It then
 * trims all histories together to totalBytes, dropping the versions kept earliest. versions and
 * read trust only an index whose path matches the key.
 */
#include "browser/text/FileHistory.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace
{

const QString kIndexName = QStringLiteral("index.json");

struct KeptVersion {
    FileVersion version;
    QDateTime kept; // when it entered the history, which decides which version is oldest
};

struct Index {
    // The key of the file this history belongs to, compared with the caller's key to tell apart
    // two keys whose hashes collide.
    QString path;
    QList<KeptVersion> versions; // oldest first
};

// One file reached through different links or relative paths has one history.
QString keyOf(const QString& path)
{
    const QFileInfo info(path);
    // canonicalFilePath is empty for a path that does not exist, so a missing file still gets a
    // key from its absolute path.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

std::optional<QByteArray> readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// The history's own files are replaced whole, so that a crash leaves the old or the new one.
bool writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Fails on an open error, a short write or a failed commit, and then the target keeps its old
    // contents.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QString timeText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime timeFrom(const QJsonValue& value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

// A version's id names its file, so only the ids the index holds are ever read.
bool isUsableId(const QString& id)
{
    // Refuses ids that are empty, contain a slash, start with a dot (covering "." and "..") or
    // name the index, so an edited index cannot point outside the folder or at itself.
    return !id.isEmpty() && !id.contains(QLatin1Char('/')) && !id.startsWith(QLatin1Char('.')) &&
           id != kIndexName;
}

std::optional<Index> readIndex(const QString& folder)
{
    const std::optional<QByteArray> bytes = readBytes(folder + QLatin1Char('/') + kIndexName);
    if (!bytes)
        return std::nullopt;
    // Unparsable JSON gives an empty object, hence an empty path and nullopt below.
    const QJsonObject object = QJsonDocument::fromJson(*bytes).object();
    Index index;
    index.path = object.value(QStringLiteral("path")).toString();
    for (const QJsonValue& value : object.value(QStringLiteral("versions")).toArray()) {
        const QJsonObject entry = value.toObject();
        KeptVersion kept;
        kept.version.id = entry.value(QStringLiteral("id")).toString();
        kept.version.saved = timeFrom(entry.value(QStringLiteral("saved")));
        kept.version.size = entry.value(QStringLiteral("size")).toInteger();
        kept.kept = timeFrom(entry.value(QStringLiteral("kept")));
        // Entries with a refused id are skipped, and the rest keep their order, oldest first.
        if (isUsableId(kept.version.id))
            index.versions.append(kept);
    }
    if (index.path.isEmpty())
        return std::nullopt;
    return index;
}

bool writeIndex(const QString& folder, const Index& index)
{
    QJsonArray versions;
    for (const KeptVersion& kept : index.versions)
        versions.append(QJsonObject{{QStringLiteral("id"), kept.version.id},
                                    {QStringLiteral("saved"), timeText(kept.version.saved)},
                                    {QStringLiteral("kept"), timeText(kept.kept)},
                                    {QStringLiteral("size"), kept.version.size}});
    const QJsonObject object{{QStringLiteral("path"), index.path},
                             {QStringLiteral("versions"), versions}};
    return writeAtomically(folder + QLatin1Char('/') + kIndexName, QJsonDocument(object).toJson());
}

QString uniqueId(const Index& index, const QDateTime& kept)
{
    // The id is the kept time in UTC to the millisecond; if that base is already in the index, the
    // loop tries base-2, base-3 and so on until one is free.
    const QString base = kept.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString id = base;
    for (int counter = 2;
         std::any_of(index.versions.cbegin(), index.versions.cend(),
                     [&](const KeptVersion& other) { return other.version.id == id; });
         ++counter)
        id = base + QLatin1Char('-') + QString::number(counter);
    return id;
}

// Writes the shortened index first, so that it never names a file that is gone.
bool dropVersions(const QString& folder, Index& index, const QList<KeptVersion>& dropped)
{
    if (dropped.isEmpty())
        return true;
    // When every version goes, the whole folder is removed, index included; the count comparison
    // relies on dropped holding distinct entries of index.
    if (dropped.size() == index.versions.size())
        return QDir(folder).removeRecursively();
    index.versions.removeIf([&](const KeptVersion& kept) {
        return std::any_of(dropped.cbegin(), dropped.cend(), [&](const KeptVersion& other) {
            return other.version.id == kept.version.id;
        });
    });
    if (!writeIndex(folder, index))
        return false;
    for (const KeptVersion& kept : dropped)
        QFile::remove(folder + QLatin1Char('/') + kept.version.id);
    return true;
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
    // Hashing the UTF-8 key gives a fixed-length folder name for any path, and a collision is
    // caught by comparing Index::path.
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1);
    return m_folder + QLatin1Char('/') + QString::fromLatin1(hash.toHex());
}

bool FileHistory::keepVersion(const QString& path)
{
    const QString key = keyOf(path);
    // Non-files, and files larger than the whole byte budget, are not kept, since such a version
    // could never fit within totalBytes.
    if (!QFileInfo(key).isFile() || QFileInfo(key).size() > m_limits.totalBytes)
        return false;
    // saved is the file's modification time, while kept below is when the copy was made.
    const QDateTime saved = QFileInfo(key).lastModified().toUTC();
    const std::optional<QByteArray> bytes = readBytes(key);
    // The size is checked again on the bytes actually read, which can differ from what QFileInfo
    // reported.
    if (!bytes || bytes->size() > m_limits.totalBytes)
        return false;

    const QString folder = folderFor(key);
    // With no readable index, a fresh one carrying this key is started, so the check below passes.
    Index index = readIndex(folder).value_or(Index{key, {}});
    if (index.path != key)
        return false; // another file's history under the same hash; never mix them
    if (!index.versions.isEmpty()) {
        const FileVersion& newest = index.versions.constLast().version;
        // If the newest version already has these exact bytes, nothing is written; comparing sizes
        // first avoids reading that version otherwise.
        if (newest.size == bytes->size() &&
            readBytes(folder + QLatin1Char('/') + newest.id) == bytes)
            return true;
    }

    const QDateTime kept = m_clock().toUTC();
    const KeptVersion version{{uniqueId(index, kept), saved, bytes->size()}, kept};
    const QString versionFile = folder + QLatin1Char('/') + version.version.id;
    // The version file is written before the index names it, and it is removed again if the index
    // cannot be written.
    if (!QDir().mkpath(folder) || !writeAtomically(versionFile, *bytes))
        return false;
    index.versions.append(version);
    if (!writeIndex(folder, index)) {
        QFile::remove(versionFile);
        return false;
    }
    // For example, with versionsPerFile 10 and 11 versions after appending, beyond is 1 and only
    // the oldest version is dropped.
    const qsizetype beyond = index.versions.size() - m_limits.versionsPerFile;
    if (beyond > 0)
        dropVersions(folder, index, index.versions.first(beyond));
    dropOldestBeyondTotal();
    return true;
}

void FileHistory::dropOldestBeyondTotal()
{
    struct FileEntry {
        QString folder;
        Index index;
        QList<KeptVersion> dropped;
    };
    QList<FileEntry> files;
    qint64 total = 0;
    // Every history folder is scanned; one whose index cannot be read is neither counted nor
    // trimmed.
    const QStringList folders = QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : folders) {
        const QString folder = m_folder + QLatin1Char('/') + name;
        if (const std::optional<Index> index = readIndex(folder)) {
            for (const KeptVersion& kept : index->versions)
                total += kept.version.size;
            files.append({folder, *index, {}});
        }
    }
    if (total <= m_limits.totalBytes)
        return;

    struct Candidate {
        QDateTime kept;
        qsizetype file;
        qsizetype version;
    };
    QList<Candidate> candidates;
    for (qsizetype file = 0; file < files.size(); ++file)
        for (qsizetype version = 0; version < files[file].index.versions.size(); ++version)
            candidates.append({files[file].index.versions[version].kept, file, version});
    // Candidates are ordered by kept time across all files, and the stable sort keeps folder order
    // and oldest-first order among equal times.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.kept < b.kept; });
    // For example, with totalBytes 100 and 130 held, dropping the two earliest versions of 20 and
    // 15 bytes leaves 95 and stops the loop.
    for (const Candidate& candidate : candidates) {
        if (total <= m_limits.totalBytes)
            break;
        FileEntry& entry = files[candidate.file];
        const KeptVersion& kept = entry.index.versions[candidate.version];
        entry.dropped.append(kept);
        total -= kept.version.size;
    }
    for (FileEntry& entry : files)
        dropVersions(entry.folder, entry.index, entry.dropped);
}

QList<FileVersion> FileHistory::versions(const QString& path) const
{
    const QString key = keyOf(path);
    const std::optional<Index> index = readIndex(folderFor(key));
    QList<FileVersion> newestFirst;
    // A missing index, or one written for another path under the same hash, yields an empty list.
    if (!index || index->path != key)
        return newestFirst;
    for (auto it = index->versions.crbegin(); it != index->versions.crend(); ++it)
        newestFirst.append(it->version);
    return newestFirst;
}

std::optional<QByteArray> FileHistory::read(const QString& path, const QString& id) const
{
    const QList<FileVersion> known = versions(path);
    // Only an id listed for this path is read, so an arbitrary id string never becomes a file
    // path.
    const bool listed = std::any_of(known.cbegin(), known.cend(),
                                    [&](const FileVersion& version) { return version.id == id; });
    if (!listed)
        return std::nullopt;
    return readBytes(folderFor(keyOf(path)) + QLatin1Char('/') + id);
}
