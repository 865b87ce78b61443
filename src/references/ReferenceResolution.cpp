#include "references/ReferenceResolution.h"

#include <QStringList>

#include <optional>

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

// The path part of a theme reference, or nothing when the reference names no theme item.
std::optional<QByteArrayView> pathPart(QByteArrayView written)
{
    const QByteArrayView s = written.trimmed();
    if (s.isEmpty() || s.startsWith('#') || s.startsWith("//") || hasScheme(s))
        return std::nullopt;
    if (s.contains('<') || s.contains("{{") || s.contains("{%"))
        return std::nullopt;
    qsizetype cut = s.size();
    for (const char stop : {'?', '#'}) {
        const qsizetype at = s.indexOf(stop);
        if (at >= 0 && at < cut)
            cut = at;
    }
    if (cut == 0)
        return std::nullopt;
    return s.first(cut);
}

QString decoded(QByteArrayView segment)
{
    if (!segment.contains('%'))
        return QString::fromUtf8(segment);
    return QString::fromUtf8(QByteArray::fromPercentEncoding(segment.toByteArray()));
}

// Follows the path segment by segment from its starting folder. `visit` sees each named
// segment with the path it leads to, and may stop the walk by returning true.
template <typename Visit>
QString walk(QByteArrayView path, const QString& holdingFile, const QString& themeFolder,
             Visit visit)
{
    const bool fromRoot = path.startsWith('/');
    QString at =
        fromRoot ? themeFolder : holdingFile.left(holdingFile.lastIndexOf(QLatin1Char('/')));
    qsizetype start = 0;
    while (start <= path.size()) {
        qsizetype slash = path.indexOf('/', start);
        if (slash < 0)
            slash = path.size();
        const QByteArrayView segment = path.sliced(start, slash - start);
        if (segment == "..") {
            if (fromRoot && at == themeFolder)
                ; // a browser stays at the root
            else
                at.truncate(std::max<qsizetype>(0, at.lastIndexOf(QLatin1Char('/'))));
        } else if (!segment.isEmpty() && segment != ".") {
            at += QLatin1Char('/') + decoded(segment);
            if (visit(start, segment.size(), at))
                break;
        }
        start = slash + 1;
    }
    return at;
}

// A path without escapes, "." or ".." segments or empty ones (but a final "/").
bool isPlain(QByteArrayView path)
{
    if (path.contains('%') || path.contains("//") || path.contains("/.") || path.startsWith('.'))
        return false;
    return path != "/";
}

bool isInside(const QString& path, const QString& folder)
{
    return path.size() > folder.size() && path.startsWith(folder) && path[folder.size()] == u'/';
}

// A name as a path segment: characters that would end the path, the reference or its quotes
// are escaped; others non-ASCII ones only where the author escaped them too.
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
    const std::optional<QByteArrayView> path = pathPart(written);
    if (!path)
        return {};
    if (isPlain(*path)) {
        // Most references name their item directly: the path only needs joining to its folder.
        const bool fromRoot = path->startsWith('/');
        QString target =
            fromRoot ? themeFolder : holdingFile.left(holdingFile.lastIndexOf(QLatin1Char('/')));
        target += QLatin1Char('/');
        target += QString::fromUtf8(fromRoot ? path->sliced(1) : *path);
        if (target.endsWith(QLatin1Char('/')))
            target.chop(1);
        return target;
    }
    const QString target = walk(*path, holdingFile, themeFolder,
                                [](qsizetype, qsizetype, const QString&) { return false; });
    return isInside(target, themeFolder) ? target : QString();
}

QByteArray renameInReference(QByteArrayView written, const QString& holdingFile,
                             const QString& themeFolder, const QString& renamed,
                             const QString& newName)
{
    const std::optional<QByteArrayView> path = pathPart(written);
    QByteArray result = written.toByteArray();
    if (!path)
        return result;
    const qsizetype pathStart = path->data() - written.data();
    walk(*path, holdingFile, themeFolder,
         [&](qsizetype start, qsizetype length, const QString& at) {
             if (at != renamed)
                 return false;
             const QByteArrayView old = path->sliced(start, length);
             result.replace(pathStart + start, length, segmentFor(newName, old.contains('%')));
             return true;
         });
    return result;
}

} // namespace References
