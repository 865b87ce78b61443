/*
 * Collects printf-style name patterns such as "/img/icon-%d.png" from a text. Each %s, %d or %v
 * directly before a dot is grown into the token around it and split into the bytes before the
 * placeholder and the ending after it, kept with the folders written in front. Patterns come out
 * once each, in file order, with the line of their first appearance.
 */
#include "NamePatterns.h"

#include "NameTokens.h"

#include <cstring>
#include <set>

namespace References
{

std::vector<NamePattern> namePatternsIn(QByteArrayView bytes)
{
    std::vector<NamePattern> patterns;
    std::set<QByteArray> seen;
    qsizetype patternsKept = 0;
    const char* const s = bytes.data();
    const qsizetype size = bytes.size();
    int line = 1;
    qsizetype counted = 0;
    for (qsizetype from = 0; from < size;) {
        const void* hit = std::memchr(s + from, '%', size_t(size - from));
        if (!hit)
            break;
        const qsizetype at = static_cast<const char*>(hit) - s;
        from = at + 1;
        if (at + 2 >= size || (s[at + 1] != 's' && s[at + 1] != 'd' && s[at + 1] != 'v') ||
            s[at + 2] != '.')
            continue;
        qsizetype end = at + 2;
        while (end < size && isTokenByte(s[end]) && s[end] != '%')
            ++end;
        while (end > at + 2 && s[end - 1] == '.')
            --end;
        qsizetype begin = at;
        while (begin > 0 && isTokenByte(s[begin - 1]) && s[begin - 1] != '%')
            --begin;
        from = end;
        const WrittenFolders written = writtenFolders(bytes, begin);
        // At least one byte must follow the placeholder's dot once trailing dots are trimmed, so
        // "%s." ending a sentence is dropped; so is a pattern with no folders.
        if (end - at <= 3 || written.elsewhere || written.folders.isEmpty())
            continue;
        NamePattern pattern{written.folders.toByteArray(), QByteArray(s + begin, at - begin),
                            QByteArray(s + at + 2, end - at - 2), 0};
        // Each pattern once, however often the text writes it; and no more of them than any
        // theme's file writes.
        if (!seen.insert(pattern.folders + '\0' + pattern.before + '\0' + pattern.after).second)
            continue;
        patternsKept += pattern.folders.size() + pattern.before.size() + pattern.after.size();
        // Past kFoldersKept the scan stops altogether rather than skipping this one pattern.
        if (patternsKept > kFoldersKept)
            break;
        // Lines are counted on from the last kept pattern only, which works because patterns are
        // met in file order.
        while (const void* lf = std::memchr(s + counted, '\n', size_t(at - counted))) {
            counted = static_cast<const char*>(lf) - s + 1;
            ++line;
        }
        counted = at;
        pattern.line = line;
        patterns.push_back(std::move(pattern));
    }
    return patterns;
}

} // namespace References
