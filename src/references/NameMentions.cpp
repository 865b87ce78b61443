#include "NameMentions.h"

#include "FileKinds.h"
#include "NameTokens.h"

#include <algorithm>
#include <cstring>

namespace References
{
namespace
{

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

// The number of the name a string holds whole, when it is one that no token can spell.
int findStringName(QByteArrayView bytes, StringName name, const NameTable& names)
{
    if (name.end <= name.begin)
        return -1;
    const std::string_view whole(bytes.data() + name.begin, size_t(name.end - name.begin));
    int number = -1;
    if (names.hasEndingOfAName(whole) || whole.find('%') != whole.npos) {
        withName(bytes.data(), name.begin, name.end, [&](std::string_view decoded) {
            if (isBeyondTokens(QByteArrayView(decoded.data(), qsizetype(decoded.size()))))
                number = names.find(decoded);
        });
    }
    return number;
}

} // namespace

std::vector<NameMention> mentionsIn(QByteArrayView bytes, const NameTable& names, bool moduleStems,
                                    const std::vector<ByteRange>& skipped)
{
    struct Found {
        int name;
        qsizetype at;
        QByteArrayView folders;
    };
    std::vector<Found> found;
    const char* const s = bytes.data();
    const qsizetype size = bytes.size();
    auto take = [&](int number, qsizetype begin) {
        const WrittenFolders written = writtenFolders(bytes, begin);
        if (!written.elsewhere)
            found.push_back({number, begin, written.folders});
    };
    // The tokens of a text are many and the names with a dot few: only the tokens around a
    // dot that may start a name's ending are looked up, and memchr finds the dots. An escape
    // right after the dot may hide such an ending too.
    auto mayEndAName = [&](qsizetype dot) {
        const char first = dot + 1 < size ? s[dot + 1] : '\0';
        const char second = dot + 2 < size ? s[dot + 2] : '\0';
        return first == '%' || second == '%' || names.mayStartEnding(first, second);
    };
    // Names that only a string holds whole are looked for only in a theme that has some.
    const bool stringNames = names.hasNamesBeyondTokens();
    qsizetype stringNamesEnd = 0; // where the next string's name may be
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
        if (stringNames && dot >= stringNamesEnd) {
            const StringName name = stringNameAround(bytes, dot);
            stringNamesEnd = name.resume;
            if (const int number = findStringName(bytes, name, names); number >= 0)
                take(number, name.begin);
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
                    take(number, begin);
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
                // A module loader finds the script by its stem wherever its folders lead.
                if (const int number = names.findScriptStem(token); number >= 0)
                    found.push_back({number, begin, {}});
            });
        }
    }
    // One entry for each name and folders, counting its mentions, with the line of the first.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.name != b.name ? a.name < b.name : a.folders < b.folders;
    });
    std::vector<NameMention> mentions;
    std::vector<std::pair<qsizetype, std::size_t>> firsts; // where, which mention
    qsizetype foldersKept = 0;
    for (const Found& mention : found) {
        if (!mentions.empty() && mentions.back().name == mention.name &&
            mentions.back().folders == mention.folders) {
            ++mentions.back().count;
            continue;
        }
        // A text that writes more distinct folders than any theme's file is kept to that much.
        foldersKept += mention.folders.size();
        if (foldersKept > kFoldersKept)
            continue;
        firsts.emplace_back(mention.at, mentions.size());
        mentions.push_back({mention.name, 1, 0, mention.folders.toByteArray()});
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
    int count = 0;
    if (isBeyondTokens(name)) {
        // Only a string holds such a name: each string's name once, as mentionsIn reads them.
        qsizetype stringNamesEnd = 0;
        for (qsizetype dot = bytes.indexOf('.'); dot >= 0; dot = bytes.indexOf('.', dot + 1)) {
            if (dot < stringNamesEnd)
                continue;
            const StringName around = stringNameAround(bytes, dot);
            stringNamesEnd = around.resume;
            if (around.end <= around.begin)
                continue;
            withName(bytes.data(), around.begin, around.end, [&](std::string_view token) {
                if (token == view(name) && !writtenFolders(bytes, around.begin).elsewhere)
                    ++count;
            });
        }
        return count;
    }
    // A name without a dot is a word as often as a name ("css" in jQuery's .css()): it is
    // taken only as a segment of a path.
    const bool word = !name.contains('.');
    forEachToken(bytes, [&](qsizetype begin, qsizetype end) {
        if (word && !(begin > 0 && bytes[begin - 1] == '/') &&
            !(end < bytes.size() && bytes[end] == '/'))
            return;
        withName(bytes.data(), begin, end, [&](std::string_view token) {
            if (token == view(name) && !writtenFolders(bytes, begin).elsewhere)
                ++count;
        });
    });
    return count;
}

bool isReadForNames(const QString& fileName)
{
    return !FileKinds::ofName(fileName).has(FileKinds::NotReadForNames);
}

bool looksBinary(QByteArrayView bytes)
{
    return bytes.first(std::min<qsizetype>(bytes.size(), 4096)).contains('\0');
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

bool isPackageRecord(const QString& fileName)
{
    static const QStringList records{
        QStringLiteral("package-lock.json"), QStringLiteral("npm-shrinkwrap.json"),
        QStringLiteral("yarn.lock"),         QStringLiteral("pnpm-lock.yaml"),
        QStringLiteral("composer.lock"),     QStringLiteral("bun.lock")};
    return records.contains(fileName.toLower());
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
