#pragma once

#include <QSize>
#include <QString>

#include <atomic>

// Replacing a theme picture by another picture file, all or nothing.
//
// The new bytes are first written in full to a new hidden file beside the picture, found to
// decode whole, and flushed to disk. Only then does the old file take a free backup name and the
// new file the old name.
// Neither rename ever replaces an existing item, and when the second fails the first is undone,
// so the folder ends either replaced or as it was. The chosen file is only ever read: it may be
// another theme's picture of the same name.
namespace PictureReplacement
{

// The picture's size in pixels as its header tells it; invalid when the file is not a picture.
// No decoding budget applies: a picture too large to preview is still a picture.
QSize pictureSize(const QString& path);

struct Outcome {
    bool replaced = false;
    bool cancelled = false; // stopped on request, before anything changed
    bool unusable = false;  // the replacement's picture is at fault, as error says
    QString backupPath;     // where the old picture is kept, once replaced
    QString error;          // the reason, when not replaced
};

// Each may run on any thread. Once `cancelled` becomes true, the replacement stops at its next
// step, unless the picture is already being renamed.

// The replacement's bytes, exactly as they are and whatever their format, take the picture's
// name.
Outcome replaceWithCopy(const QString& picturePath, const QString& replacementPath,
                        const std::atomic_bool* cancelled = nullptr);

// The replacement, scaled to fill `size` (its proportions are not kept) and saved as JPEG at the
// default quality, takes the picture's name.
Outcome replaceWithResized(const QString& picturePath, const QString& replacementPath, QSize size,
                           const std::atomic_bool* cancelled = nullptr);

} // namespace PictureReplacement
