/*
 * Tells a theme item's kind: nothing for a path that cannot be built or does not exist, "image"
 * for content that opens as a picture, else the name's text kind or "folder".
 */
#include "ItemKind.h"

#include "FileKinds.h"
#include "ItemPath.h"
#include "PictureLoader.h"

#include <QFileInfo>

QString itemKind(const QString& path)
{
    if (!ItemPath::canBuild(path))
        return {};
    const QFileInfo item(path);
    if (!item.exists())
        return {};
    QString kind;
    if (item.isDir())
        kind = QStringLiteral("folder");
    else if (PictureLoader::opensAsPicture(path))
        return QStringLiteral("image");

    // A folder named "a.css" thus gives "css", not "folder".
    const QString named = kindOfName(item.fileName());
    return named.isEmpty() ? kind : named;
}

QString kindOfName(const QString& name)
{
    const std::string_view kind = FileKinds::ofName(name).editorKind;
    return QLatin1StringView(kind.data(), qsizetype(kind.size()));
}
