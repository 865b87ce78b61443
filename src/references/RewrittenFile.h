#pragma once

#include <QByteArray>
#include <QString>

class VersionedSave;

// A file of the theme whose new contents were worked out before one of its items was renamed,
// and the one way such a file is saved after the rename: only if it is still the same file, in
// the theme, holding what it held then; its former contents kept as an earlier version.
struct RewrittenFile {
    QString path; // before the rename
    QByteArray before;
    QByteArray after;

    // Saves the file, found under its new name when the renamed `item` (now `renamed`) held it.
    // Empty text when saved, else the file's name (relative to `theme`) with the reason.
    QString save(const QString& theme, const QString& item, const QString& renamed,
                 const VersionedSave& saves) const;
};

namespace References
{

// Where the file itself lies, links followed, as a path inside the theme; an empty string when
// it is gone. `outside` tells whether it lies outside the theme folder.
QString fileItself(const QString& path, const QString& theme, bool* outside = nullptr);

} // namespace References
