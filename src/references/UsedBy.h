#pragma once

#include "ReferenceIndex.h"

#include <QString>

// What the bottom bar says about where the theme uses an item.
namespace UsedBy
{

// "Used by style.css (3), index.html (1)", each file named by its path in the theme, the first
// ten of them, then "and 12 more"; for a block theme's part or pattern, the templates, parts and
// patterns that include it by its slug. For an
// item nothing refers to: "Loaded by WordPress by its name" for a file the theme's program
// loads by name, else "Named in functions.php (2)" for the files that name it in words, else
// "Not used by any file of the theme".
QString plainText(const ReferenceIndex& index, const QString& item);
// The same, with each file a link whose address is "<line>:<path>" of its first reference or
// mention.
QString linkedText(const ReferenceIndex& index, const QString& item);
// What the bar says without the files that name the item in words: empty text when those
// decide it. Used with namedText(), which tells the namers once they are known.
QString textBeforeNamers(const ReferenceIndex& index, const QString& item, bool linked);
QString namedText(const QList<ReferenceIndex::Use>& namers, const QString& themeFolder,
                  bool linked);
// The line and path of a link address of linkedText(); line 0 when it is none.
std::pair<int, QString> linkTarget(const QString& address);

} // namespace UsedBy
