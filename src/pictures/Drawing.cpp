#include "Drawing.h"

#include "DrawingSources.h"
#include "PictureFile.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

namespace Drawing
{

bool isTooLong(qint64 bytes)
{
    return bytes > kTextLimit;
}

Place placeOf(const QString& path, const QString& themeFolder)
{
    if (path.isEmpty())
        return {themeFolder, {}};
    return {themeFolder, QFileInfo(path).absolutePath()};
}

Rendered render(const QByteArray& svg, QSize fit, const Place& place,
                const std::atomic_bool* abandoned)
{
    Rendered tooLarge;
    tooLarge.tooLarge = true;
    if (isTooLong(svg.size()))
        return tooLarge;
    DrawingSources::Budget budget;
    const std::optional<DrawingSources::Confined> confined =
        DrawingSources::confine(svg, place, budget, abandoned);
    if (!confined)
        return {};
    if (confined->cost > kPointLimit)
        return tooLarge;
    QSvgRenderer renderer(confined->text);
    if (!renderer.isValid())
        return {};
    Rendered rendered;
    // The default size is the width and height, or the viewBox's when they are not given.
    rendered.actualSize = renderer.defaultSize();
    if (rendered.actualSize.isEmpty())
        return {};
    if (abandoned && abandoned->load())
        return {};
    QSize drawn = rendered.actualSize;
    if (fit.isValid() && (drawn.width() > fit.width() || drawn.height() > fit.height()))
        drawn = drawn.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    rendered.image = QImage(drawn, QImage::Format_ARGB32_Premultiplied);
    rendered.image.fill(Qt::transparent);
    QPainter painter(&rendered.image);
    renderer.render(&painter);
    return rendered;
}

bool isDrawingFile(const QString& path)
{
    PictureFile file(path);
    if (!file.openForReading())
        return false;
    // The format from the first bytes, as Qt finds it; then the first element, which Qt
    // requires to be <svg>.
    if (QImageReader::imageFormat(&file) != "svg" || !file.seek(0))
        return false;
    QXmlStreamReader reader(file.read(kTextLimit));
    const bool whole = file.atEnd();
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            return reader.name() == QLatin1String("svg");
    }
    // No element before the limit: a drawing too long to be drawn, if one at all.
    return !whole && reader.error() == QXmlStreamReader::PrematureEndOfDocumentError;
}

} // namespace Drawing
