/*
 * Searches and replaces text without regard to letter case, using QString's own search. It
 * converts between QString's 0-based indices and the 1-based positions callers use, where 0 means
 * not found.
 */
#include "TextSearch.h"

namespace TextSearch
{

int find(const QString& text, const QString& what, int start)
{
    if (what.isEmpty())
        return 0;
    // A start of 5 searches from index 4; a start of 0 or 1 searches from the beginning.
    const qsizetype from = start > 1 ? start - 1 : 0;
    // A start past the end finds nothing.
    if (from >= text.size())
        return 0;
    const qsizetype index = text.indexOf(what, from, Qt::CaseInsensitive);
    // A match at index 3 is returned as position 4.
    return index < 0 ? 0 : static_cast<int>(index + 1);
}

QString replaceFirst(const QString& text, const QString& what, const QString& replacement)
{
    const int position = find(text, what);
    if (position == 0)
        return text;
    QString result = text;
    // position - 1 turns the 1-based position back into an index.
    return result.replace(position - 1, what.size(), replacement);
}

QString replaceAll(const QString& text, const QString& what, const QString& replacement)
{
    if (what.isEmpty())
        return text; // QString::replace would put the replacement between every character
    QString result = text;
    return result.replace(what, replacement, Qt::CaseInsensitive);
}

} // namespace TextSearch
