#pragma once

#include <QString>

// Where the freedesktop Trash keeps what is moved into it, and which folders are a Trash.
namespace TrashFolders
{

// The open folder is the top of a mount: the root of a file system, of a bind mount, or "/".
bool isMountTop(int folderFd);

// The top of the mount that holds the existing folder, as a canonical path; empty when the
// folder cannot be reached.
QString mountTopOf(const QString& folder);

// The entry `name` of the open folder is one of the file system's own Trash folders: ".Trash"
// or ".Trash-<user id>" at the top of a mount. Such a folder holds what any user trashed on
// that file system and is never part of a theme, even when the theme folder is that top.
bool isFileSystemTrash(int folderFd, const char* name);

// A Trash that can take items: the folder that holds "files" and "info", and whether it is at
// the top of a mount (where info files give paths relative to that top).
struct Trash {
    QString folder;
    QString top; // the mount's top for a Trash there; empty for the home Trash
};

// The Trash for an item in the existing, canonical folder: the home Trash when the folder is on
// the same mount, else the Trash at the top of the folder's mount. Every folder it needs is
// made (only the user may enter them). Empty, with errno set, when there is none to use.
Trash trashFor(const QString& folder);

} // namespace TrashFolders
