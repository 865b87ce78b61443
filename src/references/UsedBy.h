#pragma once

#include "ReferenceIndex.h"

#include <QString>

// What the bottom bar says about where the theme refers to an item.
namespace UsedBy
{

// "Used by style.css (3), index.html (1)", each file named by its path in the theme; or
// "Not used by any file of the theme".
QString plainText(const QList<ReferenceIndex::Use>& uses, const QString& themeFolder);
// The same, with each file a link whose address is "<line>:<path>" of its first reference.
QString linkedText(const QList<ReferenceIndex::Use>& uses, const QString& themeFolder);
// The line and path of a link address of linkedText(); line 0 when it is none.
std::pair<int, QString> linkTarget(const QString& address);

} // namespace UsedBy
