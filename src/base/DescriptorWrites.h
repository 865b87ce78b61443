#pragma once

#include <QString>
#include <QtGlobal>

#include <sys/types.h>

// Writing all of a buffer to a file descriptor. Short writes are normal (signals, nearly full
// disks); only an error ends the loop, and errno then says why (ENOSPC when the file system
// took nothing more).
bool writeAll(int descriptor, const char* data, qint64 size);
// The same at an offset, leaving the descriptor's position alone.
bool writeAllAt(int descriptor, const char* data, qint64 size, off_t offset);

// Makes the renames just done in a folder survive a power cut, where the file system can sync
// a folder. The files themselves are in place by then, so a failure changes nothing.
void syncFolder(const QString& folder);
