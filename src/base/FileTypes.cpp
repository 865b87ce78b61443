#include "FileTypes.h"

namespace FileTypes
{

bool FileType::matches(const QString& fileName) const
{
    if (extensions.isEmpty())
        return true;
    for (const QString& extension : extensions) {
        if (fileName.endsWith(extension, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString FileType::filter() const
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QLatin1Char('*') + extension);
    return QStringLiteral("%1 (%2)").arg(
        name, patterns.isEmpty() ? QStringLiteral("*") : patterns.join(QLatin1Char(' ')));
}

const FileType& pApplication()
{
    static const FileType type{QStringLiteral("application"), {QStringLiteral(".desktop")}};
    return type;
}

const FileType& pImage()
{
    static const FileType type{
        QStringLiteral("image"),
        QStringLiteral(".png, .jpg, .tif, .gif, .tiff, .jpeg, .bmp, .pict, .svg")
            .split(QStringLiteral(", "))};
    return type;
}

const FileType& pAll()
{
    static const FileType type{QStringLiteral("all"), {}};
    return type;
}

} // namespace FileTypes
