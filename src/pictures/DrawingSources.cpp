#include "DrawingSources.h"

#include "DrawingCost.h"
#include "DrawingPictures.h"

#include <QHash>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace DrawingSources
{

namespace
{
// Qt gives up on a drawing whose elements nest deeper: its nodes would overflow the stack.
constexpr int kNestingLimit = 2048;
// A drawing inside a drawing inside a drawing, and no deeper.
constexpr int kDrawingDepthLimit = 3;

QStringView localName(QStringView qualified)
{
    const qsizetype colon = qualified.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? qualified : qualified.mid(colon + 1);
}

bool isLink(QStringView qualified)
{
    return localName(qualified) == QLatin1String("href");
}

// The link as Qt reads it: xlink:href, or else href.
QString linkOf(const QXmlStreamAttributes& attributes)
{
    const QStringView xlink = attributes.value(QLatin1String("xlink:href"));
    return (xlink.isEmpty() ? attributes.value(QLatin1String("href")) : xlink).toString();
}

class Confinement
{
public:
    Confinement(const Drawing::Place& place, Budget& budget, int depth,
                const std::atomic_bool* abandoned)
        : m_place(place), m_budget(budget), m_depth(depth), m_abandoned(abandoned)
    {
    }

    std::optional<Confined> run(const QByteArray& svg);

private:
    bool abandoned() const { return m_abandoned && m_abandoned->load(); }
    // False when the element is left out, with all it holds.
    bool writeElement(const QXmlStreamReader& reader, QXmlStreamWriter& writer);
    // The picture the name leads to, as a data: URI, and what it costs to draw; nothing when it
    // is left out.
    struct Picture {
        QString uri;
        qint64 cost = 0;
        qint64 bytes = 0;
        qint64 pixels = 0;
    };
    std::optional<Picture> pictureFor(const QString& name);
    std::optional<Picture> pictureOf(const QByteArray& bytes);

    const Drawing::Place m_place;
    Budget& m_budget;
    const int m_depth;
    const std::atomic_bool* m_abandoned;
    DrawingCost m_cost;
    // A file named again is not read again; it is drawn, and counted, again.
    QHash<QString, std::optional<Picture>> m_files;
};

std::optional<Confined> Confinement::run(const QByteArray& svg)
{
    QXmlStreamReader reader(svg);
    // As Qt reads a drawing: names as written, whatever their namespaces.
    reader.setNamespaceProcessing(false);
    QByteArray text;
    QXmlStreamWriter writer(&text);
    writer.writeStartDocument();
    int nesting = 0;
    int omittedAt = 0; // the nesting of an element left out with all it holds, or 0
    bool inStyle = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++nesting > kNestingLimit)
                return std::nullopt;
            if (omittedAt)
                break;
            inStyle = localName(reader.qualifiedName()) == QLatin1String("style");
            if (!writeElement(reader, writer))
                omittedAt = nesting;
            if (abandoned())
                return std::nullopt;
            break;
        case QXmlStreamReader::EndElement: {
            const bool omitted = omittedAt != 0;
            if (omittedAt == nesting)
                omittedAt = 0;
            --nesting;
            inStyle = false;
            if (!omitted) {
                writer.writeEndElement();
                m_cost.endElement();
            }
            // Qt reads no further than the first </svg>, whatever follows it.
            if (reader.name() == QLatin1String("svg")) {
                writer.writeEndDocument();
                return Confined{text, m_cost.total()};
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (nesting == 0 || omittedAt)
                break;
            if (inStyle)
                m_cost.addStyleSheet(reader.text());
            else
                m_cost.addText(reader.text());
            if (reader.isCDATA())
                writer.writeCDATA(reader.text().toString());
            else
                writer.writeCharacters(reader.text().toString());
            break;
        default:
            // The document type (applied already), comments, and processing instructions: Qt
            // reads a style sheet that one names from wherever it is, waiting on a pipe.
            break;
        }
    }
    return std::nullopt;
}

bool Confinement::writeElement(const QXmlStreamReader& reader, QXmlStreamWriter& writer)
{
    const QStringView name = reader.qualifiedName();
    const QXmlStreamAttributes attributes = reader.attributes();
    const QStringView local = localName(name);
    // A picture left out, and a <use> of something outside the drawing, are left out whole: they
    // would draw nothing, and Qt warns of them.
    const QString link = linkOf(attributes);
    std::optional<Picture> shown;
    if (local == QLatin1String("image")) {
        if (!link.isEmpty())
            shown = pictureFor(link);
        if (!shown)
            return false;
    } else if (local == QLatin1String("use") && !link.trimmed().startsWith(QLatin1Char('#'))) {
        return false;
    }
    writer.writeStartElement(name.toString());
    m_cost.startElement(local, attributes, link);
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QStringView attributeName = attribute.qualifiedName();
        // Links within the drawing stay: Qt follows them there only.
        if (isLink(attributeName) &&
            (shown || !attribute.value().trimmed().startsWith(QLatin1Char('#'))))
            continue;
        writer.writeAttribute(attributeName.toString(), attribute.value().toString());
    }
    if (shown) {
        m_budget.pictureBytes -= shown->bytes;
        m_budget.picturePixels -= shown->pixels;
        m_cost.addPicture(shown->cost);
        writer.writeAttribute(QStringLiteral("xlink:href"), shown->uri);
    }
    return true;
}

