#include "NameMentions.h"

#include "FileKinds.h"

#include <algorithm>
#include <cstring>

namespace References
{
namespace
{

// The bytes a token is made of: those of file names as themes write them, including "@" of
// "logo@2x.png" and "%" of an escape; UTF-8 sequences too. Everything else ends a token.
struct TokenBytes {
    bool in[256] = {};
    constexpr TokenBytes()
    {
        for (int c = 0; c < 256; ++c) {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            const bool digit = c >= '0' && c <= '9';
            in[c] = letter || digit || c >= 0x80 || c == '_' || c == '-' || c == '.' || c == '@' ||
                    c == '+' || c == '~' || c == '%';
        }
    }
};
constexpr TokenBytes tokenBytes;

bool isTokenByte(char c)
{
    return tokenBytes.in[static_cast<unsigned char>(c)];
}

bool isQuote(char c)
{
    return c == '"' || c == '\'' || c == '`';
}

std::string_view view(QByteArrayView bytes)
{
    return {bytes.data(), size_t(bytes.size())};
}

// Calls found(begin, end) for each token of the bytes, a sentence's full stop left off.
template <typename Found> void forEachToken(QByteArrayView bytes, Found found)
{
    const char* const s = bytes.data();
    const qsizetype end = bytes.size();
    qsizetype i = 0;
    while (i < end) {
        while (i < end && !isTokenByte(s[i]))
            ++i;
        const qsizetype begin = i;
        while (i < end && isTokenByte(s[i]))
            ++i;
        qsizetype tokenEnd = i;
        while (tokenEnd > begin && s[tokenEnd - 1] == '.')
            --tokenEnd;
        if (tokenEnd > begin)
            found(begin, tokenEnd);
    }
}

// The token as a name: %-escapes decoded when it has any.
template <typename Use> void withName(const char* data, qsizetype begin, qsizetype end, Use use)
{
    const QByteArrayView token(data + begin, end - begin);
    if (!token.contains('%')) {
        use(view(token));
        return;
    }
    const QByteArray decoded = QByteArray::fromPercentEncoding(token.toByteArray());
    use(view(decoded));
}

} // namespace

std::vector<NameMention> mentionsIn(QByteArrayView bytes, const NameTable& names, bool moduleStems,
                                    const std::vector<ByteRange>& skipped)
{
    struct Found {
        int name;
        qsizetype at;
    };
    std::vector<Found> found;
    const char* const s = bytes.data();
    const qsizetype size = bytes.size();
    // The tokens of a text are many and the names with a dot few: only the tokens around a
    // dot that may start a name's ending are looked up, and memchr finds the dots. An escape
    // right after the dot may hide such an ending too.
    auto mayEndAName = [&](qsizetype dot) {
        const char first = dot + 1 < size ? s[dot + 1] : '\0';
        const char second = dot + 2 < size ? s[dot + 2] : '\0';
        return first == '%' || second == '%' || names.mayStartEnding(first, second);
    };
    auto nextSkipped = skipped.begin();
    qsizetype tokensEnd = 0; // where the last token looked at ends
    for (qsizetype from = 0; from < size;) {
        const void* hit = std::memchr(s + from, '.', size_t(size - from));
        if (!hit)
            break;
        const qsizetype dot = static_cast<const char*>(hit) - s;
        from = dot + 1;
        if (!mayEndAName(dot))
            continue;
        while (nextSkipped != skipped.end() && nextSkipped->end <= dot)
            ++nextSkipped;
        if (nextSkipped != skipped.end() && nextSkipped->begin <= dot) {
            from = tokensEnd = nextSkipped->end;
            continue;
        }
        qsizetype begin = dot;
        qsizetype end = dot + 1;
        while (begin > tokensEnd && isTokenByte(s[begin - 1]))
            --begin;
        while (end < size && isTokenByte(s[end]))
            ++end;
        from = tokensEnd = end;
        while (end > begin && s[end - 1] == '.')
            --end;
        const std::string_view token(s + begin, size_t(end - begin));
        // An escaped token is decoded before it is judged.
        if (end > begin && (names.hasEndingOfAName(token) || token.find('%') != token.npos)) {
            withName(s, begin, end, [&](std::string_view name) {
                if (const int number = names.find(name); number >= 0)
                    found.push_back({number, begin});
            });
        }
    }
    // A module path ends in the script's stem right before its closing quote: './menu'.
    for (qsizetype from = 0; moduleStems && from < size;) {
        const void* slash = std::memchr(s + from, '/', size_t(size - from));
        if (!slash)
            break;
        const qsizetype begin = static_cast<const char*>(slash) - s + 1;
        qsizetype end = begin;
        while (end < size && isTokenByte(s[end]))
            ++end;
        from = end;
        if (end > begin && end < size && isQuote(s[end])) {
            withName(s, begin, end, [&](std::string_view token) {
                if (const int number = names.findScriptStem(token); number >= 0)
                    found.push_back({number, begin});
            });
        }
    }
    // One entry for each name, counting its mentions, with the line of the first.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.name < b.name; });
    std::vector<NameMention> mentions;
    std::vector<std::pair<qsizetype, std::size_t>> firsts; // where, which mention
    for (const Found& mention : found) {
        if (!mentions.empty() && mentions.back().name == mention.name) {
            ++mentions.back().count;
            continue;
        }
        firsts.emplace_back(mention.at, mentions.size());
        mentions.push_back({mention.name, 1, 0});
    }
    std::sort(firsts.begin(), firsts.end());
    int line = 1;
    qsizetype counted = 0;
    for (const auto& [at, which] : firsts) {
        while (const void* lf = std::memchr(s + counted, '\n', size_t(at - counted))) {
            counted = static_cast<const char*>(lf) - s + 1;
            ++line;
        }
        counted = at;
        mentions[which].firstLine = line;
    }
    return mentions;
}

int mentionCount(QByteArrayView bytes, QByteArrayView name)
{
    // A name without a dot is a word as often as a name ("css" in jQuery's .css()): it is
    // taken only as a segment of a path.
    const bool word = !name.contains('.');
    int count = 0;
    forEachToken(bytes, [&](qsizetype begin, qsizetype end) {
        if (word && !(begin > 0 && bytes[begin - 1] == '/') &&
            !(end < bytes.size() && bytes[end] == '/'))
            return;
        withName(bytes.data(), begin, end, [&](std::string_view token) {
            if (token == view(name))
                ++count;
        });
    });
    return count;
}

bool isReadForNames(const QString& fileName)
{
    return !FileKinds::ofName(fileName).has(FileKinds::NotReadForNames);
}

bool isBuildScript(const QString& fileName)
{
    const QString name = fileName.toLower();
    if (name == QLatin1String("package.json") || name == QLatin1String("makefile") ||
        name == QLatin1String("gnumakefile") || name.startsWith(QLatin1String("gulpfile.")) ||
        name.startsWith(QLatin1String("gruntfile.")))
        return true;
    const FileKinds::FileKind& kind = FileKinds::ofName(name);
    if (kind.has(FileKinds::BuildScript))
        return true;
    if (!kind.has(FileKinds::ReadsModules))
        return false;
    // A bundler's or tool's settings, written as a script: vite.config.ts, postcss.config.cjs.
    return QStringView(name).chopped(qsizetype(kind.suffix.size()) + 1).endsWith(u".config");
}

bool readsModules(const QString& fileName)
{
    return FileKinds::ofName(fileName).has(FileKinds::ReadsModules);
}

QStringList folderPathsIn(QByteArrayView bytes)
{
    QStringList paths;
    const char* const s = bytes.data();
    const qsizetype end = bytes.size();
    auto isPathByte = [](char c) { return isTokenByte(c) || c == '/' || c == '*'; };
    qsizetype i = 0;
    while (i < end) {
        while (i < end && !isPathByte(s[i]))
            ++i;
        const qsizetype begin = i;
        while (i < end && isPathByte(s[i]))
            ++i;
        const QByteArrayView token(s + begin, i - begin);
        if (!token.contains('/'))
            continue; // a word: "css" in "build:css" names no folder
        // Cleaned once decoded: a byte order mark in front decodes to nothing.
        QString path = QString::fromUtf8(token);
        while (path.startsWith(u"./"))
            path.remove(0, 2);
        const qsizetype glob = path.indexOf(u'*');
        if (glob >= 0)
            path.truncate(std::max<qsizetype>(0, path.lastIndexOf(u'/', glob)));
        while (path.endsWith(u'/'))
            path.chop(1);
        if (!path.isEmpty() && path != u"." && path != u"..")
            paths.append(path);
    }
    paths.removeDuplicates();
    return paths;
}

} // namespace References
