#pragma once

#include "RewrittenFile.h"

#include <QList>
#include <QString>
#include <QStringList>

class ReferenceIndex;
class VersionedSave;

// Keeping the paths that the theme's text files write right when an item is renamed: the
// files no reference reader reads (templates in PHP, theme.json, scripts, build scripts,
// README...). A path mentions the item when its folders lead to it, as the index reads
// folders. Each file is listed for the user to tick: by default only those whose every mention
// is a whole value (a string or an attribute that holds the path, or its rest after template
// code such as get_template_directory_uri() . '/assets/images/x.webp'), not prose. The ticked
// files are saved the way the references are (RewrittenFile).
class PathMentionUpdate
{
public:
    struct File {
        QString path;
        int count = 0;      // the mentions of the item
        int wholeCount = 0; // of them, those that are a whole value
        QList<int> lines;   // of each mention, from 1
        bool tickedByDefault() const { return count > 0 && wholeCount == count; }
    };

    // The update of every such file that mentions `item` (or something inside it) once it is
    // named `newName`; worked out from what is on disk now, before the rename.
    static PathMentionUpdate plan(const ReferenceIndex& index, const QString& item,
                                  const QString& newName);

    // By path.
    const QList<File>& files() const { return m_files; }
    bool isEmpty() const { return m_files.isEmpty(); }

    // Saves each ticked file (paths as files() gives them), found under its name after the
    // rename of the item to `renamed`. The names (relative to the theme) of the files that could
    // not be saved, each with the reason.
    QStringList apply(const QString& renamed, const QStringList& ticked,
                      const VersionedSave& saves) const;

private:
    QString m_theme;
    QString m_item;
    QList<File> m_files;
    QList<RewrittenFile> m_rewrites; // in the order of m_files
};
