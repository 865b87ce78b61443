#include "FileHistoryIndex.h"

#include "ItemAccess.h"
#include "TextFileSaver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QHash>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

const QString kIndexName = QStringLiteral("index.json");
const QString kIdFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");

QString timeText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// A time that cannot be written back as it was read (a year past 9999 once moved to UTC) counts
// as unreadable, so that it is filled in like one and the repaired index reads back the same.
QDateTime timeFrom(const QJsonValue& value)
{
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!time.isValid() || QDateTime::fromString(timeText(time), Qt::ISODateWithMs) != time)
        return {};
    return time;
}

std::optional<HistoryIndex> parseIndex(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject object = document.object();
    if (error.error != QJsonParseError::NoError ||
        !object.value(QStringLiteral("versions")).isArray())
        return std::nullopt;
    HistoryIndex index;
    index.path = object.value(QStringLiteral("path")).toString();
    index.shortOfRoom = object.value(QStringLiteral("shortOfRoom")).toBool();
    for (const QJsonValue& value : object.value(QStringLiteral("versions")).toArray()) {
        const QJsonObject entry = value.toObject();
        KeptVersion kept;
        kept.version.id = entry.value(QStringLiteral("id")).toString();
        kept.version.saved = timeFrom(entry.value(QStringLiteral("saved")));
        kept.version.size = entry.value(QStringLiteral("size")).toInteger();
        kept.kept = timeFrom(entry.value(QStringLiteral("kept")));
        if (isVersionId(kept.version.id))
            index.versions.append(kept);
    }
    return index;
}

// The version files in the folder, by id: only regular files whose names can be ids.
QHash<QString, QFileInfo> versionFiles(const QString& folder)
{
    QHash<QString, QFileInfo> files;
    const QFileInfoList infos = QDir(folder).entryInfoList(QDir::Files | QDir::System, QDir::Name);
    for (const QFileInfo& file : infos) {
        if (isVersionId(file.fileName()) && file.isFile() && !file.isSymLink())
            files.insert(file.fileName(), file);
    }
    return files;
}

// When a version was kept, as its id tells; its saved time when the id does not.
QDateTime keptFromId(const QString& id, const QDateTime& saved)
{
    QDateTime kept = QDateTime::fromString(id.left(kIdFormat.size()), kIdFormat);
    kept.setTimeSpec(Qt::UTC);
    return kept.isValid() ? kept : saved;
}

// Oldest first; ids of one millisecond differ by a counter: "-2" before "-10".
void sortByKept(QList<KeptVersion>& versions)
{
    std::stable_sort(versions.begin(), versions.end(),
                     [](const KeptVersion& a, const KeptVersion& b) {
                         if (a.kept != b.kept)
                             return a.kept < b.kept;
                         return a.version.id.size() != b.version.id.size()
                                    ? a.version.id.size() < b.version.id.size()
                                    : a.version.id < b.version.id;
                     });
}

// The index is a record of the folder, never the other way round: an entry whose file is gone
// is dropped, a file it lost is listed again (its saved time is its modification time, its
// kept time the one its id tells), and sizes are the files' own, as room is made by them.
// True when the index had to change.
bool matchFiles(HistoryIndex& index, const QString& folder)
{
    QHash<QString, QFileInfo> files = versionFiles(folder);
    bool changed = false;
    QList<KeptVersion> matched;
    for (KeptVersion& kept : index.versions) {
        const auto file = files.constFind(kept.version.id);
        if (file == files.cend()) {
            changed = true; // gone, or listed twice
            continue;
        }
        if (kept.version.size != file->size()) {
            kept.version.size = file->size();
            changed = true;
        }
        if (!kept.version.saved.isValid()) {
            kept.version.saved = file->lastModified().toUTC();
            changed = true;
        }
        if (!kept.kept.isValid()) {
            kept.kept = keptFromId(kept.version.id, kept.version.saved);
            changed = true;
        }
        matched.append(kept);
        files.erase(file);
    }
    for (const QFileInfo& file : std::as_const(files)) {
        KeptVersion kept{{file.fileName(), file.lastModified().toUTC(), file.size()}, {}};
        kept.kept = keptFromId(kept.version.id, kept.version.saved);
        matched.append(kept);
        changed = true;
    }
    const QList<KeptVersion> before = matched;
    sortByKept(matched);
    changed = changed || !std::equal(before.cbegin(), before.cend(), matched.cbegin(),
                                     [](const KeptVersion& a, const KeptVersion& b) {
                                         return a.version.id == b.version.id;
                                     });
    index.versions = matched;
    return changed;
}

std::optional<QByteArray> readIndexFile(const QString& folder)
{
    // A pipe or device put in the index's place must not stall the save that reads it.
    QFile file;
    if (!ItemAccess::openForReading(folder + QLatin1Char('/') + kIndexName, file))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

qint64 HistoryIndex::bytes() const
{
    qint64 total = 0;
    for (const KeptVersion& kept : versions)
        total += kept.version.size;
    return total;
}

std::optional<HistoryIndex> readHistoryIndex(const QString& folder, const QString& knownPath)
{
    const std::optional<QByteArray> bytes = readIndexFile(folder);
    std::optional<HistoryIndex> index = bytes ? parseIndex(*bytes) : std::nullopt;
    const bool parsed = index.has_value();
    bool repaired = !parsed;
    if (!parsed)
        index.emplace();
    // The caller knows the path from the folder's name, which a damaged index cannot change.
    if (!knownPath.isEmpty() && index->path != knownPath) {
        index->path = knownPath;
        repaired = true;
    }
    repaired = matchFiles(*index, folder) || repaired;
    if (!parsed && index->versions.isEmpty())
        return std::nullopt;
    // Written back only with the path it belongs to, which a later rename seeks.
    if (repaired && !index->path.isEmpty())
        writeHistoryIndex(folder, *index);
    return index;
}

bool writeHistoryIndex(const QString& folder, const HistoryIndex& index, QString* error)
{
    QJsonArray versions;
    for (const KeptVersion& kept : index.versions)
        versions.append(QJsonObject{{QStringLiteral("id"), kept.version.id},
                                    {QStringLiteral("saved"), timeText(kept.version.saved)},
                                    {QStringLiteral("kept"), timeText(kept.kept)},
                                    {QStringLiteral("size"), kept.version.size}});
    QJsonObject object{{QStringLiteral("path"), index.path},
                       {QStringLiteral("versions"), versions}};
    if (index.shortOfRoom)
        object.insert(QStringLiteral("shortOfRoom"), true);
    const QString path = folder + QLatin1Char('/') + kIndexName;
    // The folder is the program's own: a pipe, device or link found in the index's place is
    // removed rather than written into or through.
    struct stat status {
    };
    if (::lstat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode))
        ::unlink(QFile::encodeName(path).constData());
    return saveFileAtomically(path, QJsonDocument(object).toJson(), error);
}

QString newVersionId(const HistoryIndex& index, const QDateTime& kept)
{
    const QString base = kept.toUTC().toString(kIdFormat);
    QString id = base;
    for (int counter = 2;
         std::any_of(index.versions.cbegin(), index.versions.cend(),
                     [&](const KeptVersion& other) { return other.version.id == id; });
         ++counter)
        id = base + QLatin1Char('-') + QString::number(counter);
    return id;
}

bool isVersionId(const QString& id)
{
    return !id.isEmpty() && !id.contains(QLatin1Char('/')) && !id.startsWith(QLatin1Char('.')) &&
           id != kIndexName;
}
