#include "DrawingPictures.h"

#include "ItemAccess.h"
#include "ItemPath.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QUrl>

namespace DrawingPictures
{

namespace
{
struct WebFormat {
    const char* name;
    const char* mediaType;
};
// What browsers show in a drawing, as Qt names the formats; any other format Qt may decode
// (through whatever plugins the system has) is left out.
constexpr WebFormat kWebFormats[] = {
    {"png", "image/png"},    {"jpeg", "image/jpeg"},   {"jpg", "image/jpeg"},
    {"gif", "image/gif"},    {"webp", "image/webp"},   {"bmp", "image/bmp"},
    {"ico", "image/x-icon"}, {"svg", "image/svg+xml"},
};

const WebFormat* webFormat(const QByteArray& name)
{
    for (const WebFormat& format : kWebFormats) {
        if (name == format.name)
            return &format;
    }
    return nullptr;
}

// data:[<media type>][;base64],<data>
std::optional<QByteArray> dataOf(const QString& uri)
{
    const qsizetype comma = uri.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    const QString header = uri.left(comma);
    const QByteArray data = uri.mid(comma + 1).toLatin1();
    if (header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
        return QByteArray::fromBase64(data);
    return QByteArray::fromPercentEncoding(uri.mid(comma + 1).toUtf8());
}

QString themeFileAt(const QString& path, const QString& themeFolder)
{
    const QString theme = QDir::cleanPath(themeFolder);
    if (!ItemPath::isInside(path, theme))
        return {};
    // A link inside the theme may lead anywhere: it is followed only while it stays inside.
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString realTheme = QFileInfo(theme).canonicalFilePath();
    if (real.isEmpty() || realTheme.isEmpty() || !ItemPath::isInside(real, realTheme))
        return {};
    return real;
}
} // namespace

Source sourceOf(const QString& name, const Drawing::Place& place)
{
    const QString trimmed = name.trimmed();
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch match = scheme.match(trimmed);
    QString path;
    if (match.hasMatch()) {
        const QString named = match.captured(1).toLower();
        if (named == QLatin1String("data")) {
            std::optional<QByteArray> data = dataOf(trimmed);
            if (!data)
                return {};
            return {Source::Kind::Data, std::move(*data), {}};
        }
        const QUrl url(trimmed);
        if (named != QLatin1String("file") || !url.isLocalFile())
            return {};
        path = url.toLocalFile();
    } else {
        // A reference relative to the drawing, as a browser reads it: escapes decoded, and what
        // follows a ? or a # no part of the file's name.
        path = QUrl(trimmed, QUrl::TolerantMode).path(QUrl::FullyDecoded);
        if (path.isEmpty())
            return {};
        if (!path.startsWith(QLatin1Char('/'))) {
            if (place.folder.isEmpty())
                return {};
            path = place.folder + QLatin1Char('/') + path;
        }
    }
    if (place.themeFolder.isEmpty() || !path.startsWith(QLatin1Char('/')))
        return {};
    const QString file = themeFileAt(QDir::cleanPath(path), place.themeFolder);
    if (file.isEmpty())
        return {};
    return {Source::Kind::File, {}, file};
}

std::optional<QByteArray> read(const QString& path, qint64 maxBytes)
{
    QFile file;
    if (!ItemAccess::openForReading(path, file))
        return std::nullopt;
    const qint64 size = file.size();
    if (size > maxBytes)
        return std::nullopt;
    // A file that grows while it is read is read up to the size it had when opened.
    QByteArray bytes = file.read(size);
    if (bytes.size() != size)
        return std::nullopt;
    return bytes;
}

Kind kindOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format as Qt finds it for a picture in a drawing: by the content alone. Finding it
    // only looks at the first bytes; Qt's size of a drawing would read the drawing, and load
    // what it names.
    const QByteArray name = QImageReader::imageFormat(&buffer);
    if (!webFormat(name))
        return {Kind::Format::Other, name, {}};
    if (name == "svg")
        return {Kind::Format::Drawing, name, {}};
    buffer.seek(0);
    QImageReader reader(&buffer, name);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {Kind::Format::Other, name, {}};
    return {Kind::Format::Picture, name, size};
}

QString dataUri(const QByteArray& format, const QByteArray& bytes)
{
    const WebFormat* known = webFormat(format);
    return QStringLiteral("data:%1;base64,")
               .arg(QLatin1String(known ? known->mediaType : "application/octet-stream")) +
           QString::fromLatin1(bytes.toBase64());
}

} // namespace DrawingPictures
