#include "FolderEntries.h"

#include "ItemPath.h"
#include "ListingOrder.h"

#include <QDirIterator>

#include <algorithm>

QList<FolderEntry> visibleEntries(const QString& folder)
{
    struct Keyed {
        QString key;
        FolderEntry entry;
    };
    std::vector<Keyed> keyed;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    while (it.hasNext()) {
        it.next();
        QString name = it.fileName();
        if (ItemPath::isHiddenName(name))
            continue;
        const bool isDir = it.fileInfo().isDir();
        QString key = listingKey(name);
        keyed.push_back({std::move(key), {std::move(name), isDir}});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        const int byKey = QString::compare(a.key, b.key, Qt::CaseSensitive);
        return byKey != 0 ? byKey < 0 : a.entry.name < b.entry.name;
    });
    QList<FolderEntry> entries;
    entries.reserve(qsizetype(keyed.size()));
    for (Keyed& k : keyed)
        entries.append(std::move(k.entry));
    return entries;
}
