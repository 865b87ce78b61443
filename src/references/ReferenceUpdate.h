#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class ReferenceIndex;

// Keeping a theme's references right when one of its items is renamed. The new contents of the
// files that refer to the item are worked out before the rename, from what is on disk then;
// after the rename each file is saved the safe way, its former contents kept as an earlier
// version.
class ReferenceUpdate
{
public:
    // The update of every file that refers to `item` (or into it) once it is named `newName`.
    static ReferenceUpdate plan(const ReferenceIndex& index, const QString& item,
                                const QString& newName);

    int referenceCount() const { return m_references; }
    int fileCount() const { return int(m_files.size()); }
    bool isEmpty() const { return m_files.isEmpty(); }

    // Saves each file, found under its name after the rename of the item to `renamed`. The
    // names (relative to the theme) of the files that could not be saved, each with the reason.
    QStringList apply(const QString& renamed) const;

private:
    struct File {
        QString path;
        QByteArray before;
        QByteArray after;
    };
    QString m_theme;
    QString m_item;
    QList<File> m_files;
    int m_references = 0;
};
