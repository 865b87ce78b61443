#pragma once

#include <QString>

// The rules for the names the user gives items: how a name splits into its parts, which
// names may be given at all, and which are free in a folder. Names are compared ignoring case
// throughout, as everywhere in the program.
namespace ItemNames
{

// The text before the name's first "." (the whole name when it has none).
QString base(const QString& name);
// The text between the name's first and second "." (empty when it has no ".").
QString extension(const QString& name);

// The name an exported item gets: a file keeps its extension after the typed name, always
// (logo.png saved as "header.png" becomes header.png.png, README as "copy" becomes "copy.");
// a folder takes the typed name as it is.
QString exportName(const QString& typed, const QString& itemName, bool isFolder);

// Why the name cannot be given to an item at all (empty, "." or "..", or holding "/" or a
// NUL character, which would move the item elsewhere or fail); empty when it can.
QString refusal(const QString& name);

// True when any entry of the folder, hidden ones included, has that name ignoring case.
bool isTaken(const QString& folder, const QString& name);

// A name like `name` that no entry of the folder has, ignoring case: "MyTheme 2",
// "logo 2.png", "logo 3.png"...
QString freeName(const QString& folder, const QString& name);

} // namespace ItemNames
