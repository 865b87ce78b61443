#include "PictureLoader.h"

#include "PictureFile.h"
#include "PreviewGeometry.h"

#include <QImageReader>

namespace PictureLoader
{

namespace
{
constexpr qint64 kBytesPerPixel = 4;

// The reader's own limit is the budget too, for formats whose header does not give the size.
constexpr int kAllocationLimitMB = int(kDecodeBudgetBytes / (1024 * 1024));

// Points the reader at the file the way QImageReader does for a file it opens by name: the
// content decides, and for formats that carry no signature the name's suffix.
bool attach(QImageReader& reader, PictureFile& file)
{
    reader.setDevice(&file);
    if (reader.canRead())
        return true;
    const QByteArray hint = file.formatHint();
    if (hint.isEmpty() || !file.seek(0))
        return false;
    reader.setDevice(&file);
    reader.setFormat(hint);
    return reader.canRead();
}

Header headerOf(QImageReader& reader, PictureFile& file)
{
    if (!attach(reader, file))
        return {};
    Header header;
    // The format first: the reader asks its handler again for it, and the icon handler only
    // knows its file while the file is still at its start.
    header.format = reader.format();
    // Qt's SVG reader loads a drawing whole to tell its size, with every file its <image>s
    // name, from anywhere, waiting on pipes: a drawing is known by its first bytes here and
    // drawn only where its pictures are kept to its theme. A compressed one, which Qt unpacks
    // without a limit, is no picture to the program.
    if (header.format == "svgz")
        return {};
    if (header.isDrawing())
        return header;
    header.actualSize = reader.size();
    // A format that tells its size in its header but did not is a damaged file.
    if (header.format.isEmpty() ||
        (!header.actualSize.isValid() && reader.supportsOption(QImageIOHandler::Size)))
        return {};
    header.decodesScaled = reader.supportsOption(QImageIOHandler::ScaledSize);
    return header;
}
} // namespace

Header readHeader(const QString& path)
{
    PictureFile file(path);
    if (!file.openForReading())
        return {};
    QImageReader reader;
    return headerOf(reader, file);
}

QSize decodeSize(const Header& header, QSize fit)
{
    if (!fit.isValid() || !header.actualSize.isValid() || !header.decodesScaled)
        return header.actualSize;
    // A picture drawn less than a pixel high or wide is still decoded to one pixel.
    return previewRect(fit, header.actualSize).size().expandedTo(QSize(1, 1));
}

bool fitsBudget(const Header& header, QSize fit)
{
    const QSize decoded = decodeSize(header, fit);
    if (!decoded.isValid())
        return true; // the reader's allocation limit stands guard
    return qint64(decoded.width()) * decoded.height() * kBytesPerPixel <= kDecodeBudgetBytes;
}

Picture load(const QString& path, QSize fit, const std::atomic_bool* abandoned)
{
    PictureFile file(path, abandoned);
    if (!file.openForReading())
        return {};
    return load(file, fit);
}

Picture load(PictureFile& file, QSize fit)
{
    QImageReader reader;
    const Header header = headerOf(reader, file);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(kAllocationLimitMB);
    if (!header.isPicture())
        return {};
    Picture picture;
    picture.format = header.format;
    // See headerOf(): a drawing is not decoded here.
    if (header.isDrawing())
        return picture;
    if (!fitsBudget(header, fit)) {
        picture.tooLarge = true;
        return picture;
    }
    if (fit.isValid() && header.actualSize.isValid()) {
        const QSize drawn = previewRect(fit, header.actualSize).size().expandedTo(QSize(1, 1));
        if (drawn != header.actualSize)
            reader.setScaledSize(drawn);
    }
    picture.image = reader.read();
    if (picture.image.isNull())
        return picture;
    picture.actualSize = header.actualSize.isValid() ? header.actualSize : picture.image.size();
    return picture;
}

bool opensAsPicture(const QString& path)
{
    if (readHeader(path).isDrawing())
        return true;
    return !load(path, QSize(16, 16)).image.isNull();
}

} // namespace PictureLoader
