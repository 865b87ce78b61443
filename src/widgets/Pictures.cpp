/*
 * Finds the resources folder by trying paths relative to the program, and loads pictures from it
 * into a cache that lasts for the run, keyed by the name asked for. Images without alpha have pure
 * white made transparent before they become pixmaps.
 */
#include "Pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QImage>

namespace Pictures
{

QString resourcesFolder()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    // Beside the program in the build folder; under share/ once installed to a prefix.
    for (const QString& candidate :
         {QStringLiteral("resources"), QStringLiteral("../share/vellumary/resources"),
          QStringLiteral("../resources")}) {
        if (programFolder.exists(candidate))
            return QDir::cleanPath(programFolder.filePath(candidate));
    }
    // When no candidate exists, the folder beside the program is returned anyway, and loads from
    // it then yield null pixmaps.
    return programFolder.filePath(QStringLiteral("resources"));
}

namespace
{
// Pictures without an alpha channel show white where the window's background belongs.
QImage transparentWhereWhite(QImage image)
{
    if (image.hasAlphaChannel())
        return image;
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The mask ignores the alpha byte, so only pixels with red, green and blue all at 255
            // count as white; they become fully transparent.
            if ((line[x] & 0x00ffffff) == 0x00ffffff)
                line[x] = 0;
        }
    }
    return image;
}
} // namespace

QPixmap picture(const QString& name)
{
    static QHash<QString, QPixmap> loaded;
    const auto found = loaded.constFind(name);
    if (found != loaded.constEnd())
        return *found;
    const QString fileName = name.contains(QLatin1Char('.')) ? name : name + QStringLiteral(".png");
    QImage image(QDir(resourcesFolder()).filePath(fileName));
    QPixmap pixmap = image.isNull() ? QPixmap() : QPixmap::fromImage(transparentWhereWhite(image));
    // A failed load is cached as a null pixmap as well, so a missing file is looked for only once.
    loaded.insert(name, pixmap);
    return pixmap;
}

} // namespace Pictures
