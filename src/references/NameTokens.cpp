#include "NameTokens.h"

namespace References
{
namespace
{

// Longer than any file name a system allows: a string longer than this holds no one name.
constexpr qsizetype kLongestName = 255;
// Longer than the folders in front of any name in a theme.
constexpr qsizetype kLongestPath = 1024;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

StringName stringNameAround(QByteArrayView bytes, qsizetype dot)
{
    const qsizetype size = bytes.size();
    qsizetype end = dot + 1;
    while (end < size && !isQuote(bytes[end]) && bytes[end] != '?' && bytes[end] != '#' &&
           bytes[end] != '/' && !isNeverInAName(bytes[end]))
        ++end;
    // Every dot up to where the name would end ends there too, and is answered alike.
    const StringName none{-1, -1, end};
    if (end - dot > kLongestName ||
        (end < size && !isQuote(bytes[end]) && bytes[end] != '?' && bytes[end] != '#'))
        return none;
    // A name may hold a quote of another kind than the string's own: "it's.png".
    const char closing = end < size && isQuote(bytes[end]) ? bytes[end] : '\0';
    qsizetype begin = dot;
    while (begin > 0 && dot - begin <= kLongestName) {
        const char c = bytes[begin - 1];
        if (c == '/' || (isQuote(c) && (closing == '\0' || c == closing)))
            break;
        if (isNeverInAName(c) || c == '?' || c == '#')
            return none;
        --begin;
    }
    if (dot - begin > kLongestName)
        return none;
    while (begin < dot && isBlank(bytes[begin]))
        ++begin;
    while (end > dot + 1 && isBlank(bytes[end - 1]))
        --end;
    return {begin, end, none.resume};
}

WrittenFolders writtenFolders(QByteArrayView bytes, qsizetype begin)
{
    if (begin <= 0 || begin > bytes.size() || bytes[begin - 1] != '/')
        return {};
    qsizetype start = begin - 1;
    while (start > 0 && begin - start <= kLongestPath &&
           (isTokenByte(bytes[start - 1]) || bytes[start - 1] == '/' || bytes[start - 1] == ':'))
        --start;
    // No theme's folders run on so long: what does is no path to the theme's files.
    if (begin - start > kLongestPath)
        return {{}, true};
    QByteArrayView path = bytes.sliced(start, begin - start);
    if (path.startsWith("//") || path.contains("://"))
        return {{}, true};
    if (const qsizetype colon = path.lastIndexOf(':'); colon >= 0)
        path = path.sliced(colon + 1);
    return {path, false};
}

} // namespace References
