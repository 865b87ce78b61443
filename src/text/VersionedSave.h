#pragma once

#include <QByteArray>
#include <QString>

class FileHistory;

// Every write over a file the user edits goes this way: what the file holds is first kept as an
// earlier version, then the new bytes are saved so that a failed write never leaves a damaged
// file. Not keeping the version (no room in the history) is no reason to refuse the write.
namespace VersionedSave
{

// The user's history of earlier versions, the one every save keeps them in.
FileHistory& history();

// `current`, when given, is what the caller just read from the file, so that it is not read
// again for the version. False, with the system's reason in error, when the write failed.
bool write(const QString& path, const QByteArray& bytes, QString* error,
           const QByteArray* current = nullptr);

} // namespace VersionedSave
