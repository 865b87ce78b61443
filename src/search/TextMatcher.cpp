#include "TextMatcher.h"

#include <QStringView>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

bool isAsciiLetter(unsigned char c)
{
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}

// Byte sequences of the only non-ASCII characters whose case folding is an ASCII letter.
constexpr char kelvinSign[] = "\xE2\x84\xAA"; // folds to 'k'
constexpr char longS[] = "\xC5\xBF";          // folds to 's'

bool containsBytes(const char* data, std::size_t size, const char* what)
{
    return memmem(data, size, what, std::strlen(what)) != nullptr;
}

} // namespace

TextMatcher::TextMatcher(const QString& needle) : m_needle(needle)
{
    for (QChar c : needle) {
        if (c.unicode() >= 0x80) {
            m_ascii = false;
            break;
        }
    }
    if (!m_ascii)
        return;
    m_folded = needle.toLatin1();
    m_caseBit.resize(m_folded.size());
    for (qsizetype i = 0; i < m_folded.size(); ++i) {
        const auto c = static_cast<unsigned char>(m_folded[i]);
        const bool letter = isAsciiLetter(c);
        m_folded[i] = static_cast<char>(letter ? (c | 0x20) : c);
        m_caseBit[i] = static_cast<char>(letter ? 0x20 : 0);
        if (m_folded[i] == 'k' || m_folded[i] == 's')
            m_foldsFromNonAscii = true;
    }
}

bool TextMatcher::foundIn(const char* data, std::size_t size) const
{
    if (m_needle.isEmpty())
        return true;
    if (!m_ascii)
        return foundUnicode(data, size);
    if (foundAscii(reinterpret_cast<const unsigned char*>(data), size))
        return true;
    return m_foldsFromNonAscii &&
           (containsBytes(data, size, kelvinSign) || containsBytes(data, size, longS)) &&
           foundUnicode(data, size);
}

bool TextMatcher::foundUnicode(const char* data, std::size_t size) const
{
    const QString text = QString::fromUtf8(data, static_cast<qsizetype>(size));
    return text.contains(m_needle, Qt::CaseInsensitive);
}

bool TextMatcher::foundAscii(const unsigned char* data, std::size_t size) const
{
    const std::size_t n = static_cast<std::size_t>(m_folded.size());
    if (size < n)
        return false;
    const auto* needle = reinterpret_cast<const unsigned char*>(m_folded.constData());
    const auto* caseBit = reinterpret_cast<const unsigned char*>(m_caseBit.constData());
    const unsigned char first = needle[0], last = needle[n - 1];
    const unsigned char firstBit = caseBit[0], lastBit = caseBit[n - 1];

    // Whether the needle's inner bytes (those between the first and the last) match at data.
    auto innerMatches = [&](const unsigned char* at) {
        for (std::size_t k = 1; k + 1 < n; ++k) {
            if ((at[k] | caseBit[k]) != needle[k])
                return false;
        }
        return true;
    };

    const std::size_t positions = size - n + 1; // candidate start positions
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i vFirst = _mm_set1_epi8(static_cast<char>(first));
    const __m128i vLast = _mm_set1_epi8(static_cast<char>(last));
    const __m128i vFirstBit = _mm_set1_epi8(static_cast<char>(firstBit));
    const __m128i vLastBit = _mm_set1_epi8(static_cast<char>(lastBit));
    for (; i + 16 <= positions; i += 16) {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + n - 1));
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(head, vFirstBit), vFirst),
                                           _mm_cmpeq_epi8(_mm_or_si128(tail, vLastBit), vLast));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(both));
        while (mask != 0) {
            const unsigned bit = static_cast<unsigned>(__builtin_ctz(mask));
            if (innerMatches(data + i + bit))
                return true;
            mask &= mask - 1;
        }
    }
#endif
    for (; i < positions; ++i) {
        if ((data[i] | firstBit) == first && (data[i + n - 1] | lastBit) == last &&
            innerMatches(data + i))
            return true;
    }
    return false;
}
