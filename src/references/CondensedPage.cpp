#include "CondensedPage.h"

#include <algorithm>

namespace
{

enum class PageByte : unsigned char {
    Plain,    // part of a run of text
    RunBreak, // '<', '&', a quote, NUL: what follows may be markup
    RunStart, // '>': what follows is read as text, whatever the parser reads
    RunGap,   // '-', '!', ']': kept, and the text goes on after it
};

struct PageBytes {
    PageByte of[256] = {};
    constexpr PageBytes()
    {
        for (const unsigned char c : {'<', '&', '"', '\'', '\0'})
            of[c] = PageByte::RunBreak;
        of[static_cast<unsigned char>('>')] = PageByte::RunStart;
        for (const unsigned char c : {'-', '!', ']'})
            of[c] = PageByte::RunGap;
    }
};
constexpr PageBytes pageBytes;

PageByte kindOf(char c)
{
    return pageBytes.of[static_cast<unsigned char>(c)];
}

bool isHtmlWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

} // namespace

CondensedPage::CondensedPage(QByteArrayView page)
{
    const char* const data = page.data();
    const qsizetype size = page.size();
    m_bytes.reserve(size);
    m_shifts.push_back({0, 0});
    bool inText = false;
    qsizetype copiedUpTo = 0;
    for (qsizetype at = 0; at < size;) {
        const PageByte kind = kindOf(data[at]);
        if (kind != PageByte::Plain || !inText) {
            if (kind == PageByte::RunStart)
                inText = true;
            else if (kind == PageByte::RunBreak)
                inText = false;
            ++at;
            continue;
        }
        const qsizetype runBegin = at;
        bool whitespaceOnly = true;
        for (; at < size && kindOf(data[at]) == PageByte::Plain; ++at)
            whitespaceOnly = whitespaceOnly && isHtmlWhitespace(data[at]);
        if (at - runBegin < 2)
            continue;
        m_bytes.append(data + copiedUpTo, runBegin - copiedUpTo);
        m_shifts.push_back({m_bytes.size(), runBegin});
        m_bytes.append(whitespaceOnly ? ' ' : 'x');
        m_shifts.push_back({m_bytes.size(), at});
        copiedUpTo = at;
    }
    m_bytes.append(data + copiedUpTo, size - copiedUpTo);
}

qsizetype CondensedPage::pageOffset(qsizetype condensedOffset) const
{
    const auto after = std::upper_bound(
        m_shifts.begin(), m_shifts.end(), condensedOffset,
        [](qsizetype offset, const Shift& shift) { return offset < shift.condensed; });
    const Shift& shift = *(after - 1);
    return shift.page + (condensedOffset - shift.condensed);
}
