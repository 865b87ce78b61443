#include "ReferenceScanner.h"

#include <cstring>

namespace References
{
namespace
{

using Bytes = QByteArrayView;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ':';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// Whether the lower-case word starts at i, in any case.
bool startsWithWord(Bytes s, qsizetype i, qsizetype end, const char* word)
{
    const auto length = qsizetype(std::strlen(word));
    if (end - i < length)
        return false;
    for (qsizetype k = 0; k < length; ++k) {
        if (lower(s[i + k]) != word[k])
            return false;
    }
    return true;
}

qsizetype find(Bytes s, qsizetype from, qsizetype end, const char* needle)
{
    const auto length = qsizetype(std::strlen(needle));
    for (qsizetype i = from; i + length <= end; ++i) {
        const void* at = std::memchr(s.data() + i, needle[0], size_t(end - i));
        if (!at)
            return end;
        i = static_cast<const char*>(at) - s.data();
        if (i + length <= end && std::memcmp(s.data() + i, needle, size_t(length)) == 0)
            return i;
    }
    return end;
}

// The first place from `from` where the lower-case needle starts, in any case.
qsizetype findWord(Bytes s, qsizetype from, qsizetype end, const char* needle)
{
    for (qsizetype i = from; i < end; ++i) {
        const void* at = std::memchr(s.data() + i, needle[0], size_t(end - i));
        if (!at)
            return end;
        i = static_cast<const char*>(at) - s.data();
        if (startsWithWord(s, i, end, needle))
            return i;
    }
    return end;
}

qsizetype skipSpace(Bytes s, qsizetype i, qsizetype end)
{
    while (i < end && isSpace(s[i]))
        ++i;
    return i;
}

void addTrimmed(Bytes s, qsizetype begin, qsizetype end, std::vector<WrittenReference>& out)
{
    while (begin < end && isSpace(s[begin]))
        ++begin;
    while (end > begin && isSpace(s[end - 1]))
        --end;
    if (end > begin)
        out.push_back({begin, end - begin, 0});
}

// The closing quote of the string opening at i, or where an unclosed string ends: the end of
// its line.
qsizetype stringEnd(Bytes s, qsizetype i, qsizetype end)
{
    const char quote = s[i];
    for (qsizetype k = i + 1; k < end; ++k) {
        if (s[k] == '\\')
            ++k;
        else if (s[k] == quote || s[k] == '\n')
            return k;
    }
    return end;
}

// A quoted string at i becomes a reference; the place after it is returned.
qsizetype takeString(Bytes s, qsizetype i, qsizetype end, std::vector<WrittenReference>& out)
{
    const qsizetype close = stringEnd(s, i, end);
    addTrimmed(s, i + 1, close, out);
    return close < end ? close + 1 : end;
}

// The bytes at which a style sheet's scan has something to decide: comments, strings, at-rules
// and the parenthesis of url(. Everything else is passed over in one tight loop.
struct CssStops {
    bool at[256] = {};
    constexpr CssStops()
    {
        for (const unsigned char c : {'/', '"', '\'', '@', '('})
            at[c] = true;
    }
};
constexpr CssStops cssStops;

bool isUrlOpening(Bytes s, qsizetype begin, qsizetype paren)
{
    const qsizetype start = paren - 3;
    return start >= begin && startsWithWord(s, start, paren, "url") &&
           (start == 0 || !isNameChar(s[start - 1]));
}

void scanCss(Bytes s, qsizetype i, qsizetype end, std::vector<WrittenReference>& out)
{
    const qsizetype begin = i;
    while (i < end) {
        while (i < end && !cssStops.at[static_cast<unsigned char>(s[i])])
            ++i;
        if (i >= end)
            return;
        const char c = s[i];
        if (c == '/' && i + 1 < end && s[i + 1] == '*') {
            const qsizetype close = find(s, i + 2, end, "*/");
            i = close < end ? close + 2 : end;
        } else if (c == '"' || c == '\'') {
            const qsizetype close = stringEnd(s, i, end);
            i = close < end ? close + 1 : end;
        } else if (c == '@' && startsWithWord(s, i + 1, end, "import")) {
            i = skipSpace(s, i + 7, end);
            if (i < end && (s[i] == '"' || s[i] == '\''))
                i = takeString(s, i, end, out);
        } else if (c == '(' && isUrlOpening(s, begin, i)) {
            i = skipSpace(s, i + 1, end);
            if (i < end && (s[i] == '"' || s[i] == '\'')) {
                i = takeString(s, i, end, out);
            } else {
                qsizetype close = i;
                while (close < end && s[close] != ')')
                    ++close;
                addTrimmed(s, i, close, out);
                i = close;
            }
        } else {
            ++i;
        }
    }
}

// Each candidate of a srcset: an address up to white space, then descriptors up to a comma.
void scanSrcset(Bytes s, qsizetype i, qsizetype end, std::vector<WrittenReference>& out)
{
    while (i < end) {
        while (i < end && (isSpace(s[i]) || s[i] == ','))
            ++i;
        qsizetype urlEnd = i;
        while (urlEnd < end && !isSpace(s[urlEnd]))
            ++urlEnd;
        qsizetype trimmed = urlEnd;
        while (trimmed > i && s[trimmed - 1] == ',')
            --trimmed;
        addTrimmed(s, i, trimmed, out);
        i = urlEnd;
        if (trimmed == urlEnd) {
            while (i < end && s[i] != ',')
                ++i;
        }
    }
}

void takeAttribute(Bytes s, Bytes name, qsizetype begin, qsizetype end,
                   std::vector<WrittenReference>& out)
{
    auto is = [&](const char* wanted) {
        return name.size() == qsizetype(std::strlen(wanted)) &&
               startsWithWord(name, 0, name.size(), wanted);
    };
    if (is("href") || is("src"))
        addTrimmed(s, begin, end, out);
    else if (is("srcset"))
        scanSrcset(s, begin, end, out);
    else if (is("style"))
        scanCss(s, begin, end, out);
}

// The tag whose name starts at i + 1; returns the place after it, and its name.
qsizetype scanTag(Bytes s, qsizetype i, std::vector<WrittenReference>& out, Bytes* tagName)
{
    const qsizetype end = s.size();
    qsizetype k = i + 1;
    while (k < end && isNameChar(s[k]))
        ++k;
    *tagName = s.sliced(i + 1, k - i - 1);
    while (k < end) {
        while (k < end && (isSpace(s[k]) || s[k] == '/'))
            ++k;
        if (k >= end || s[k] == '>')
            return k < end ? k + 1 : end;
        const qsizetype nameBegin = k;
        while (k < end && !isSpace(s[k]) && s[k] != '=' && s[k] != '>' && s[k] != '/')
            ++k;
        const Bytes name = s.sliced(nameBegin, k - nameBegin);
        k = skipSpace(s, k, end);
        if (k >= end || s[k] != '=') {
            if (k == nameBegin)
                ++k; // a stray character
            continue;
        }
        k = skipSpace(s, k + 1, end);
        if (k < end && (s[k] == '"' || s[k] == '\'')) {
            const void* close = std::memchr(s.data() + k + 1, s[k], size_t(end - k - 1));
            const qsizetype valueEnd = close ? static_cast<const char*>(close) - s.data() : end;
            takeAttribute(s, name, k + 1, valueEnd, out);
            k = valueEnd < end ? valueEnd + 1 : end;
        } else {
            const qsizetype valueBegin = k;
            while (k < end && !isSpace(s[k]) && s[k] != '>')
                ++k;
            takeAttribute(s, name, valueBegin, k, out);
        }
    }
    return end;
}

void scanHtml(Bytes s, std::vector<WrittenReference>& out)
{
    const qsizetype end = s.size();
    qsizetype i = 0;
    while (i < end) {
        const void* open = std::memchr(s.data() + i, '<', size_t(end - i));
        if (!open)
            return;
        i = static_cast<const char*>(open) - s.data();
        if (startsWithWord(s, i, end, "<!--")) {
            const qsizetype close = find(s, i + 4, end, "-->");
            i = close < end ? close + 3 : end;
            continue;
        }
        const bool isTag = i + 1 < end && ((s[i + 1] >= 'a' && s[i + 1] <= 'z') ||
                                           (s[i + 1] >= 'A' && s[i + 1] <= 'Z'));
        if (!isTag) {
            ++i;
            continue;
        }
        Bytes tag;
        i = scanTag(s, i, out, &tag);
        const auto tagIs = [&](const char* wanted) {
            return tag.size() == qsizetype(std::strlen(wanted)) &&
                   startsWithWord(tag, 0, tag.size(), wanted);
        };
        if (tagIs("style")) {
            const qsizetype close = findWord(s, i, end, "</style");
            scanCss(s, i, close, out);
            i = close;
        } else if (tagIs("script")) {
            i = findWord(s, i, end, "</script");
        }
    }
}

bool endsWithCaseless(const QString& name, const char* suffix)
{
    return name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

} // namespace

Language languageOf(const QString& fileName)
{
    if (endsWithCaseless(fileName, ".css"))
        return Language::Css;
    for (const char* suffix : {".html", ".htm", ".xhtml", ".shtml"}) {
        if (endsWithCaseless(fileName, suffix))
            return Language::Html;
    }
    return Language::None;
}

std::vector<WrittenReference> scanReferences(QByteArrayView bytes, Language language)
{
    std::vector<WrittenReference> found;
    if (language == Language::Css)
        scanCss(bytes, 0, bytes.size(), found);
    else if (language == Language::Html)
        scanHtml(bytes, found);

    // Found in file order, so the line count goes through the file once. Only a file with a
    // CR in it needs each byte looked at: in others a line is what follows each LF.
    const char* const data = bytes.data();
    const bool hasCr = std::memchr(data, '\r', size_t(bytes.size())) != nullptr;
    int line = 1;
    qsizetype at = 0;
    for (WrittenReference& reference : found) {
        if (hasCr) {
            for (; at < reference.offset; ++at) {
                const char c = data[at];
                if (c == '\n' || (c == '\r' && (at + 1 >= bytes.size() || data[at + 1] != '\n')))
                    ++line;
            }
        } else {
            while (const void* lf = std::memchr(data + at, '\n', size_t(reference.offset - at))) {
                at = static_cast<const char*>(lf) - data + 1;
                ++line;
            }
            at = reference.offset;
        }
        reference.line = line;
    }
    return found;
}

} // namespace References
