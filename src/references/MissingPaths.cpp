/*
 * Finds the paths that a theme's text files write but that lead to no file or folder of the theme.
 * The constructor copies from a ReferenceIndex every item, every file's stem and the sorted list
 * of files to read, so the index is not used again. run reads those files and passes each one's
 * bytes to missingIn. missingIn asks exists about each place that References::placesOf resolves a
 * written path to.
 */
#include "MissingPaths.h"

#include "NameMentions.h"
#include "ReferenceIndex.h"
#include "ReferenceScanner.h"
#include "ThemeWalk.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <fcntl.h>

MissingPaths::MissingPaths(const ReferenceIndex& index) : m_bases(index.pathBases())
{
    m_items = index.files() + index.folders();
    for (const QString& file : index.files()) {
        const QString name = QFileInfo(file).fileName();
        // A module, a template include or a Sass partial is written without its ending.
        if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot > 0) {
            // The folder part keeps its "/": "sass/_base.scss" gives "sass/", and so the stems
            // "sass/_base" and "sass/base".
            const QString folder = file.left(file.size() - name.size());
            m_stems.insert(folder + name.left(dot));
            if (name.startsWith(QLatin1Char('_')))
                m_stems.insert(folder + name.mid(1, dot - 1));
        }
        if (References::languageOf(name) == References::Language::None &&
            References::isReadForNames(name) && !References::isBuildScript(name) &&
            !References::isPackageRecord(name))
            m_toRead.append(file);
    }
    // Sorted so that run's result comes out by file path.
    std::sort(m_toRead.begin(), m_toRead.end());
}

bool MissingPaths::exists(const QString& place, bool withEnding) const
{
    // A stem counts only when the written name has no dot, so "./menu" can find "js/menu.js" while
    // "menu.css" must match an item exactly.
    if (m_items.contains(place) || (!withEnding && m_stems.contains(place)))
        return true;
    // Sass finds a partial by its name without the "_" in front.
    const qsizetype slash = place.lastIndexOf(QLatin1Char('/'));
    // With no "/" in the place, slash is -1 and the "_" goes in front of the whole place.
    return m_items.contains(place.left(slash + 1) + QLatin1Char('_') + place.mid(slash + 1));
}

namespace
{

// What a package manager installs is not kept with the theme: paths into it are no dead paths.
bool intoInstalledPackages(QByteArrayView written)
{
    return written.startsWith("node_modules/") || written.contains("/node_modules/") ||
           written.endsWith("/node_modules") || written == "node_modules";
}

} // namespace

QList<MissingPaths::Missing> MissingPaths::missingIn(const QString& holder,
                                                     QByteArrayView bytes) const
{
    QList<Missing> missing;
    for (const References::WrittenPath& path :
         References::writtenPathsIn(bytes, References::isContentPage(holder))) {
        QByteArrayView written = bytes.sliced(path.offset, path.length);
        // Templated, example, glob and node_modules paths are never reported.
        if (path.templated || path.example || written.contains('*') ||
            intoInstalledPackages(written))
            continue;
        const bool relative = written.startsWith("./") || written.startsWith("../");
        if (!relative && !path.whole)
            continue;
        if (written.endsWith('/'))
            written.chop(1);
        const QByteArrayView name = written.sliced(written.lastIndexOf('/') + 1);
        const QStringList places = References::placesOf(written, holder, m_bases);
        if (std::any_of(places.begin(), places.end(),
                        [&](const QString& place) { return exists(place, name.contains('.')); }))
            continue;
        // For "/css/ie.css" start is 1, slash is 4 and the first folder is "/css". A path is
        // reported only when that folder is an item, and a single segment with no "/" is never
        // reported.
        if (!relative) {
            // A path of the theme starts in one of its folders.
            const qsizetype start = written.startsWith('/') ? 1 : 0;
            const qsizetype slash = written.indexOf('/', start);
            if (slash < 0)
                continue;
            const QStringList firsts = References::placesOf(written.first(slash), holder, m_bases);
            if (std::none_of(firsts.begin(), firsts.end(),
                             [&](const QString& place) { return m_items.contains(place); }))
                continue;
        }
        missing.append({holder, path.line, written.toByteArray()});
    }
    return missing;
}

QList<MissingPaths::Missing> MissingPaths::run(const std::atomic<bool>* cancelled) const
{
    QList<Missing> missing;
    ThemeWalk::ContentsReader reader;
    for (const QString& file : m_toRead) {
        // Checked once per file, so a cancel takes effect between files and yields an empty list,
        // not a partial one.
        if (cancelled && cancelled->load(std::memory_order_relaxed))
            return {};
        const std::optional<QByteArrayView> bytes =
            reader.read(AT_FDCWD, QFile::encodeName(file).constData());
        if (bytes && !References::looksBinary(*bytes))
            missing += missingIn(file, *bytes);
    }
    return missing;
}
