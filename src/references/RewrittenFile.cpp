#include "RewrittenFile.h"

#include "ItemPath.h"
#include "VersionedSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace
{

std::optional<QByteArray> contentsOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

QString References::fileItself(const QString& path, const QString& theme, bool* outside)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString realTheme = QFileInfo(theme).canonicalFilePath();
    const bool inside =
        !real.isEmpty() && !realTheme.isEmpty() && ItemPath::isInside(real, realTheme);
    if (outside)
        *outside = !real.isEmpty() && !inside;
    return inside ? theme + real.mid(realTheme.size()) : QString();
}

QString RewrittenFile::save(const QString& theme, const QString& item, const QString& renamed,
                            const VersionedSave& saves) const
{
    // A file inside the renamed folder, or the renamed file itself, moved with it.
    QString at = path;
    if (ItemPath::isAtOrInside(at, item))
        at = renamed + at.mid(item.size());
    QString error;
    // Still the same file, and no link in its place that could lead out of the theme.
    const std::optional<QByteArray> current =
        References::fileItself(at, theme) == at ? contentsOf(at) : std::nullopt;
    if (current != before)
        error = QStringLiteral("it changed since the rename began");
    else if (saves.write(at, after, &error, &*current))
        return QString(); // the bytes just compared are the version kept: the file is read once
    return QStringLiteral("%1 (%2)").arg(QDir(theme).relativeFilePath(at), error);
}
