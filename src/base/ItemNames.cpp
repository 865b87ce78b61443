#include "ItemNames.h"

#include <QDirIterator>
#include <QSet>

namespace ItemNames
{

QString base(const QString& name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString extension(const QString& name)
{
    const qsizetype first = name.indexOf(QLatin1Char('.'));
    if (first < 0)
        return {};
    const qsizetype second = name.indexOf(QLatin1Char('.'), first + 1);
    return second < 0 ? name.mid(first + 1) : name.mid(first + 1, second - first - 1);
}

QString exportName(const QString& typed, const QString& itemName, bool isFolder)
{
    if (isFolder)
        return typed;
    return typed + QLatin1Char('.') + extension(itemName);
}

QString refusal(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Please enter a name.");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("The names \u201C.\u201D and \u201C..\u201D cannot be used.");
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return QStringLiteral("A name cannot contain \u201C/\u201D.");
    return {};
}

namespace
{
QSet<QString> foldedNames(const QString& folder)
{
    QSet<QString> names;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        names.insert(it.fileName().toCaseFolded());
    }
    return names;
}
} // namespace

bool isTaken(const QString& folder, const QString& name)
{
    return foldedNames(folder).contains(name.toCaseFolded());
}

QString freeName(const QString& folder, const QString& name)
{
    const QSet<QString> taken = foldedNames(folder);
    // The number goes after the base, so the extensions stay at the end where programs look
    // for them; a hidden name (empty base) takes it at the end.
    const QString stem = base(name).isEmpty() ? name : base(name);
    const QString rest = base(name).isEmpty() ? QString() : name.mid(stem.size());
    for (int number = 2;; ++number) {
        const QString candidate = stem + QStringLiteral(" %1").arg(number) + rest;
        if (!taken.contains(candidate.toCaseFolded()))
            return candidate;
    }
}

} // namespace ItemNames
