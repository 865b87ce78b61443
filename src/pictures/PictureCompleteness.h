#pragma once

#include <QByteArray>

class QIODevice;

// Whether a picture file holds the whole of its picture. The JPEG, GIF and BMP decoders make up
// what a file cut short lacks (grey, black or leftover pixels) and report success; the other
// decoders fail on such a file by themselves. So for these three the file's structure is walked
// to its end.
namespace PictureCompleteness
{

// Reads the device from where it stands. `format` is the reader's name for it ("jpeg", "gif",
// "bmp"); any other format is left to its decoder and counts as whole.
bool isWhole(QIODevice& device, const QByteArray& format);

} // namespace PictureCompleteness
