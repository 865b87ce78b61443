/*
 * Builds the icons of tree rows, each a small icon placed on a transparent 32 by 32 picture. The
 * folder picture is made once on first use; file pictures are cached in a static hash by
 * lower-cased suffix, each made the first time its suffix is asked for.
 */
#include "RowIcons.h"

#include <QApplication>
#include <QHash>
#include <QMimeDatabase>
#include <QPainter>
#include <QStyle>

namespace RowIcons
{

namespace
{
QIcon rowPicture(const QIcon& icon)
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    icon.paint(&painter, QRect(10, 7, 16, 16));
    // The painter must end before the pixmap is turned into an icon.
    painter.end();
    return QIcon(picture);
}

QIcon folderIcon()
{
    static const QIcon icon = rowPicture(QIcon::fromTheme(
        QStringLiteral("folder"), QApplication::style()->standardIcon(QStyle::SP_DirIcon)));
    return icon;
}

QIcon fileIconForSuffix(const QString& fileName, const QString& suffix)
{
    static QHash<QString, QIcon> bySuffix;
    const auto found = bySuffix.constFind(suffix);
    if (found != bySuffix.constEnd())
        return *found;
    static const QMimeDatabase mimeTypes;
    // MatchExtension decides from the name alone, without reading the file.
    const QMimeType type = mimeTypes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    const QIcon fallback = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon icon = rowPicture(
        QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), fallback)));
    bySuffix.insert(suffix, icon);
    return icon;
}
} // namespace

QIcon getIcon(const QString& name, bool isFolder)
{
    if (isFolder)
        return folderIcon();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // dot > 0 gives a name starting with a dot no suffix; "a.b.CSS" gives "css", so names
    // differing only in case share a picture.
    const QString suffix = dot > 0 ? name.mid(dot + 1).toLower() : QString();
    return fileIconForSuffix(name, suffix);
}

} // namespace RowIcons
