#include "ItemKind.h"

#include "FileKinds.h"
#include "ItemPath.h"
#include "PictureLoader.h"

#include <QFileInfo>
#include <QStringList>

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

    const QString named = kindOfName(item.fileName());
    return named.isEmpty() ? kind : named;
}

QString kindOfName(const QString& name)
{
    const std::string_view kind = FileKinds::ofName(name).editorKind;
    return QLatin1StringView(kind.data(), qsizetype(kind.size()));
}

bool isEnabledIn(AvailabilitySet set, const QString& itemName)
{
    static const QStringList always{QStringLiteral("Openbtn"), QStringLiteral("Colors")};
    static const QStringList anyItem{
        QStringLiteral("SearchTheme"), QStringLiteral("CheckReferences"), QStringLiteral("Saveas"),
        QStringLiteral("Reveal"),      QStringLiteral("Rename"),          QStringLiteral("Delete")};
    static const QStringList textOnly{QStringLiteral("EditText"), QStringLiteral("Find")};
    static const QStringList imageOnly{QStringLiteral("EditImage"), QStringLiteral("Replace")};

    if (always.contains(itemName))
        return true;
    switch (set) {
    case AvailabilitySet::Text:
        return anyItem.contains(itemName) || textOnly.contains(itemName);
    case AvailabilitySet::Image:
        return anyItem.contains(itemName) || imageOnly.contains(itemName);
    case AvailabilitySet::Drawing:
        return anyItem.contains(itemName) || textOnly.contains(itemName) ||
               imageOnly.contains(itemName);
    case AvailabilitySet::Other:
        return false;
    }
    return false;
}
