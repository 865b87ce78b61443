#pragma once

#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>

// Where the folders written in front of a name lead. A theme's text files write paths from
// several places: from the theme's root (a server's, or a program's that prefixes the theme's
// address), from the folder of the file itself or of a page built from it higher up, and from
// the folders a site program serves at its root (Hugo's static/ and assets/).
namespace References
{

struct PathBases {
    QString theme;             // the theme's folder
    QSet<QString> servedRoots; // folders whose files are served as if at the root
};

// Every place inside the theme that the path written in `holder` may lead to, from each of
// the folders above; %-escapes decoded.
QStringList placesOf(QByteArrayView written, const QString& holder, const PathBases& bases);

// Whether the folders written in `holder` ("../img/", "/css/", "assets/fonts/") lead to
// `folder`, an absolute path inside the theme.
bool foldersLeadTo(QByteArrayView folders, const QString& holder, QStringView folder,
                   const PathBases& bases);

} // namespace References
