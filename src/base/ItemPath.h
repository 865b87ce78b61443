#pragma once

#include <QString>
#include <QStringView>

// Rows hold item paths, and every command builds the item again from its row's path.
namespace ItemPath
{

// An item can be built from the text when it is an absolute path.
bool canBuild(const QString& path);

// The item can be built and is on disk. A symbolic link counts as itself, even when the item
// it leads to is gone, so that the link itself can still be revealed or trashed.
bool isOnDisk(const QString& path);

// Names beginning with "." are hidden. The theme tree shows no row for such an item, and the
// search and the reference index leave it out with everything it holds (among them the file
// system's Trash folders), so that every result leads to a row. Copies keep hidden items.
bool isHiddenName(QStringView name);

// The path lies inside the folder, at any depth: the folder's path and then "/".
bool isInside(QStringView path, QStringView folder);
// The path is the item's, or lies inside it.
bool isAtOrInside(QStringView path, QStringView item);

// What the item at the path opens as in the window: a theme folder, or a regular file of one.
// Links are followed; anything else (a pipe, a device, and whatever lies in the system's own
// /proc, /sys and /dev, whose files are endless or never end a read) is Other.
enum class Openable { Missing, Folder, File, Other };
Openable openableAs(const QString& path);
// Why the item cannot be opened as a theme or a file of one, in words that follow
// "cannot open 'x': " ("No such file or folder", "Permission denied", ...), or empty text
// when it can. A folder must be one that can be listed.
QString whyNotOpenable(const QString& path);

} // namespace ItemPath
