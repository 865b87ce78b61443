#pragma once

#include "ReferenceIndex.h"
#include "RewrittenFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class VersionedSave;

// Keeping a theme's references right when one of its items is renamed. The new contents of the
// files that refer to the item are worked out before the rename, from what is on disk then;
// after the rename each file is saved the safe way, its former contents kept as an earlier
// version. Nothing outside the theme folder is ever written.
class ReferenceUpdate
{
public:
    // The files that refer to `item` (or into it), each file once: a link to a file of the
    // theme stands for that file, and a link to a file outside the theme is set apart.
    struct Referrers {
        struct Referrer {
            ReferenceIndex::Use use; // as the index has it: references read from use.holder
            QString path;            // the file itself, no link on the way
        };
        QList<Referrer> inside;
        QStringList outside; // relative to the theme
        int referenceCount() const;
    };
    static Referrers referrersOf(const ReferenceIndex& index, const QString& item);

    // The update of every file that refers to `item` (or into it) once it is named `newName`.
    static ReferenceUpdate plan(const ReferenceIndex& index, const QString& item,
                                const QString& newName);

    int referenceCount() const { return m_references; }
    int fileCount() const { return int(m_files.size()); }
    bool isEmpty() const { return m_files.isEmpty(); }
    // The files outside the theme that refer to the item, and that the update leaves alone.
    const QStringList& outsideFiles() const { return m_outside; }

    // Saves each file, found under its name after the rename of the item to `renamed`. The
    // names (relative to the theme) of the files that could not be saved, each with the reason.
    QStringList apply(const QString& renamed, const VersionedSave& saves) const;

private:
    QString m_theme;
    QString m_item;
    QList<RewrittenFile> m_files;
    QStringList m_outside;
    int m_references = 0;
};
