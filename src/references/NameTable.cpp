/*
 * Implements NameTable's hash table. add numbers each new name and marks its ending in the bit
 * sets that scanners test first. insert stores an Entry, puts it in an open-addressed slot array
 * and sets one filter bit, and lookup turns a token away on that bit before probing. Names and
 * script stems share the table, told apart by a flag that changes the hash and is compared on a
 * match.
 */
#include "NameTable.h"

#include "NameTokens.h"

#include <algorithm>
#include <cstring>

namespace References
{
namespace
{

constexpr std::size_t kFilterBits = std::size_t(1) << 20;

std::uint64_t mix(std::uint64_t x)
{
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    return x ^ (x >> 33);
}

std::uint64_t load(const char* p, std::size_t n)
{
    std::uint64_t x = 0;
    std::memcpy(&x, p, n);
    return x;
}

std::size_t filterBit(std::uint64_t hash)
{
    // Bits 40 to 59 of the hash, apart from the low bits that pick a slot, so the filter and the
    // probe start do not depend on each other.
    return std::size_t(hash >> 40) & (kFilterBits - 1);
}

} // namespace

std::uint64_t NameTable::hashOf(std::string_view token, bool stem)
{
    // The first, middle and last eight bytes: names differ at their ends, and a long name that
    // shares all three with another only costs a longer probe.
    const char* p = token.data();
    const std::size_t n = token.size();
    // The length and the stem flag are mixed in first, so equal leading bytes of different
    // lengths, or a stem and a name with the same bytes, hash apart.
    std::uint64_t h = n * 0x9E3779B97F4A7C15ull + (stem ? 0x632BE59BD9B4E019ull : 0);
    if (n < 8)
        return mix(h ^ load(p, n));
    h = mix(h ^ load(p, 8));
    h = mix(h ^ load(p + n - 8, 8));
    // For n = 20 the middle load covers bytes 6 to 13; from 8 to 16 bytes the first and last loads
    // overlap and cover everything.
    if (n > 16)
        h = mix(h ^ load(p + n / 2 - 4, 8));
    return h;
}

int NameTable::lookup(std::string_view token, bool stem) const
{
    if (token.empty())
        return -1;
    const std::uint64_t hash = hashOf(token, stem);
    const std::size_t bit = filterBit(hash);
    if (!((m_filter[bit >> 6] >> (bit & 63)) & 1))
        return -1;
    const std::size_t mask = m_slots.size() - 1;
    // Linear probing ends at an empty slot, which always exists because insert keeps the array at
    // most half full.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.entry < 0)
            return -1;
        if (slot.hash != hash)
            continue;
        const Entry& entry = m_entries[std::size_t(slot.entry)];
        if (entry.stem == stem &&
            std::string_view(entry.bytes.data(), std::size_t(entry.bytes.size())) == token)
            return entry.number;
    }
}

void NameTable::place(std::uint64_t hash, int entry)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hash & mask;
    while (m_slots[i].entry >= 0)
        i = (i + 1) & mask;
    m_slots[i] = {hash, entry};
}

void NameTable::insert(const QByteArray& bytes, int number, bool stem)
{
    // At most half full, so that a probe ends soon.
    if ((m_entries.size() + 1) * 2 > m_slots.size()) {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (const Slot& slot : old) {
            if (slot.entry >= 0)
                place(slot.hash, slot.entry);
        }
    }
    const std::string_view token(bytes.data(), std::size_t(bytes.size()));
    const std::uint64_t hash = hashOf(token, stem);
    m_entries.push_back({bytes, number, stem});
    place(hash, int(m_entries.size() - 1));
    const std::size_t bit = filterBit(hash);
    m_filter[bit >> 6] |= std::uint64_t(1) << (bit & 63);
}

int NameTable::add(const QByteArray& name)
{
    if (name.isEmpty())
        return -1;
    // A name added twice keeps its first number.
    if (const int known = find(std::string_view(name.data(), std::size_t(name.size()))); known >= 0)
        return known;
    m_names.push_back(name);
    m_beyondTokens = m_beyondTokens || isBeyondTokens(name);
    const int number = int(m_names.size() - 1);
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0) {
        const QByteArray ending = name.mid(dot + 1);
        if (ending.size() < 64 && !ending.isEmpty() &&
            std::find(m_endings.begin(), m_endings.end(), ending) == m_endings.end()) {
            m_endings.push_back(ending);
            // Endings are under 64 bytes so their length fits as a bit of one word; a one-byte
            // ending sets one of 256 bits, a longer one a bit for its first two bytes among 65536.
            m_endingLengths |= std::uint64_t(1) << ending.size();
            const auto first = static_cast<unsigned char>(ending[0]);
            if (ending.size() == 1) {
                m_oneByteEndings[first >> 6] |= std::uint64_t(1) << (first & 63);
            } else {
                const std::size_t pair =
                    std::size_t(first) << 8 | static_cast<unsigned char>(ending[1]);
                m_endingStarts[pair >> 6] |= std::uint64_t(1) << (pair & 63);
            }
        }
    }
    insert(name, number, false);
    return number;
}

int NameTable::find(std::string_view token) const
{
    return lookup(token, false);
}

void NameTable::addScriptStem(const QByteArray& stem, int nameNumber)
{
    // The first script to claim a stem keeps it; a later stem with the same bytes is ignored.
    if (stem.isEmpty() ||
        findScriptStem(std::string_view(stem.data(), std::size_t(stem.size()))) >= 0)
        return;
    insert(stem, nameNumber, true);
}

int NameTable::findScriptStem(std::string_view token) const
{
    return lookup(token, true);
}

} // namespace References
