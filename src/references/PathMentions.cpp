#include "PathMentions.h"

#include "FileKinds.h"
#include "NameTokens.h"

namespace References
{
namespace
{

// How far a string's path may run on past the bytes of names, to its closing quote.
constexpr qsizetype kLongestRest = 255;

bool isPathByte(char c)
{
    return isTokenByte(c) || c == '/';
}

// Whether template code ends right before `at`: PHP's "?>", Go's and Liquid's "}}" and "%}".
bool templateEndsAt(QByteArrayView bytes, qsizetype at)
{
    if (at < 2)
        return false;
    const QByteArrayView end = bytes.sliced(at - 2, 2);
    return end == "?>" || end == "}}" || end == "%}";
}

// Whether template code is joined to the path on either side.
bool isTemplated(QByteArrayView bytes, qsizetype begin, qsizetype end)
{
    const QByteArrayView path = bytes.sliced(begin, end - begin);
    if (path.contains("%s") || path.contains("%d") || path.contains("%v"))
        return true;
    const char after = end < bytes.size() ? bytes[end] : '\0';
    const char before = begin > 0 ? bytes[begin - 1] : '\0';
    if (after == '{' || after == '$' || after == '<' || after == '[' || after == '%')
        return true;
    if (before == '$' || before == '{' || (before == '}' && !templateEndsAt(bytes, begin)))
        return true;
    // A string the template joins to more: '/img/' . $name, "/img/" + name.
    if (isQuote(after)) {
        qsizetype at = end + 1;
        while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t'))
            ++at;
        if (at < bytes.size() && (bytes[at] == '.' || bytes[at] == '+'))
            return true;
    }
    return false;
}

// The fenced code blocks of a content page, in file order; one left open runs to the end.
std::vector<std::pair<qsizetype, qsizetype>> fencedCode(QByteArrayView bytes)
{
    std::vector<std::pair<qsizetype, qsizetype>> blocks;
    qsizetype open = -1;
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView line = bytes.sliced(start, end - start).trimmed();
        if (line.startsWith("```") || line.startsWith("~~~")) {
            if (open < 0) {
                open = start;
            } else {
                blocks.emplace_back(open, end);
                open = -1;
            }
        }
        start = end + 1;
    }
    if (open >= 0)
        blocks.emplace_back(open, bytes.size());
    return blocks;
}

} // namespace

std::vector<WrittenPath> writtenPathsIn(QByteArrayView bytes, bool contentPage)
{
    const auto examples =
        contentPage ? fencedCode(bytes) : std::vector<std::pair<qsizetype, qsizetype>>();
    auto example = examples.begin();
    std::vector<WrittenPath> paths;
    const qsizetype size = bytes.size();
    int line = 1;
    qsizetype counted = 0;
    for (qsizetype at = bytes.indexOf('/'); at >= 0 && at < size;) {
        qsizetype begin = at;
        while (begin > 0 && isPathByte(bytes[begin - 1]))
            --begin;
        qsizetype end = at;
        while (end < size && isPathByte(bytes[end]))
            ++end;
        // A scheme without a host ("file:./fonts/a.woff2") leaves the path as it is.
        qsizetype opening = begin - 1;
        if (opening >= 0 && bytes[opening] == ':') {
            while (opening > 0 && isTokenByte(bytes[opening - 1]))
                --opening;
            --opening;
        }
        const char quote = opening >= 0 && isQuote(bytes[opening]) ? bytes[opening] : '\0';
        const bool afterTemplate = quote == '\0' && templateEndsAt(bytes, opening + 1);
        // A string holds a path whole with whatever a file name may hold: "Inter[wght].woff2",
        // and so does the rest of one after template code: ?>/img/photo (1).jpg".
        if ((quote != '\0' || afterTemplate) && end < size && !isQuote(bytes[end])) {
            qsizetype rest = end;
            while (rest < size && rest - end < kLongestRest && !isQuote(bytes[rest]) &&
                   !isNeverInAName(bytes[rest]))
                ++rest;
            if (rest < size && (quote == '\0' ? isQuote(bytes[rest]) : bytes[rest] == quote))
                end = rest;
        }
        const qsizetype next = end < size ? bytes.indexOf('/', end) : -1;
        // "https://host/..." and "//host/...": the path of another host.
        const bool elsewhere = bytes.sliced(begin, end - begin).startsWith("//");
        while (end > begin && bytes[end - 1] == '.')
            --end;
        if (!elsewhere && end - begin > 1) {
            while (counted < begin) {
                const qsizetype lf = bytes.indexOf('\n', counted);
                if (lf < 0 || lf >= begin)
                    break;
                ++line;
                counted = lf + 1;
            }
            WrittenPath path{begin, end - begin, line, false, isTemplated(bytes, begin, end)};
            const bool opened = quote != '\0' || afterTemplate;
            while (example != examples.end() && example->second <= begin)
                ++example;
            path.example = example != examples.end() && example->first <= begin;
            path.whole = !path.example && opened && end < size && isQuote(bytes[end]) &&
                         (quote == '\0' || quote == bytes[end]);
            paths.push_back(path);
        }
        at = next;
    }
    return paths;
}

bool isContentPage(const QString& path)
{
    const FileKinds::FileKind& kind = FileKinds::ofName(path);
    return kind.has(FileKinds::HugoPage) && kind.references == FileKinds::ReferenceLanguage::None;
}

} // namespace References
