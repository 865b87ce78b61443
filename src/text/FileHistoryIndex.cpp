#include "FileHistoryIndex.h"

#include "TextFileSaver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace
{

const QString kIndexName = QStringLiteral("index.json");
const QString kIdFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");

QString timeText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime timeFrom(const QJsonValue& value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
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

// Each version file carries the time its bytes were saved as its own modification time, and the
// time it was kept in its name; sizes are the files' own.
std::optional<HistoryIndex> rebuildIndex(const QString& folder, const QString& path)
{
    HistoryIndex index;
    index.path = path;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        if (!isVersionId(file.fileName()))
            continue;
        KeptVersion kept{{file.fileName(), file.lastModified().toUTC(), file.size()}, {}};
        kept.kept = QDateTime::fromString(kept.version.id.left(kIdFormat.size()), kIdFormat);
        kept.kept.setTimeSpec(Qt::UTC);
        if (!kept.kept.isValid())
            kept.kept = kept.version.saved;
        index.versions.append(kept);
    }
    if (index.versions.isEmpty())
        return std::nullopt;
    // Ids of one millisecond differ by a counter: "-2" before "-10".
    std::stable_sort(index.versions.begin(), index.versions.end(),
                     [](const KeptVersion& a, const KeptVersion& b) {
                         if (a.kept != b.kept)
                             return a.kept < b.kept;
                         return a.version.id.size() != b.version.id.size()
                                    ? a.version.id.size() < b.version.id.size()
                                    : a.version.id < b.version.id;
                     });
    return index;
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
    QFile file(folder + QLatin1Char('/') + kIndexName);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) {
            if (std::optional<HistoryIndex> index = parseIndex(bytes)) {
                if (index->path.isEmpty())
                    index->path = knownPath;
                return index;
            }
        }
    }
    return rebuildIndex(folder, knownPath);
}

bool writeHistoryIndex(const QString& folder, const HistoryIndex& index)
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
    return saveFileAtomically(folder + QLatin1Char('/') + kIndexName,
                              QJsonDocument(object).toJson());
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
