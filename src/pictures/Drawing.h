#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

// SVG drawings: pictures written as text, shown from the text as it is edited.
//
// Qt cannot be stopped once it draws, so what a drawing may cost is bounded before it is read:
// a drawing beyond these limits is not drawn at all, and says so. The costs quoted were measured
// at a preview some 400 pixels wide.
namespace Drawing
{

// The text. Qt's reading keeps every path several times over while it builds it (a 50 MB path
// took 725 MB and 84 s). A theme's drawings are icons, logos and illustrations of a few
// kilobytes to a megabyte; 2 MiB leaves room for the largest, and is read in some 100 ms.
constexpr qint64 kTextLimit = qint64(2) << 20;

// The points drawn, each <use> drawing its element again. Few bytes can make many points (a
// point takes four characters, a <use> of a group as many points as the group), and a point
// costs some 10 us in a usual drawing but up to 0.5 ms in the slowest: a line stroked across the
// whole picture. 100,000 take a drawing of a megabyte's small shapes (some 65,000 points) in
// well under a second, and keep the slowest near 50 s, away from the window's thread.
constexpr qint64 kPointLimit = 100'000;
// A dashed line is drawn dash by dash; Qt draws up to 10,000 dashes across an element's extent
// before it draws the line solid instead, up to a hundred times the cost of the line itself.
constexpr qint64 kDashedPointCost = 100;
// A picture drawn scaled across the whole preview costs about as much as ten points.
constexpr qint64 kPictureCost = 10;

// The pictures a drawing shows, all together. Qt decodes each <image> on its own and keeps it
// whole, however often one file is named, and reads it from a copy in the text: every picture
// counts as often as it is named. Pictures beyond these are left out, and the rest is drawn.
constexpr qint64 kPictureBytesLimit = qint64(16) << 20;
constexpr qint64 kPicturePixelLimit = qint64(32) << 20; // 128 MB decoded

// Whether a text of that many bytes is too long to be drawn. Such a text need not even be read.
bool isTooLong(qint64 bytes);

// Where a drawing may load the pictures it names from; nowhere by default.
struct Place {
    QString themeFolder; // pictures lie inside it, links followed; empty loads none
    QString folder;      // the drawing's own, where relative names start; empty loads none
};
// The place of the drawing at path, a file of the theme.
Place placeOf(const QString& path, const QString& themeFolder);

struct Rendered {
    QImage image;          // null when the text is no drawing that renders
    QSize actualSize;      // from the drawing's width and height, or else its viewBox
    bool tooLarge = false; // a drawing beyond the limits, not drawn
};

// Renders the drawing at its own size, or scaled down to fit within `fit` (device pixels). Its
// pictures come from the place only, and only regular files of the theme (see DrawingSources).
// Once `abandoned` becomes true (from any thread) it gives up before its next picture and
// before it draws, with a null image.
Rendered render(const QByteArray& svg, QSize fit, const Place& place = {},
                const std::atomic_bool* abandoned = nullptr);

// Whether the file is a drawing, told without reading it as Qt reads pictures: Qt's reading of
// a drawing loads every picture it names, from anywhere.
bool isDrawingFile(const QString& path);

} // namespace Drawing
