#pragma once

#include "PathMentions.h"
#include "WrittenPaths.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <atomic>

class ReferenceIndex;

// The paths that the theme's text files (templates in PHP, theme.json, scripts: the files no
// reference reader reads) write and that lead to no item of the theme, so that a dead path is
// found without a rename. Only what looks like a path of the theme counts: a whole value whose
// first folder is one of the theme's, or a path starting with "./" or "../"; prose, addresses
// with a host, template code and what build scripts name (what they make) do not.
class MissingPaths
{
public:
    struct Missing {
        QString holder;     // the file that writes the path
        int line = 0;       // from 1
        QByteArray written; // the path as the file writes it
    };

    // Takes what it needs of the index, which may change afterwards.
    explicit MissingPaths(const ReferenceIndex& index);

    // Reads the files, each within the limit the index keeps to, by path and then line; empty
    // when cancelled. Touches no index: any thread may run it.
    QList<Missing> run(const std::atomic<bool>* cancelled = nullptr) const;
    // What the paths of one file's bytes leave missing.
    QList<Missing> missingIn(const QString& holder, QByteArrayView bytes) const;

private:
    bool exists(const QString& place, bool withEnding) const;

    References::PathBases m_bases;
    QStringList m_toRead;
    QSet<QString> m_items; // every file and folder
    QSet<QString> m_stems; // every file's path without its ending, as loaders find it by
};
