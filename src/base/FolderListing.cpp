#include "FolderListing.h"

#include "ItemPath.h"
#include "ListingOrder.h"

#include <algorithm>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ThemeWalk
{

EntryKind entryKind(int folderFd, const char* name, unsigned char reportedType)
{
    struct stat st;
    if (reportedType == DT_UNKNOWN) {
        // Ask the entry itself, without following a link, and go on as if the listing had told.
        if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return EntryKind::PassedOver; // vanished since the listing
        reportedType = IFTODT(st.st_mode);
    }
    switch (reportedType) {
    case DT_DIR:
        return EntryKind::Folder;
    case DT_REG:
        return EntryKind::File;
    case DT_LNK:
        if (::fstatat(folderFd, name, &st, 0) == 0 && S_ISREG(st.st_mode))
            return EntryKind::File;
        return EntryKind::PassedOver; // a link to a folder, to something else, or to nothing
    default:
        return EntryKind::PassedOver;
    }
}

std::vector<ListedEntry> listFolder(int folderFd)
{
    std::vector<ListedEntry> entries;
    const int listingFd = ::dup(folderFd);
    if (listingFd < 0)
        return entries;
    DIR* dir = ::fdopendir(listingFd);
    if (!dir) {
        ::close(listingFd);
        return entries;
    }
    while (const dirent* d = ::readdir(dir)) {
        const char* raw = d->d_name;
        if (raw[0] == '.' && (raw[1] == '\0' || (raw[1] == '.' && raw[2] == '\0')))
            continue;
        // QDirIterator, and so the theme tree, leaves out names that are not valid UTF-8: shown
        // with U+FFFD in place of the bad bytes, two of them would look alike, and the path
        // made from the shown name would lead to another file or none.
        if (!QByteArrayView(raw).isValidUtf8())
            continue;
        ListedEntry entry;
        entry.rawName = QByteArray(raw);
        entry.name = QString::fromUtf8(entry.rawName);
        // What the tree hides is not searched: no result may lead to a row that is not there.
        if (ItemPath::isHiddenName(entry.name))
            continue;
        const EntryKind kind = entryKind(folderFd, raw, d->d_type);
        if (kind == EntryKind::PassedOver)
            continue;
        entry.sortKey = listingKey(entry.name);
        entry.isFolder = kind == EntryKind::Folder;
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const ListedEntry& a, const ListedEntry& b) {
        const int byKey = a.sortKey.compare(b.sortKey);
        return byKey != 0 ? byKey < 0 : a.name.compare(b.name) < 0;
    });
    return entries;
}

} // namespace ThemeWalk
