#include "FileTypes.h"

#include "FileKinds.h"

namespace FileTypes
{
namespace
{

// The pictures of the table of file kinds, so that what may replace a picture is what the rest
// of the program takes for one.
QStringList pictureExtensions()
{
    QStringList extensions;
    for (const FileKinds::FileKind& kind : FileKinds::all()) {
        if (kind.loaded == FileKinds::Loaded::Picture)
            extensions.append(QLatin1Char('.') +
                              QLatin1StringView(kind.suffix.data(), qsizetype(kind.suffix.size())));
    }
    return extensions;
}

} // namespace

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
    static const FileType type{QStringLiteral("image"), pictureExtensions()};
    return type;
}

const FileType& pAll()
{
    static const FileType type{QStringLiteral("all"), {}};
    return type;
}

} // namespace FileTypes
