#include "NameMentions.h"

#include <QFileInfo>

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
            in[c] = letter || digit || c >= 0x80 || c == '_' || c == '-' || c == '.' ||
                    c == '@' || c == '+' || c == '~' || c == '%';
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
template <typename Found>
void forEachToken(QByteArrayView bytes, Found found)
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
template <typename Use>
void withName(const char* data, qsizetype begin, qsizetype end, Use use)
{
    const QByteArrayView token(data + begin, end - begin);
    if (!token.contains('%')) {
        use(view(token));
        return;
    }
    const QByteArray decoded = QByteArray::fromPercentEncoding(token.toByteArray());
    use(view(decoded));
}

bool hasSuffix(const QString& name, std::initializer_list<const char*> suffixes)
{
    return std::any_of(suffixes.begin(), suffixes.end(), [&](const char* suffix) {
        return name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
    });
}

} // namespace

int NameTable::add(const QByteArray& name)
{
    const int known = find(view(name));
    if (known >= 0)
        return known;
    m_names.push_back(name);
    const int number = int(m_names.size() - 1);
    // The view is of the array's heap data, which stays put when the vector moves the array.
    m_numbers.emplace(view(m_names.back()), number);
    return number;
}

int NameTable::find(std::string_view token) const
{
    const auto found = m_numbers.find(token);
    return found == m_numbers.end() ? -1 : found->second;
}

void NameTable::addScriptStem(const QByteArray& stem, int nameNumber)
{
    if (stem.isEmpty() || m_stemNumbers.count(view(stem)))
        return;
    m_stems.push_back(stem);
    m_stemNumbers.emplace(view(m_stems.back()), nameNumber);
}

int NameTable::findScriptStem(std::string_view token) const
{
    const auto found = m_stemNumbers.find(token);
    return found == m_stemNumbers.end() ? -1 : found->second;
}

std::vector<NameMention> mentionsIn(QByteArrayView bytes, const NameTable& names)
{
    std::vector<NameMention> mentions;
    const char* const s = bytes.data();
    int line = 1;
    qsizetype counted = 0; // lines are counted up to here
    forEachToken(bytes, [&](qsizetype begin, qsizetype end) {
        withName(s, begin, end, [&](std::string_view token) {
            int number = names.find(token);
            // A module path ends in the stem right before its closing quote: './menu'.
            if (number < 0 && begin > 0 && s[begin - 1] == '/' && end < bytes.size() &&
                isQuote(s[end]))
                number = names.findScriptStem(token);
            if (number < 0)
                return;
            while (const void* lf = std::memchr(s + counted, '\n', size_t(begin - counted))) {
                counted = static_cast<const char*>(lf) - s + 1;
                ++line;
            }
            counted = begin;
            mentions.push_back({number, 1, line});
        });
    });
    // One entry for each name, counting its mentions and keeping the first.
    std::stable_sort(mentions.begin(), mentions.end(),
                     [](const NameMention& a, const NameMention& b) { return a.name < b.name; });
    std::vector<NameMention> merged;
    for (const NameMention& mention : mentions) {
        if (!merged.empty() && merged.back().name == mention.name)
            ++merged.back().count;
        else
            merged.push_back(mention);
    }
    return merged;
}

int mentionCount(QByteArrayView bytes, QByteArrayView name)
{
    int count = 0;
    forEachToken(bytes, [&](qsizetype begin, qsizetype end) {
        withName(bytes.data(), begin, end, [&](std::string_view token) {
            if (token == view(name))
                ++count;
        });
    });
    return count;
}

bool isReadForNames(const QString& fileName)
{
    return !hasSuffix(fileName,
                      {".png",  ".jpg",  ".jpeg", ".gif", ".webp", ".ico", ".bmp",   ".tif",
                       ".tiff", ".avif", ".heic", ".psd", ".ai",   ".eps", ".woff",  ".woff2",
                       ".ttf",  ".otf",  ".eot",  ".mp4", ".webm", ".ogv", ".ogg",   ".mp3",
                       ".wav",  ".m4a",  ".mov",  ".avi", ".zip",  ".gz",  ".tgz",   ".bz2",
                       ".xz",   ".7z",   ".rar",  ".pdf", ".swf",  ".jar", ".class", ".map"});
}

bool isBuildScript(const QString& themeRelativePath)
{
    const QString name = QFileInfo(themeRelativePath).fileName().toLower();
    if (name == QLatin1String("package.json") || name == QLatin1String("makefile") ||
        name == QLatin1String("gnumakefile") || name.startsWith(QLatin1String("gulpfile.")) ||
        name.startsWith(QLatin1String("gruntfile.")) ||
        hasSuffix(name, {".sh", ".mk", ".config.js", ".config.cjs", ".config.mjs", ".config.ts"}))
        return true;
    const QString folder = themeRelativePath.section(QLatin1Char('/'), 0, 0).toLower();
    return themeRelativePath.contains(QLatin1Char('/')) && hasSuffix(name, {".js", ".cjs", ".mjs"}) &&
           (folder == QLatin1String("scripts") || folder == QLatin1String("build") ||
            folder == QLatin1String("tasks") || folder == QLatin1String("gulp"));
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
        QByteArrayView path(s + begin, i - begin);
        if (!path.contains('/'))
            continue; // a word: "css" in "build:css" names no folder
        while (path.startsWith("./"))
            path = path.sliced(2);
        const qsizetype glob = path.indexOf('*');
        if (glob >= 0)
            path = path.first(std::max<qsizetype>(0, path.lastIndexOf('/', glob)));
        while (path.endsWith('/'))
            path.chop(1);
        if (!path.isEmpty() && path != "." && path != "..")
            paths.append(QString::fromUtf8(path));
    }
    paths.removeDuplicates();
    return paths;
}

} // namespace References
