/*
 * Builds the clipboard data for a copied picture: a header check, then one read of the whole file
 * through PictureFile.
 */
#include "PictureClipboard.h"

#include "PictureFile.h"
#include "PictureLoader.h"

#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>

std::unique_ptr<QMimeData> pictureMimeData(const QString& path)
{
    if (!PictureLoader::readHeader(path).isPicture())
        return nullptr;
    PictureFile file(path);
    if (!file.openForReading())
        return nullptr;
    const QByteArray bytes = file.readAll();

    auto copied = std::make_unique<QMimeData>();
    copied->setUrls({QUrl::fromLocalFile(path)});
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(path, bytes);
    // The bytes go on only under an image/ type; otherwise the copy carries just the file URL.
    if (type.name().startsWith(QLatin1String("image/")))
        copied->setData(type.name(), bytes);
    return copied;
}
