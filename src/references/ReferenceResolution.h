#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Where a reference leads, as a browser would take it from the theme served at its root.
namespace References
{

// The absolute path (clean, no trailing "/") of the theme item the reference names, or an
// empty string when it names no item of the theme: an address with a scheme (http:, data:,
// mailto:, ...), one for another host ("//host/..."), one that only names a place in the same
// page ("#top", "?page=2", ""), or one made by a template ("<?php ...", "{{ ... }}", "%s").
//
// A relative reference is taken from the folder of the file holding it, one starting with "/"
// from the theme folder; a query and a fragment are dropped and %-escapes decoded (as UTF-8),
// but for an escaped "/", which is part of a name and stays as written. As in a browser, ".."
// at the theme's root stays at the root.
QString resolveReference(QByteArrayView written, const QString& holdingFile,
                         const QString& themeFolder);

// The reference to `renamed`, or to something inside it, with each path segment that names it
// spelled as `newName`, so that it leads to the same item after the rename; the query, the
// fragment and every other character stay as written. A file whose bytes are not UTF-8 gets
// the new name's non-ASCII characters %-escaped. The written bytes when the reference does not
// lead to `renamed`.
QByteArray renameInReference(QByteArrayView written, const QString& holdingFile,
                             const QString& themeFolder, const QString& renamed,
                             const QString& newName, bool utf8File);

} // namespace References
