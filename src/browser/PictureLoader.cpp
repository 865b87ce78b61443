#include "browser/PictureLoader.h"

#include "browser/PreviewGeometry.h"

#include <QImageReader>

namespace PictureLoader
{

namespace
{
// Pictures larger than Qt's default 256 MB decoding budget are still pictures of the theme.
constexpr int kAllocationLimitMB = 2048;
} // namespace

Picture load(const QString& path, QSize fit)
{
    QImageReader reader(path);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(kAllocationLimitMB);
    Picture picture;
    picture.actualSize = reader.size(); // from the header; invalid when it is no picture
    if (!picture.actualSize.isValid() && !reader.canRead())
        return {};
    if (fit.isValid() && picture.actualSize.isValid()) {
        const QSize drawn = previewRect(fit, picture.actualSize).size();
        if (!drawn.isEmpty() && drawn != picture.actualSize)
            reader.setScaledSize(drawn);
    }
    picture.image = reader.read();
    if (picture.image.isNull())
        return {};
    if (!picture.actualSize.isValid())
        picture.actualSize = picture.image.size();
    return picture;
}

bool opensAsPicture(const QString& path)
{
    return !load(path, QSize(16, 16)).image.isNull();
}

} // namespace PictureLoader
