#pragma once

#include <QSize>
#include <QString>

#include <atomic>

// Replacing a theme picture by another picture file, all or nothing.
//
// The new bytes are first written in full to a new hidden file beside the picture, found to
// decode whole, and flushed to disk. Only then does the old file get a free backup name as well,
// as a second name of the same file or, where the file system has no second names, as a whole
// copy flushed to disk first; and last the new file is renamed over the picture's name. So the
// picture's name holds the old picture or the new at every moment, even when the program is
// killed on the way. A backup name never replaces an existing item, and when the last rename
// fails the backup name is taken back, so the folder ends either replaced or as it was. The
// chosen file is only ever read: it may be another theme's picture of the same name.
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
