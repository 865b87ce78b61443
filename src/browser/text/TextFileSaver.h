#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file's contents in one step: the bytes are written to a new file beside the
// real file (a symbolic link is followed and stays a link), flushed to disk and renamed over
// it, keeping its permission bits. When anything fails the original is left whole, no
// temporary file remains and errorMessage (if given) says why. A file the user may not write
// is refused, as a direct write would be.
bool saveFileAtomically(const QString& path, const QByteArray& bytes,
                        QString* errorMessage = nullptr);
