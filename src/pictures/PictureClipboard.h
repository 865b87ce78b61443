#pragma once

#include <QString>

#include <memory>

class QMimeData;

// What Copy puts on the clipboard for a picture: its file (a file URL) and its bytes as stored,
// under the picture's MIME type. Never a decoded image, whose pixels can take gigabytes.
// Null when the file is not a picture or cannot be read.
std::unique_ptr<QMimeData> pictureMimeData(const QString& path);
