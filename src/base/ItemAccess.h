#pragma once

#include <QString>

class QFile;

// What may be read of an item. Only regular files up to a size limit are ever opened: a named
// pipe would block the reader for good, a device never ends, and a huge file would freeze the
// window and exhaust memory.
namespace ItemAccess
{

// The largest file that is read to be shown.
constexpr qint64 kReadLimit = qint64(256) * 1024 * 1024;

enum class Kind {
    Missing,      // nothing at the path
    DanglingLink, // a link whose target is gone (or a loop)
    Folder,
    NotRegular, // a pipe, socket or device, or a link to one
    TooLarge,
    Regular,
};

struct Inspection {
    Kind kind = Kind::Missing;
    qint64 size = 0;
};

// Looks at the item (through links) without opening it.
Inspection inspect(const QString& path);

// What the window shows instead of an item that is not read; empty for readable items.
QString note(const Inspection& inspection);

// Opens a descriptor for reading as inspect() allows it (see openForReading); -1 when refused.
// The caller closes it.
int openDescriptor(const QString& path);

// Opens a file for reading as inspect() allows it: without blocking, and only when what was
// opened is a regular file within the limit (a pipe put in its place meanwhile is refused).
bool openForReading(const QString& path, QFile& file);

} // namespace ItemAccess
