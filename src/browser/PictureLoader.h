#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Decoding of theme pictures. Whether a file is a picture is decided by decoding it, whatever
// its name says.
namespace PictureLoader
{

struct Picture {
    QImage image;     // null when the file does not decode
    QSize actualSize; // the picture's own size, from its header
};

// Decodes the file. With a valid `fit`, a picture larger than fit is decoded straight to the
// size it is drawn at in a canvas of that size, which spares decoding pixels nobody sees.
Picture load(const QString& path, QSize fit = {});

bool opensAsPicture(const QString& path);

} // namespace PictureLoader
