#include "UsedBy.h"

#include <QDir>
#include <QFileInfo>

namespace UsedBy
{
namespace
{

QString listed(const QString& lead, const QList<ReferenceIndex::Use>& uses,
               const QString& themeFolder, bool linked)
{
    // A folder of a large theme may be used by thousands of files: the bar names the first.
    constexpr qsizetype shown = 10;
    QStringList parts;
    const QDir theme(themeFolder);
    for (const ReferenceIndex::Use& use : uses.first(std::min(uses.size(), shown))) {
        QString name = theme.relativeFilePath(use.holder);
        if (linked) {
            name = QStringLiteral("<a href=\"%1:%2\">%3</a>")
                       .arg(use.firstLine)
                       .arg(use.holder.toHtmlEscaped(), name.toHtmlEscaped());
        }
        parts.append(QStringLiteral("%1 (%2)").arg(name).arg(use.count));
    }
    QString text = lead + parts.join(QStringLiteral(", "));
    if (uses.size() > shown)
        text += QStringLiteral(" and %1 more").arg(uses.size() - shown);
    return text;
}

QString text(const ReferenceIndex& index, const QString& item, bool linked)
{
    if (QString told = textBeforeNamers(index, item, linked); !told.isEmpty())
        return told;
    return namedText(index.namersOfFile(item), index.themeFolder(), linked);
}

} // namespace

QString plainText(const ReferenceIndex& index, const QString& item)
{
    return text(index, item, false);
}

QString linkedText(const ReferenceIndex& index, const QString& item)
{
    return text(index, item, true);
}

QString textBeforeNamers(const ReferenceIndex& index, const QString& item, bool linked)
{
    // A block theme's part or pattern is included by its slug rather than referred to.
    const QList<ReferenceIndex::Use> uses = index.usersOf(item) + index.slugUsersOf(item);
    if (!uses.isEmpty())
        return listed(QStringLiteral("Used by "), uses, index.themeFolder(), linked);
    if (const QString loader = index.loaderOf(item); !loader.isEmpty())
        return QStringLiteral("Loaded by %1 by its name").arg(loader);
    // A folder's name is a word of many texts: only a file's mentions are told.
    if (QFileInfo(item).isDir())
        return namedText({}, index.themeFolder(), linked);
    return QString();
}

QString namedText(const QList<ReferenceIndex::Use>& namers, const QString& themeFolder, bool linked)
{
    if (!namers.isEmpty())
        return listed(QStringLiteral("Named in "), namers, themeFolder, linked);
    return QStringLiteral("Not used by any file of the theme");
}

std::pair<int, QString> linkTarget(const QString& address)
{
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {0, QString()};
    return {address.left(colon).toInt(), address.mid(colon + 1)};
}

} // namespace UsedBy
