#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// How the theme search lists one folder: which entries it examines and in what order.
namespace ThemeWalk
{

enum class EntryKind { Folder, File, PassedOver };

struct ListedEntry {
    QByteArray rawName; // the bytes as the file system holds them
    QString name;
    QString sortKey;
    bool isFolder = false;
};

// What the search makes of the entry `name` of an open folder, given the kind the listing
// reported for it (d_type, DT_UNKNOWN where the file system does not tell). The answer is the
// same whether or not the kind was told: links to files are files; links to folders are passed
// over, so that the search stays inside the theme and cannot loop; pipes, devices, sockets and
// broken links are passed over too.
EntryKind entryKind(int folderFd, const char* name, unsigned char reportedType);

// The open folder's entries that the search examines, sorted as QDir::Name | QDir::IgnoreCase
// sorts them (lower-case names compared by UTF-16 code units; exact names break ties so that
// the order is stable). Hidden names and names that are not valid UTF-8 are left out, as the
// theme tree leaves them out.
std::vector<ListedEntry> listFolder(int folderFd);

} // namespace ThemeWalk
