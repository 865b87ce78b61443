#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

class PictureFile;

// Reading theme pictures. Whether a file is a picture is decided by its content, whatever its
// name says: the header is enough to know it and its size, a decode is needed to show it.
namespace PictureLoader
{

// The most decoded pixel memory one picture may take. Formats that decode straight to the
// drawn size stay far below it; a picture that could only be decoded whole beyond it is shown
// by its size and a note instead.
constexpr qint64 kDecodeBudgetBytes = qint64(1) << 30;

struct Header {
    QByteArray format;          // empty when the file is no picture
    QSize actualSize;           // invalid when the format's header does not tell
    bool decodesScaled = false; // the format decodes straight to a smaller size

    bool isPicture() const { return !format.isEmpty(); }
    // A picture written as text (SVG): shown from its text, which stays editable beside it.
    bool isDrawing() const { return format == "svg"; }
};

// Reads only as much of the file as its format's header takes.
Header readHeader(const QString& path);

// The size the picture is decoded at for a canvas of size fit: the size it is drawn at when the
// format can decode straight to it, else its actual size.
QSize decodeSize(const Header& header, QSize fit);

// Whether decoding the picture for a canvas of size fit stays within the budget.
bool fitsBudget(const Header& header, QSize fit);

struct Picture {
    QImage image;          // null when the file does not decode
    QSize actualSize;      // the picture's own size
    QByteArray format;     // empty when the file is no picture
    bool tooLarge = false; // a picture, not decoded: it would not fit the budget
};

// Decodes the file; a drawing (SVG) is not decoded here, its image stays null. With a valid `fit`,
// a picture larger than fit is decoded straight to the size it is drawn at in a canvas of that
// size, which spares decoding pixels nobody sees. Once `abandoned` becomes true (from any thread)
// the decode gives up at its next read.
Picture load(const QString& path, QSize fit = {}, const std::atomic_bool* abandoned = nullptr);
// The same for a file already open for reading, from its start.
Picture load(PictureFile& file, QSize fit = {});

bool opensAsPicture(const QString& path);

} // namespace PictureLoader
