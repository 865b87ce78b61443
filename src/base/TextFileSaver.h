#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file's contents so that a failed save never leaves a damaged file, and the file
// stays the same file: its owner, group, permission bits and other names (hard links) are kept,
// and a symbolic link is followed and stays a link.
//
// Normally the bytes go to a new hidden file beside the real one, are flushed to disk and the
// new file is renamed over the old. Where that would change what the file is (the folder is
// not writable, the file has several names, or the new file could not be given the old one's
// owner and group) the file is written in place instead, after a safety copy of its old bytes
// was made in the user's cache folder; a failed write puts the old bytes back.
//
// When the save fails, errorMessage (if given) holds the system's reason. A file the user may
// not write is refused, as a direct write would be.
bool saveFileAtomically(const QString& path, const QByteArray& bytes,
                        QString* errorMessage = nullptr);
