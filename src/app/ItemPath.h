#pragma once

#include <QString>

// Rows hold item paths, and every command builds the item again from its row's path.
namespace ItemPath
{

// An item can be built from the text when it is an absolute path.
bool canBuild(const QString& path);

// The item can be built and is on disk. A symbolic link counts as itself, even when the item
// it leads to is gone, so that the link itself can still be revealed or trashed.
bool isOnDisk(const QString& path);

} // namespace ItemPath
