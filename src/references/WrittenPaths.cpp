#include "WrittenPaths.h"

#include "ItemPath.h"

#include <QDir>

namespace References
{

QStringList placesOf(QByteArrayView written, const QString& holder, const PathBases& bases)
{
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(written.toByteArray()));
    QStringList places;
    auto from = [&](const QString& base) {
        const QString at = QDir::cleanPath(base + QLatin1Char('/') + path);
        if (ItemPath::isAtOrInside(at, bases.theme) && !places.contains(at))
            places.append(at);
    };
    for (const QString& root : bases.servedRoots)
        from(root);
    if (path.startsWith(QLatin1Char('/'))) {
        from(bases.theme);
        return places;
    }
    // From the file's folder, or from any folder above it where a page built from it may land.
    for (QString base = holder.left(holder.lastIndexOf(QLatin1Char('/')));
         ItemPath::isAtOrInside(base, bases.theme);
         base.truncate(std::max<qsizetype>(0, base.lastIndexOf(QLatin1Char('/'))))) {
        from(base);
        if (base == bases.theme)
            break;
    }
    return places;
}

bool foldersLeadTo(QByteArrayView folders, const QString& holder, QStringView folder,
                   const PathBases& bases)
{
    return placesOf(folders, holder, bases).contains(folder);
}

} // namespace References
