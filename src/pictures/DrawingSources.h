#pragma once

#include "Drawing.h"

#include <QByteArray>

#include <atomic>
#include <optional>

// A drawing's text as Qt is given it: the same drawing, made to need nothing from outside it.
//
// In Qt 6.4 two things in a drawing read files: an <image>'s xlink:href, opened as a path
// (relative to the program's working folder) for any name but a data: URI, and an
// <?xml-stylesheet type="text/css" href="..."?> instruction, whose file is read whole. (Qt
// follows <use> and gradient links only within the drawing, and neither an @import nor any
// url() of a style sheet; external entities and document types are never fetched.) So the text
// is read once the way Qt reads it and written again:
//  - each <image> names its picture by a data: URI of the bytes read here, from the theme only
//    (see DrawingPictures), or by nothing: the picture is left out and the rest is drawn;
//  - processing instructions, comments and the document type are left out, with what the
//    document type declares applied as Qt applied it (default attributes, entities);
//  - any other element's link that leads outside the drawing is left out, for Qt versions that
//    would follow one.
// A drawing that is itself a picture of the drawing is read the same way, and loads nothing but
// data: URIs, as in a browser.
namespace DrawingSources
{

// What the pictures of one drawing may still take (see the limits in Drawing.h).
struct Budget {
    qint64 pictureBytes = Drawing::kPictureBytesLimit;
    qint64 picturePixels = Drawing::kPicturePixelLimit;
};

struct Confined {
    QByteArray text;
    qint64 cost = 0; // the points drawn, as Drawing.h counts them
};

// Nothing when the text is no drawing Qt would render, or once `abandoned` becomes true.
std::optional<Confined> confine(const QByteArray& svg, const Drawing::Place& place, Budget& budget,
                                const std::atomic_bool* abandoned = nullptr);

} // namespace DrawingSources
