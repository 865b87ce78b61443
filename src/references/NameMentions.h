#pragma once

#include "NameTable.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

// Where a theme's text files name its items in words rather than in references a browser
// follows: PHP that enqueues "/css/ie.css", a Go template's {{ "css/main.css" | relURL }}, a
// Markdown picture, a build script that copies "src/assets". A mention is a token of the text
// (a run of the bytes file names are made of) spelling an item's name exactly, or a string that
// holds a name with other bytes in it whole ("Inter[wght].woff2"); %-escapes are decoded first,
// and a sentence's full stop is no part of it. A name in an address with a host names nothing of
// the theme.
namespace References
{

struct NameMention {
    int name = 0;       // the name's number in the table
    int count = 0;      // how often the text mentions it with these folders
    int firstLine = 0;  // the line (from 1) of the first mention
    QByteArray folders; // written in front of the name ("../img/"), empty for the name alone
};

// Bytes [begin, end) of a text.
struct ByteRange {
    qsizetype begin = 0;
    qsizetype end = 0;
};

// The table's names with a dot in them that the bytes mention, by number and then by the folders
// written in front of them; with moduleStems,
// also the scripts named by their stems at the end of a module path. Mentions within the
// skipped ranges (in file order) are not counted.
std::vector<NameMention> mentionsIn(QByteArrayView bytes, const NameTable& names, bool moduleStems,
                                    const std::vector<ByteRange>& skipped = {});
// How often the bytes mention the name, whatever folders are written in front of it; a name
// without a dot only as a path's segment, next to a "/".
int mentionCount(QByteArrayView bytes, QByteArrayView name);

// Whether a file of this name is read for mentions: text files are; pictures, fonts, media,
// archives and source maps (which a build writes and no page loads) are not, as the table of
// file kinds says.
bool isReadForNames(const QString& fileName);
// A binary file that its name did not give away: text holds no NUL in its first page.
bool looksBinary(QByteArrayView bytes);
// Whether the file builds the theme: package.json, make files, shell scripts, task runners
// and bundler settings. The folders it names are taken whole.
bool isBuildScript(const QString& fileName);
// Whether the file is a package manager's record of what it installed (package-lock.json,
// yarn.lock, composer.lock...): the paths in it are the packages' own, not the theme's.
bool isPackageRecord(const QString& fileName);
// Whether the file is a script that loads modules by path, by the table of file kinds.
bool readsModules(const QString& fileName);
// The paths with a "/" that a build script writes, as folders it could name ("src/assets/",
// "./img/**/*.png" gives "img"): leading "./", glob segments and a final "/" taken off.
QStringList folderPathsIn(QByteArrayView bytes);

} // namespace References
