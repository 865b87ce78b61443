#pragma once

#include <QString>

// File-manager operations shared by every platform implementation: they act on the real
// file system and desktop, so tests use them as they are.
namespace FileManager
{

// Moves the item to the freedesktop Trash of the current user: the home Trash, or the one at
// the top of the item's mount. False, with the system's reason, when it could not be moved;
// then the item is where it was and the Trash is as it was.
bool moveToTrash(const QString& path, QString* reason = nullptr);

// Asks the file manager over D-Bus to show the item selected in its folder; when no file
// manager answers, opens the containing folder in the default file manager. Returns at once:
// the answer, which a file manager being started may take seconds to give, comes later.
void showItem(const QString& path);

// Launches a desktop entry (".desktop") with the document through GIO, or starts an
// executable with the document as its one argument. Neither is waited for.
bool openWith(const QString& documentPath, const QString& applicationPath);

} // namespace FileManager
