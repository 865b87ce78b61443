#include "NameTokens.h"

namespace References
{
namespace
{

// Longer than any file name a system allows: a string longer than this holds no one name.
constexpr qsizetype kLongestName = 255;

// Bytes that no theme gives a file name, but that end a string's name where they stand: markup,
// template code, and the separators of paths and lists of them.
bool isNeverInAName(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f || c == '<' || c == '>' || c == '{' || c == '}' || c == '|' ||
           c == '\\' || c == '*' || c == ';' || c == ':';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

StringName stringNameAround(QByteArrayView bytes, qsizetype dot)
{
    const qsizetype size = bytes.size();
    qsizetype end = dot + 1;
    while (end < size && end - dot <= kLongestName && !isQuote(bytes[end]) && bytes[end] != '?' &&
           bytes[end] != '#' && bytes[end] != '/') {
        if (isNeverInAName(bytes[end]))
            return {};
        ++end;
    }
    if (end - dot > kLongestName || (end < size && bytes[end] == '/'))
        return {};
    // A name may hold a quote of another kind than the string's own: "it's.png".
    const char closing = end < size && isQuote(bytes[end]) ? bytes[end] : '\0';
    qsizetype begin = dot;
    while (begin > 0 && dot - begin <= kLongestName) {
        const char c = bytes[begin - 1];
        if (c == '/' || (isQuote(c) && (closing == '\0' || c == closing)))
            break;
        if (isNeverInAName(c) || c == '?' || c == '#')
            return {};
        --begin;
    }
    if (dot - begin > kLongestName)
        return {};
    while (begin < dot && isSpace(bytes[begin]))
        ++begin;
    while (end > dot + 1 && isSpace(bytes[end - 1]))
        --end;
    return {begin, end};
}

WrittenFolders writtenFolders(QByteArrayView bytes, qsizetype begin)
{
    if (begin <= 0 || begin > bytes.size() || bytes[begin - 1] != '/')
        return {};
    qsizetype start = begin - 1;
    while (start > 0 &&
           (isTokenByte(bytes[start - 1]) || bytes[start - 1] == '/' || bytes[start - 1] == ':'))
        --start;
    QByteArrayView path = bytes.sliced(start, begin - start);
    if (path.startsWith("//") || path.contains("://"))
        return {{}, true};
    if (const qsizetype colon = path.lastIndexOf(':'); colon >= 0)
        path = path.sliced(colon + 1);
    return {path, false};
}

} // namespace References
