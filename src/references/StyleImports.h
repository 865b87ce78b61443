#pragma once

#include "ReferenceScanner.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <vector>

// The sheets that Sass and Less compile: what their @import, @use and @forward name is found by
// the compilers' own rules, not a browser's, and only those statements are references. Their
// url()s lead from wherever the compiled sheet ends up, which the theme does not say, so they
// stay paths written in text.
namespace References
{

enum class StyleSource { None, Sass, Less };

// By the name's ending: .scss and .sass for Sass, .less for Less.
StyleSource styleSourceOf(const QString& nameOrPath);

// A Sass partial: "_name.scss", which Sass compiles only where another sheet takes it in.
bool isStylePartial(const QString& nameOrPath);

// The strings (or url()s) that @import, @use and @forward name, in file order; the options
// Less writes in front, "(reference)", are passed over, and so are both kinds of comment.
void findStyleImports(QByteArrayView bytes, std::vector<WrittenReference>& found);

// The file an import leads to, as the compiler looks for it from the holding sheet's folder:
// for Sass the name with "_" in front or without, and ".scss", ".sass" or ".css" when written
// without ending, then the folder's "_index" or "index"; for Less ".less" added when the name
// has no ending. Empty when none of the candidates is a file (`isFile` decides), or the import
// names no file of the theme ("sass:math", an address).
QString resolveImport(QByteArrayView written, const QString& holdingFile,
                      const QString& themeFolder, StyleSource source,
                      const std::function<bool(const QString&)>& isFile);

// The import with its last segment naming `newName` where it named `renamed` (a file), written
// as it was: without "_" or ending when the import left them off. Folders are renamed as in any
// reference. The written bytes when the import does not lead to `renamed`. `isFile` as for
// resolveImport(), taken before the rename.
QByteArray renameInImport(QByteArrayView written, const QString& holdingFile,
                          const QString& themeFolder, StyleSource source, const QString& renamed,
                          const QString& newName, bool utf8File,
                          const std::function<bool(const QString&)>& isFile);

} // namespace References
