#include "ReferenceUpdate.h"

#include "ItemPath.h"
#include "ReferenceIndex.h"
#include "ReferenceResolution.h"
#include "ReferenceScanner.h"
#include "TextFileCodec.h"
#include "VersionedSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>
#include <vector>

namespace
{

// Where the file itself lies, links followed, as a path inside the theme; an empty string when
// it is gone. `outside` tells whether it lies outside the theme folder.
QString fileItself(const QString& path, const QString& theme, bool* outside = nullptr)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString realTheme = QFileInfo(theme).canonicalFilePath();
    const bool inside =
        !real.isEmpty() && !realTheme.isEmpty() && ItemPath::isInside(real, realTheme);
    if (outside)
        *outside = !real.isEmpty() && !inside;
    return inside ? theme + real.mid(realTheme.size()) : QString();
}

std::optional<QByteArray> contentsOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

int ReferenceUpdate::Referrers::referenceCount() const
{
    int count = 0;
    for (const Referrer& referrer : inside)
        count += referrer.use.count;
    return count;
}

ReferenceUpdate::Referrers ReferenceUpdate::referrersOf(const ReferenceIndex& index,
                                                        const QString& item)
{
    const QString theme = index.themeFolder();
    const QList<ReferenceIndex::Use> uses = index.usersOf(item);
    struct Place {
        QString path;
        bool outside = false;
    };
    std::vector<Place> places;
    QSet<QString> ownNames; // files that refer under their own names
    for (const ReferenceIndex::Use& use : uses) {
        Place& place = places.emplace_back();
        place.path = fileItself(use.holder, theme, &place.outside);
        if (place.path == use.holder)
            ownNames.insert(use.holder);
    }
    Referrers referrers;
    QSet<QString> taken;
    for (qsizetype i = 0; i < uses.size(); ++i) {
        const ReferenceIndex::Use& use = uses[i];
        const Place& place = places[size_t(i)];
        if (place.outside)
            referrers.outside.append(QDir(theme).relativeFilePath(use.holder));
        // A link stands for its file only when the file does not refer under its own name.
        if (place.path.isEmpty() || taken.contains(place.path) ||
            (place.path != use.holder && ownNames.contains(place.path)))
            continue;
        taken.insert(place.path);
        referrers.inside.append({use, place.path});
    }
    return referrers;
}

ReferenceUpdate ReferenceUpdate::plan(const ReferenceIndex& index, const QString& item,
                                      const QString& newName)
{
    ReferenceUpdate update;
    update.m_theme = index.themeFolder();
    update.m_item = item;
    const Referrers referrers = referrersOf(index, item);
    update.m_outside = referrers.outside;
    for (const Referrers::Referrer& referrer : referrers.inside) {
        const QString& holder = referrer.use.holder;
        QFile file(referrer.path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        File changed{referrer.path, file.readAll(), {}};
        // A new name goes into the file in the file's own encoding.
        const bool utf8 =
            decodeTextFile(changed.before).format.encoding != TextFileFormat::Encoding::Latin1;
        // The file as it is now, not as it was indexed: edits may have been saved since.
        const auto references =
            References::scanReferences(changed.before, References::languageOf(holder));
        int count = 0;
        qsizetype copied = 0;
        for (const References::WrittenReference& at : references) {
            const QByteArrayView written =
                QByteArrayView(changed.before).sliced(at.offset, at.length);
            const QByteArray renamed =
                References::renameInReference(written, holder, update.m_theme, item, newName, utf8);
            if (renamed == written)
                continue;
            changed.after += QByteArrayView(changed.before).sliced(copied, at.offset - copied);
            changed.after += renamed;
            copied = at.offset + at.length;
            ++count;
        }
        if (count == 0)
            continue;
        changed.after += QByteArrayView(changed.before).sliced(copied);
        update.m_references += count;
        update.m_files.append(std::move(changed));
    }
    return update;
}

QStringList ReferenceUpdate::apply(const QString& renamed, const VersionedSave& saves) const
{
    QStringList failed;
    for (const File& file : m_files) {
        // A file inside the renamed folder, or the renamed file itself, moved with it.
        QString path = file.path;
        if (ItemPath::isAtOrInside(path, m_item))
            path = renamed + path.mid(m_item.size());
        QString error;
        // Still the same file, and no link in its place that could lead out of the theme.
        const std::optional<QByteArray> current =
            fileItself(path, m_theme) == path ? contentsOf(path) : std::nullopt;
        if (current != file.before)
            error = QStringLiteral("it changed since the rename began");
        else if (saves.write(path, file.after, &error, &*current))
            continue; // the bytes just compared are the version kept: the file is read once
        failed.append(QStringLiteral("%1 (%2)").arg(QDir(m_theme).relativeFilePath(path), error));
    }
    return failed;
}
