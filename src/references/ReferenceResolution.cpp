#include "ReferenceResolution.h"

#include "ItemPath.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace References
{
namespace
{

bool hasScheme(QByteArrayView s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
            continue;
        return c == ':' && i > 0;
    }
    return false;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The path part of a theme reference, and whether it is plain: without escapes, "." or ".."
// segments or empty ones (but a final "/"), so that it only needs joining to its folder.
struct PathPart {
    QByteArrayView path;
    bool plain = true;
};

// The path part of the reference, or nothing when it names no theme item. A theme holds
// hundreds of thousands of references: the bytes are looked at in one pass.
std::optional<PathPart> pathPart(QByteArrayView written)
{
    const QByteArrayView s = written.trimmed();
    if (s.isEmpty() || s.startsWith('#') || s.startsWith("//") || hasScheme(s))
        return std::nullopt;
    const qsizetype size = s.size();
    qsizetype cut = -1; // where the query or fragment starts
    bool plain = !s.startsWith('.');
    for (qsizetype i = 0; i < size; ++i) {
        const bool inPath = cut < 0;
        switch (s[i]) {
        case '<': // markup: the reference is written by template code
            return std::nullopt;
        case '{':
            if (i + 1 < size && (s[i + 1] == '{' || s[i + 1] == '%'))
                return std::nullopt;
            break;
        case '%':
            // A "%" that starts no escape is a template's placeholder, as in
            // printf("<a href='%s'>").
            if (i + 2 >= size || !isHexDigit(s[i + 1]) || !isHexDigit(s[i + 2]))
                return std::nullopt;
            plain = plain && !inPath;
            break;
        case '/':
            if (inPath && i + 1 < size && (s[i + 1] == '/' || s[i + 1] == '.'))
                plain = false;
            break;
        case '?':
        case '#':
            if (inPath)
                cut = i;
            break;
        default:
            break;
        }
    }
    const QByteArrayView path = cut < 0 ? s : s.first(cut);
    if (path.isEmpty())
        return std::nullopt;
    return PathPart{path, plain && path != "/"};
}

// Where an escaped "/" starts in the segment, from `from` on; -1 when there is none.
qsizetype escapedSlashAt(QByteArrayView segment, qsizetype from)
{
    for (qsizetype at = segment.indexOf('%', from); at >= 0 && at + 2 < segment.size();
         at = segment.indexOf('%', at + 1)) {
        if (segment[at + 1] == '2' && (segment[at + 2] == 'F' || segment[at + 2] == 'f'))
            return at;
    }
    return -1;
}

// The name a segment spells: %-escapes decoded as UTF-8, except an escaped "/". That one is no
// separator, and no name on disk can hold a "/", so it stays as written: the segment then names
// the item whose name has the escape in it.
QString decoded(QByteArrayView segment)
{
    if (!segment.contains('%'))
        return QString::fromUtf8(segment);
    QString name;
    qsizetype from = 0;
    for (;;) {
        const qsizetype slash = escapedSlashAt(segment, from);
        const qsizetype end = slash < 0 ? segment.size() : slash;
        name += QString::fromUtf8(
            QByteArray::fromPercentEncoding(segment.sliced(from, end - from).toByteArray()));
        if (slash < 0)
            return name;
        name += QString::fromLatin1(segment.sliced(slash, 3));
        from = slash + 3;
    }
}

// Follows the path segment by segment from its starting folder. `visit` sees each named
// segment with the path it leads to.
template <typename Visit>
QString walk(QByteArrayView path, const QString& holdingFile, const QString& themeFolder,
             Visit visit)
{
    QString at = path.startsWith('/') ? themeFolder
                                      : holdingFile.left(holdingFile.lastIndexOf(QLatin1Char('/')));
    qsizetype start = 0;
    while (start <= path.size()) {
        qsizetype slash = path.indexOf('/', start);
        if (slash < 0)
            slash = path.size();
        const QByteArrayView segment = path.sliced(start, slash - start);
        if (segment == "..") {
            // The theme is served at the root, where a browser's ".." stops.
            if (at != themeFolder)
                at.truncate(std::max<qsizetype>(0, at.lastIndexOf(QLatin1Char('/'))));
        } else if (!segment.isEmpty() && segment != ".") {
            at += QLatin1Char('/') + decoded(segment);
            visit(start, segment.size(), at);
        }
        start = slash + 1;
    }
    return at;
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A name as a path segment: characters that would end the path, the reference or its quotes
// are escaped; non-ASCII ones too when asked, as UTF-8, as an address spells them.
QByteArray segmentFor(const QString& name, bool escapeNonAscii)
{
    QByteArray out;
    for (const char c : name.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        const bool escape = u <= 0x20 || u == 0x7f || (u >= 0x80 && escapeNonAscii) ||
                            QByteArrayView("\"'()?#%<>\\").contains(c);
        if (escape)
            out += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        else
            out += c;
    }
    return out;
}

} // namespace

QString resolveReference(QByteArrayView written, const QString& holdingFile,
                         const QString& themeFolder)
{
    const std::optional<PathPart> part = pathPart(written);
    if (!part)
        return {};
    const QByteArrayView path = part->path;
    if (part->plain) {
        // Most references name their item directly: the path only needs joining to its folder.
        const bool fromRoot = path.startsWith('/');
        const QStringView folder =
            fromRoot ? QStringView(themeFolder)
                     : QStringView(holdingFile).left(holdingFile.lastIndexOf(QLatin1Char('/')));
        QByteArrayView rest = fromRoot ? path.sliced(1) : path;
        if (rest.endsWith('/'))
            rest.chop(1);
        // Built in one allocation: a theme holds hundreds of thousands of references.
        QString target;
        target.reserve(folder.size() + 1 + rest.size());
        target.append(folder).append(QLatin1Char('/'));
        if (isAscii(rest))
            target.append(QLatin1StringView(rest.data(), rest.size()));
        else
            target.append(QString::fromUtf8(rest));
        return target;
    }
    const QString target =
        walk(path, holdingFile, themeFolder, [](qsizetype, qsizetype, const QString&) {});
    return ItemPath::isInside(target, themeFolder) ? target : QString();
}

QByteArray renameInReference(QByteArrayView written, const QString& holdingFile,
                             const QString& themeFolder, const QString& renamed,
                             const QString& newName, bool utf8File)
{
    const std::optional<PathPart> part = pathPart(written);
    QByteArray result = written.toByteArray();
    if (!part)
        return result;
    const QByteArrayView path = part->path;
    struct Segment {
        qsizetype start;
        qsizetype length;
    };
    std::vector<Segment> naming; // the segments that name the renamed item
    const QString target = walk(path, holdingFile, themeFolder,
                                [&](qsizetype start, qsizetype length, const QString& at) {
                                    if (at == renamed)
                                        naming.push_back({start, length});
                                });
    if (!ItemPath::isAtOrInside(target, renamed))
        return result;
    // From the end, so that the places before stay where they are.
    const qsizetype pathStart = path.data() - written.data();
    for (auto segment = naming.rbegin(); segment != naming.rend(); ++segment) {
        const QByteArrayView old = path.sliced(segment->start, segment->length);
        result.replace(pathStart + segment->start, segment->length,
                       segmentFor(newName, old.contains('%') || !utf8File));
    }
    return result;
}

} // namespace References
