#pragma once

#include <QString>

#include <atomic>
#include <functional>

// The copy walk behind Save Copy of Theme and Save Item As. It copies exactly: bytes by the
// kernel's own file copy, the holes of sparse files kept, permission bits and modification
// times kept, hidden items included. The file system's own Trash folders are not part of what
// is copied (TrashFolders::isFileSystemTrash). Links are copied as links and never followed, so a
// link to a folder above itself cannot make the walk go on without end. Nothing existing is ever
// written to: every item is created new, and an item already at a target makes the copy fail.
namespace CopyWalk
{

struct Progress {
    std::atomic<bool> cancelled{false};
    std::atomic<qint64> itemsDone{0};
    std::atomic<qint64> bytesDone{0};
    // Called on the copying thread after each item copied.
    std::function<void()> itemCopied;
};

struct Result {
    enum class Status { Copied, Cancelled, Failed };
    Status status = Status::Copied;
    QString failedPath; // the item that could not be copied, or where the copy could not go
    QString reason;     // the system's words
};

// The number of items of the tree at source, itself included; links are not followed.
qint64 countItems(const QString& source, const std::atomic<bool>& cancelled);

// Copies the file or folder tree at source to target, which must not exist; a link at source
// itself is taken as what it leads to. A cancelled or failed copy leaves what it made so far:
// the caller removes it.
Result copyTree(const QString& source, const QString& target, Progress& progress);

// Whether the item at path is the folder itself or lies somewhere inside it, however either is
// reached: through links, bind mounts or any other second way into the same folder. Decided by
// device and inode, from the item up through every folder above it.
bool liesWithin(const QString& path, const QString& folder);

// Removes a tree the copy made, links as links. Folders the copy made read-only are opened up
// first, since they are the program's own.
bool removeTree(const QString& path);

} // namespace CopyWalk
