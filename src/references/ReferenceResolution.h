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
// page ("#top", "?page=2", ""), one made by a template ("<?php ...", "{{ ... }}"), or one that
// leads out of the theme folder.
//
// A relative reference is taken from the folder of the file holding it, one starting with "/"
// from the theme folder; a query and a fragment are dropped and %-escapes decoded (as UTF-8).
// As in a browser, "/.." at the root stays at the root.
QString resolveReference(QByteArrayView written, const QString& holdingFile,
                         const QString& themeFolder);

// The reference with the one path segment that leads to `renamed` spelled as `newName`; the
// query, the fragment and every other character stay as written. The written bytes when no
// segment leads there.
QByteArray renameInReference(QByteArrayView written, const QString& holdingFile,
                             const QString& themeFolder, const QString& renamed,
                             const QString& newName);

} // namespace References
