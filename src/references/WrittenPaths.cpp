#include "WrittenPaths.h"

#include "ItemPath.h"

#include <QDir>

namespace References
{

bool foldersLeadTo(QByteArrayView folders, const QString& holder, QStringView folder,
                   const PathBases& bases)
{
    const QString written =
        QString::fromUtf8(QByteArray::fromPercentEncoding(folders.toByteArray()));
    auto leadsFrom = [&](const QString& base) {
        const QString at = QDir::cleanPath(base + QLatin1Char('/') + written);
        return at == folder && ItemPath::isAtOrInside(at, bases.theme);
    };
    for (const QString& root : bases.servedRoots) {
        if (leadsFrom(root))
            return true;
    }
    if (written.startsWith(QLatin1Char('/')))
        return leadsFrom(bases.theme);
    // From the file's folder, or from any folder above it where a page built from it may land.
    for (QString base = holder.left(holder.lastIndexOf(QLatin1Char('/')));
         ItemPath::isAtOrInside(base, bases.theme);
         base.truncate(std::max<qsizetype>(0, base.lastIndexOf(QLatin1Char('/'))))) {
        if (leadsFrom(base))
            return true;
        if (base == bases.theme)
            break;
    }
    return false;
}

} // namespace References
