#pragma once

#include <QString>

// What kind of item a theme item is: "folder", "image", "css", "html", "plist", "java" or
// empty text (anything else, or an item that does not exist).
QString itemKind(const QString& path);

// The text kind that a file name's ending stands for ("css", "html", "plist" or "java") in the
// table of file kinds, in any case, or empty text for any other name. itemKind() uses it for
// files that are not pictures.
QString kindOfName(const QString& name);
