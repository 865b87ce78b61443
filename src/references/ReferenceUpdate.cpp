/*
 * Works out and saves the byte changes that keep a theme's references pointing at an item after it
 * is renamed. referrersOf() asks the index who uses the item and keeps each referring file once,
 * setting aside those outside the theme. plan() re-reads each kept file from disk, rescans its
 * references and rewrites only those that lead to the item, splicing the new bytes between
 * unchanged spans. Files with at least one change are kept as RewrittenFile entries. apply() saves
 * them after the rename has happened.
 */
#include "ReferenceUpdate.h"

#include "ItemPath.h"
#include "ReferenceIndex.h"
#include "ReferenceResolution.h"
#include "ReferenceScanner.h"
#include "StyleImports.h"
#include "TextFileCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <vector>

using References::fileItself;

int ReferenceUpdate::Referrers::referenceCount() const
{
    int count = 0;
    for (const Referrer& referrer : inside)
        count += referrer.use.count;
    return count;
}

// Two passes: ownNames must hold every holder that is its own file before any link is judged,
// whatever order the index lists uses in. Example: a link holder resolving to "a/real.css" is
// dropped when "a/real.css" is itself a holder, but kept when it is not.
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
        // Recorded before the skip test, so an outside holder is reported even when its use is not
        // kept.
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
        // A file that cannot be read is left out of the update without any error.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        RewrittenFile changed{referrer.path, file.readAll(), {}};
        // A new name goes into the file in the file's own encoding.
        const bool utf8 =
            decodeTextFile(changed.before).format.encoding != TextFileFormat::Encoding::Latin1;
        // The file as it is now, not as it was indexed: edits may have been saved since.
        const auto references = References::scanFileReferences(changed.before, holder);
        const References::StyleSource styleSource = References::styleSourceOf(holder);
        int count = 0;
        qsizetype copied = 0;
        // Offsets come in file order without overlap, so `copied` only moves forward and each
        // unchanged span between rewritten references is copied once.
        for (const References::WrittenReference& at : references) {
            const QByteArrayView written =
                QByteArrayView(changed.before).sliced(at.offset, at.length);
            const QByteArray renamed =
                styleSource == References::StyleSource::None
                    ? References::renameInReference(written, holder, update.m_theme, item, newName,
                                                    utf8)
                    : References::renameInImport(
                          written, holder, update.m_theme, styleSource, item, newName, utf8,
                          [](const QString& path) { return QFileInfo(path).isFile(); });
            // An unchanged reference is not copied here; its bytes go out with the next span or
            // the tail.
            if (renamed == written)
                continue;
            changed.after += QByteArrayView(changed.before).sliced(copied, at.offset - copied);
            changed.after += renamed;
            copied = at.offset + at.length;
            ++count;
        }
        if (count == 0)
            continue;
        // The tail after the last rewritten reference, so every byte outside the rewritten ones
        // stays as read.
        changed.after += QByteArrayView(changed.before).sliced(copied);
        update.m_references += count;
        update.m_files.append(std::move(changed));
    }
    return update;
}

// Keeps going after a failed save, so one bad file does not stop the others; an empty list means
// every file was saved.
QStringList ReferenceUpdate::apply(const QString& renamed, const VersionedSave& saves) const
{
    QStringList failed;
    for (const RewrittenFile& file : m_files) {
        if (QString error = file.save(m_theme, m_item, renamed, saves); !error.isEmpty())
            failed.append(error);
    }
    return failed;
}