std::optional<Confinement::Picture> Confinement::pictureFor(const QString& name)
{
    DrawingPictures::Source source = DrawingPictures::sourceOf(name, m_place);
    std::optional<Picture> picture;
    switch (source.kind) {
    case DrawingPictures::Source::Kind::Nothing:
        return std::nullopt;
    case DrawingPictures::Source::Kind::Data:
        picture = pictureOf(source.data);
        break;
    case DrawingPictures::Source::Kind::File:
        if (const auto known = m_files.constFind(source.path); known != m_files.constEnd()) {
            picture = *known;
        } else {
            if (abandoned())
                return std::nullopt;
            const std::optional<QByteArray> bytes =
                DrawingPictures::read(source.path, Drawing::kPictureBytesLimit);
            picture = bytes ? pictureOf(*bytes) : std::nullopt;
            m_files.insert(source.path, picture);
        }
        break;
    }
    // A picture beyond what is left is left out; a smaller one named later may still fit.
    if (!picture || picture->bytes > m_budget.pictureBytes ||
        picture->pixels > m_budget.picturePixels)
        return std::nullopt;
    return picture;
}

std::optional<Confinement::Picture> Confinement::pictureOf(const QByteArray& bytes)
{
    const DrawingPictures::Kind kind = DrawingPictures::kindOf(bytes);
    switch (kind.format) {
    case DrawingPictures::Kind::Format::Other:
        return std::nullopt;
    case DrawingPictures::Kind::Format::Picture: {
        const qint64 pixels = qint64(kind.size.width()) * kind.size.height();
        return Picture{DrawingPictures::dataUri(kind.name, bytes), Drawing::kPictureCost,
                       bytes.size(), pixels};
    }
    case DrawingPictures::Kind::Format::Drawing:
        break;
    }
    if (m_depth + 1 >= kDrawingDepthLimit)
        return std::nullopt;
    // What the drawing's own pictures take is counted with it, as often as it is named.
    const Budget before = m_budget;
    const std::optional<Confined> inner =
        Confinement({}, m_budget, m_depth + 1, m_abandoned).run(bytes);
    const qint64 innerPixels = before.picturePixels - m_budget.picturePixels;
    m_budget = before;
    if (!inner || inner->cost > Drawing::kPointLimit)
        return std::nullopt;
    // Qt draws a drawing named as a picture at its own size, then scales what it drew.
    const QSize size = QSvgRenderer(inner->text).defaultSize();
    if (size.isEmpty())
        return std::nullopt;
    return Picture{DrawingPictures::dataUri(kind.name, inner->text),
                   inner->cost + Drawing::kPictureCost, inner->text.size(),
                   qint64(size.width()) * size.height() + innerPixels};
}
} // namespace

std::optional<Confined> confine(const QByteArray& svg, const Drawing::Place& place, Budget& budget,
                                const std::atomic_bool* abandoned)
{
    return Confinement(place, budget, 0, abandoned).run(svg);
}

} // namespace DrawingSources
