#pragma once

#include <QByteArray>

#include <cstdint>
#include <string_view>
#include <vector>

namespace References
{

// The names of a theme's items, each with a number, looked up by the tokens of every text the
// theme holds. Most tokens name nothing, so a bit for each name's hash turns them away before
// the table itself is probed; the table is one flat array, probed in order from the hash.
class NameTable
{
public:
    // The name's number, added when it is new; -1 for an empty name.
    int add(const QByteArray& name);
    // The name's number, or -1 when the table does not hold it.
    int find(std::string_view token) const;
    // A script may be named without its ending, as a module is: require('./menu') names
    // menu.js. The stem then stands for the script's name.
    void addScriptStem(const QByteArray& stem, int nameNumber);
    int findScriptStem(std::string_view token) const;
    const QByteArray& name(int number) const { return m_names[std::size_t(number)]; }
    // Whether a name holds bytes that end a token ("photo (1).jpg"), which only a string holds.
    bool hasNamesBeyondTokens() const { return m_beyondTokens; }
    // Whether the token ends in the ending (after its last dot) of a name of the table: the
    // cheap test that turns away ".header" and "0.5em" before any hashing.
    bool hasEndingOfAName(std::string_view token) const
    {
        const std::size_t dot = token.rfind('.');
        if (dot == std::string_view::npos)
            return false;
        const std::string_view ending = token.substr(dot + 1);
        if (ending.size() >= 64 || !((m_endingLengths >> ending.size()) & 1))
            return false;
        for (const QByteArray& known : m_endings) {
            if (std::string_view(known.data(), std::size_t(known.size())) == ending)
                return true;
        }
        return false;
    }

    // Whether the bytes right after a dot may start the ending of a name of the table: the
    // cheaper test still, made for every dot of a text before the token around it is found.
    // `second` is 0 at the end of the text.
    bool mayStartEnding(char first, char second) const
    {
        const auto a = static_cast<unsigned char>(first);
        const std::size_t pair = std::size_t(a) << 8 | static_cast<unsigned char>(second);
        return ((m_oneByteEndings[a >> 6] >> (a & 63)) & 1) ||
               ((m_endingStarts[pair >> 6] >> (pair & 63)) & 1);
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        int entry = -1; // into m_entries
    };
    struct Entry {
        QByteArray bytes;
        int number; // the name's, for a stem the script's
        bool stem;
    };

    static std::uint64_t hashOf(std::string_view token, bool stem);
    int lookup(std::string_view token, bool stem) const;
    void insert(const QByteArray& bytes, int number, bool stem);
    void place(std::uint64_t hash, int entry);

    std::vector<QByteArray> m_names;
    std::vector<QByteArray> m_endings; // every ending of a name with a dot, once
    std::uint64_t m_endingLengths = 0; // a bit for each of their lengths
    bool m_beyondTokens = false;
    std::uint64_t m_oneByteEndings[4] = {}; // a bit for each ending of one byte
    std::vector<std::uint64_t> m_endingStarts = std::vector<std::uint64_t>(1024); // first two bytes
    std::vector<Entry> m_entries;
    std::vector<Slot> m_slots = std::vector<Slot>(1024);
    std::vector<std::uint64_t> m_filter = std::vector<std::uint64_t>(std::size_t(1) << 14);
};

} // namespace References
