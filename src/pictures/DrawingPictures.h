#pragma once

#include "Drawing.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

// The pictures a drawing names in its <image> elements: where each name leads, and what may be
// read of it. Qt would open whatever a name says (from the program's working folder when it is
// relative) and wait on it for good if it is a pipe; here only regular files of the theme are
// read, without ever waiting.
namespace DrawingPictures
{

// What a picture's name leads to.
struct Source {
    enum class Kind {
        Nothing, // another site, a place outside the theme, or no name at all
        Data,    // the picture itself, in a data: URI
        File,    // a file of the theme
    };
    Kind kind = Kind::Nothing;
    QByteArray data; // the picture's bytes, for Data
    QString path;    // the file with links followed, for File
};

// Where the name leads from the place. A file is named by a path relative to the drawing's
// folder, an absolute path or a file: URL, percent escapes decoded as a browser does; it must
// lie inside the theme folder, and so must what its links lead to.
Source sourceOf(const QString& name, const Drawing::Place& place);

// The file's bytes when it is a regular file of at most maxBytes, opened without waiting (a pipe
// or device put in its place is refused).
std::optional<QByteArray> read(const QString& path, qint64 maxBytes);

// What Qt makes of a picture's bytes: the format it decodes them as, and the size it decodes.
struct Kind {
    enum class Format {
        Other,   // none that a drawing shows, or damaged
        Drawing, // an SVG drawing, read as text
        Picture, // a picture format of the web
    };
    Format format = Format::Other;
    QByteArray name; // Qt's name of the format
    QSize size;      // for pictures; invalid otherwise
};
Kind kindOf(const QByteArray& bytes);

// The bytes as a data: URI that Qt decodes to the same picture.
QString dataUri(const QByteArray& format, const QByteArray& bytes);

} // namespace DrawingPictures
