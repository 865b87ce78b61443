#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

// Where a theme's text files name its items in words rather than in references a browser
// follows: PHP that enqueues "/css/ie.css", a Go template's {{ "css/main.css" | relURL }}, a
// Markdown picture, a build script that copies "src/assets". A mention is a token of the text
// (a run of the bytes file names are made of) spelling an item's name exactly; %-escapes in a
// token are decoded first, and a sentence's full stop is no part of it.
namespace References
{

// The names of a theme's items, each with a number.
class NameTable
{
public:
    // The name's number, added when it is new.
    int add(const QByteArray& name);
    // The name's number, or -1 when the table does not hold it.
    int find(std::string_view token) const;
    // A script may be named without its ending, as a module is: require('./menu') names
    // menu.js. The stem then stands for the script's name.
    void addScriptStem(const QByteArray& stem, int nameNumber);
    int findScriptStem(std::string_view token) const;
    const QByteArray& name(int number) const { return m_names[size_t(number)]; }

private:
    // Most tokens of a text name nothing; a bit for each name's length and ends turns them
    // away before the hash table is asked.
    static std::size_t filterBit(std::string_view token);
    bool mayHold(std::string_view token) const;

    std::vector<std::uint64_t> m_filter = std::vector<std::uint64_t>(std::size_t(1) << 14);
    std::vector<QByteArray> m_names;
    std::unordered_map<std::string_view, int> m_numbers; // views into m_names
    std::vector<QByteArray> m_stems;
    std::unordered_map<std::string_view, int> m_stemNumbers;
};

struct NameMention {
    int name = 0;      // the name's number in the table
    int count = 0;     // how often the text mentions it
    int firstLine = 0; // the line (from 1) of the first mention
};

// Bytes [begin, end) of a text.
struct ByteRange {
    qsizetype begin = 0;
    qsizetype end = 0;
};

// The table's names with a dot in them that the bytes mention, by number; with moduleStems,
// also the scripts named by their stems at the end of a module path. Mentions within the
// skipped ranges (in file order) are not counted.
std::vector<NameMention> mentionsIn(QByteArrayView bytes, const NameTable& names, bool moduleStems,
                                    const std::vector<ByteRange>& skipped = {});
// How often the bytes mention the name.
int mentionCount(QByteArrayView bytes, QByteArrayView name);

// Whether a file of this name is read for mentions: text files are; pictures, fonts, media,
// archives and source maps (which a build writes and no page loads) are not.
bool isReadForNames(const QString& fileName);
// Whether the file builds the theme: package.json, make files, shell scripts, task runners
// and bundler settings. The folders it names are taken whole.
bool isBuildScript(const QString& fileName);
// Whether the file is a script that loads modules by path.
bool readsModules(const QString& fileName);
// The paths with a "/" that a build script writes, as folders it could name ("src/assets/",
// "./img/**/*.png" gives "img"): leading "./", glob segments and a final "/" taken off.
QStringList folderPathsIn(QByteArrayView bytes);

} // namespace References
