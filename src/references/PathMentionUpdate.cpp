#include "PathMentionUpdate.h"

#include "ItemPath.h"
#include "NameMentions.h"
#include "PathMentions.h"
#include "ReferenceIndex.h"
#include "ReferenceScanner.h"
#include "StyleImports.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace
{

// The files whose paths are kept right here: text that no reference reader reads.
bool isWritingPaths(const QString& name)
{
    return References::languageOf(name) == References::Language::None &&
           References::isReadForNames(name);
}

struct Rewritten {
    QByteArray after;
    PathMentionUpdate::File file;
};

// The bytes with every path segment that names the item spelled as the new name.
Rewritten rewrite(const QByteArray& before, const QString& holder, const QString& item,
                  const QString& newName, const References::PathBases& bases)
{
    Rewritten out;
    const QString parent = item.left(item.lastIndexOf(QLatin1Char('/')));
    const QByteArray name = QFileInfo(item).fileName().toUtf8();
    qsizetype copied = 0;
    // A Sass or Less sheet's imports are its references, which the reference update keeps right.
    std::vector<References::WrittenReference> imports;
    if (References::styleSourceOf(holder) != References::StyleSource::None)
        References::findStyleImports(before, imports);
    auto isImport = [&](const References::WrittenPath& path) {
        return std::any_of(imports.begin(), imports.end(), [&](const auto& import) {
            return import.offset < path.offset + path.length &&
                   path.offset < import.offset + import.length;
        });
    };
    for (const References::WrittenPath& path :
         References::writtenPathsIn(before, References::isContentPage(holder))) {
        if (isImport(path))
            continue;
        const QByteArrayView written = QByteArrayView(before).sliced(path.offset, path.length);
        for (qsizetype start = 0; start < written.size();) {
            qsizetype end = written.indexOf('/', start);
            if (end < 0)
                end = written.size();
            const QByteArrayView segment = written.sliced(start, end - start);
            const bool named =
                segment == name || (segment.contains('%') &&
                                    QByteArray::fromPercentEncoding(segment.toByteArray()) == name);
            if (named &&
                References::placesOf(written.first(start), holder, bases).contains(parent)) {
                const qsizetype at = path.offset + start;
                out.after += QByteArrayView(before).sliced(copied, at - copied);
                out.after +=
                    segment.contains('%') ? QUrl::toPercentEncoding(newName) : newName.toUtf8();
                copied = at + segment.size();
                ++out.file.count;
                out.file.wholeCount += path.whole ? 1 : 0;
                out.file.lines.append(path.line);
                break; // the path leads into the item once
            }
            start = end + 1;
        }
    }
    out.after += QByteArrayView(before).sliced(copied);
    return out;
}

} // namespace

PathMentionUpdate PathMentionUpdate::plan(const ReferenceIndex& index, const QString& item,
                                          const QString& newName)
{
    PathMentionUpdate update;
    update.m_theme = index.themeFolder();
    update.m_item = item;
    QStringList paths;
    for (const QString& file : index.files()) {
        if (file != item && isWritingPaths(QFileInfo(file).fileName()))
            paths.append(file);
    }
    std::sort(paths.begin(), paths.end());
    for (const QString& path : std::as_const(paths)) {
        // The file itself, no link on the way, as the references are saved.
        const QString itself = References::fileItself(path, update.m_theme);
        if (itself != path)
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray before = file.readAll();
        if (References::looksBinary(before))
            continue;
        Rewritten rewritten = rewrite(before, path, item, newName, index.pathBases());
        if (rewritten.file.count == 0)
            continue;
        rewritten.file.path = path;
        update.m_files.append(rewritten.file);
        update.m_rewrites.append({path, before, std::move(rewritten.after)});
    }
    return update;
}

QStringList PathMentionUpdate::apply(const QString& renamed, const QStringList& ticked,
                                     const VersionedSave& saves) const
{
    QStringList failed;
    for (const RewrittenFile& file : m_rewrites) {
        if (!ticked.contains(file.path))
            continue;
        if (QString error = file.save(m_theme, m_item, renamed, saves); !error.isEmpty())
            failed.append(error);
    }
    return failed;
}
