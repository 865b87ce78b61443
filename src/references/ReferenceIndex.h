#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <map>
#include <vector>

// Every reference of a theme: which style sheet or page names which item, on which line. The
// theme is walked as the theme search walks it: regular files (and links to files), no links to
// folders, hidden files and folders left out, files larger than the search reads left unread.
class ReferenceIndex
{
public:
    struct Reference {
        QByteArray written; // as the file holds it
        QString target;     // the theme item it leads to (see References::resolveReference)
        int line = 0;
    };
    // A file that refers to an item: how often, and the first line that does.
    struct Use {
        QString holder;
        int count = 0;
        int firstLine = 0;
    };
    struct Broken {
        QString holder;
        int line = 0;
        QByteArray written;
    };

    ReferenceIndex() = default;
    // Walks the theme; a build that is cancelled midway is left incomplete.
    static ReferenceIndex build(const QString& themeFolder,
                                const std::atomic<bool>* cancelled = nullptr);

    const QString& themeFolder() const { return m_theme; }

    // Reads the file again (after a save): its references replace the ones it had.
    void updateFile(const QString& path);

    // The files that refer to the item or, for a folder, to anything inside it: the most
    // referring first, then by path.
    QList<Use> usersOf(const QString& item) const;
    // The references of the file, in file order.
    const std::vector<Reference>& referencesOf(const QString& holder) const;
    // References to no item that exists, by file and line.
    QList<Broken> brokenReferences() const;
    // Pictures, style sheets and scripts that no file refers to, by path. Pages are where a
    // visitor comes in, and so are never unused.
    QStringList unusedFiles() const;

private:
    void addHolder(const QString& path, QByteArrayView bytes);

    QString m_theme;
    std::map<QString, std::vector<Reference>> m_holders; // by path
    QStringList m_files;                                 // every file the walk found
};
