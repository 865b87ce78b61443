#include "UsedBy.h"

#include <QDir>

namespace UsedBy
{
namespace
{

QString text(const QList<ReferenceIndex::Use>& uses, const QString& themeFolder, bool linked)
{
    if (uses.isEmpty())
        return QStringLiteral("Not used by any file of the theme");
    QStringList parts;
    const QDir theme(themeFolder);
    for (const ReferenceIndex::Use& use : uses) {
        QString name = theme.relativeFilePath(use.holder);
        if (linked) {
            name = QStringLiteral("<a href=\"%1:%2\">%3</a>")
                       .arg(use.firstLine)
                       .arg(use.holder.toHtmlEscaped(), name.toHtmlEscaped());
        }
        parts.append(QStringLiteral("%1 (%2)").arg(name).arg(use.count));
    }
    return QStringLiteral("Used by ") + parts.join(QStringLiteral(", "));
}

} // namespace

QString plainText(const QList<ReferenceIndex::Use>& uses, const QString& themeFolder)
{
    return text(uses, themeFolder, false);
}

QString linkedText(const QList<ReferenceIndex::Use>& uses, const QString& themeFolder)
{
    return text(uses, themeFolder, true);
}

std::pair<int, QString> linkTarget(const QString& address)
{
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {0, QString()};
    return {address.left(colon).toInt(), address.mid(colon + 1)};
}

} // namespace UsedBy
