#pragma once

#include "BlockMarkup.h"
#include "NameMentions.h"
#include "NamePatterns.h"
#include "ThemeConventions.h"
#include "WrittenPaths.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>
#include <unordered_map>
#include <vector>

// Every reference of a theme: which style sheet or page names which item, on which line; and
// which text files name an item in words (see NameMentions.h). The theme is walked as the theme
// search walks it: regular files (and links to files), no links to folders, hidden files and
// folders left out, files larger than the search reads left unread.
class ReferenceIndex
{
public:
    struct Reference {
        QByteArray written; // as the file holds it
        QString target;     // the theme item it leads to (see References::resolveReference)
        int line = 0;
    };
    // A file that refers to an item, or names it: how often, and the first line that does.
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
    // Each site points at its holder's key, which a copy would not carry along.
    ReferenceIndex(const ReferenceIndex&) = delete;
    ReferenceIndex& operator=(const ReferenceIndex&) = delete;
    ReferenceIndex(ReferenceIndex&&) = default;
    ReferenceIndex& operator=(ReferenceIndex&&) = default;
    // Walks the theme; a build that is cancelled midway is left incomplete.
    static ReferenceIndex build(const QString& themeFolder,
                                const std::atomic<bool>* cancelled = nullptr);

    const QString& themeFolder() const { return m_theme; }
    // Every file the walk found, and every folder holding one (the theme's own too).
    const QSet<QString>& files() const { return m_fileSet; }
    const QSet<QString>& folders() const { return m_folders; }
    // Where the paths that the theme's text files write lead from.
    const References::PathBases& pathBases() const { return m_bases; }

    // Reads the file again (after a save): its references and mentions replace the ones it had.
    void updateFile(const QString& path);

    // The files that refer to the item or, for a folder, to anything inside it: the most
    // referring first, then by path.
    QList<Use> usersOf(const QString& item) const;
    // The other files that name the item in words that no reference of theirs accounts for,
    // and the build scripts that name it (a folder) or something inside it: the most naming
    // first, then by path; firstLine is the line of the first mention.
    QList<Use> namersOf(const QString& item) const;
    // The same, and for a file also the build scripts that name a folder holding it, as
    // they take the file with the folder.
    QList<Use> namersOfFile(const QString& file) const;
    // Names without a dot (most folders', and files such as LICENSE or Makefile) are not
    // indexed: the files that name one are found by reading the theme's text files again. The
    // lookup is taken from the index first, so that the reading can go on away from the window's
    // thread while the index changes.
    class NamerLookup
    {
    public:
        // Reads the files, each within the limit the index keeps to, and lists the namers as
        // namersOf() does; returns early when cancelled. Touches no index: any thread may run it.
        QList<Use> run(const std::atomic<bool>* cancelled = nullptr) const;

    private:
        friend class ReferenceIndex;
        struct ToRead {
            QString path;
            int accounted = 0; // mentions that the file's references to items account for
        };
        QByteArray m_name;
        std::vector<ToRead> m_files;
        QList<Use> m_folderNamers; // build scripts that name a folder, which no reading changes
    };
    static bool namesAreIndexed(const QString& item);
    // The lookup of the item's namers when its name is not indexed; call namersOf() otherwise.
    NamerLookup namerLookup(const QString& item, bool withEnclosingFolders) const;

    // The templates, parts and patterns of a block theme that include the item, a part or a
    // pattern, by its slug: the most including first, then by path.
    QList<Use> slugUsersOf(const QString& item) const;
    // The program that loads the file by its name ("WordPress"), or empty text.
    QString loaderOf(const QString& file) const;
    // The references of the file, in file order.
    const std::vector<Reference>& referencesOf(const QString& holder) const;
    // Whether the page uses the file: it refers to it, or to a style sheet that does, along any
    // chain of @import.
    bool pageUses(const QString& page, const QString& file) const;
    // References to no item that exists, by file and line.
    QList<Broken> brokenReferences() const;
    // Pictures, fonts, style sheets and scripts that no file refers to or names and that no
    // program loads by name, by path. Pages are where a visitor comes in, and so are never
    // unused.
    QStringList unusedFiles() const;

private:
    // A text file of the theme: what it refers to and which names it mentions.
    struct Holder {
        std::vector<Reference> references;
        std::vector<References::NameMention> mentions; // by name number
        QStringList folders;                           // the theme's folders a build script names
        std::vector<References::SlugUse> slugUses;     // the parts and patterns it includes
        std::vector<References::NamePattern> patterns; // names it makes from a pattern
    };

    // Where one file refers to one target: how often, and from which line first.
    struct Site {
        const QString* holder; // the key of its entry in m_holders, which stays where it is
        int firstLine = 0;
        int count = 0;
    };

    // What a file's bytes hold, worked out without changing the index: on any thread.
    struct ReadFile {
        Holder holder;
        std::optional<References::ThemeKind> themeKind; // the theme the file marks
        bool hugoSettings = false;
        QByteArray patternSlug; // the slug a block theme's pattern goes by
    };
    // A folder of text files, as the listing found it.
    struct FolderToRead {
        QString prefix;                                    // its path ending in "/"
        std::vector<std::pair<QString, QByteArray>> files; // path, name on disk
    };
    // Lists the theme: every item's name, and the text files to read next.
    std::vector<FolderToRead> listItems(const std::atomic<bool>* cancelled);
    // Reads and keeps the files, on several threads.
    void readFolders(const std::vector<FolderToRead>& toRead, const std::atomic<bool>* cancelled);
    ReadFile readFile(const QString& path, QByteArrayView bytes) const;
    void keepFile(const QString& path, ReadFile read);
    void addHolder(const QString& path, QByteArrayView bytes);
    // The file's record replaces the one it had, in the holders and in the targets.
    void setHolder(const QString& path, Holder holder);
    void addName(const QString& path);
    bool isItem(const QString& path) const;
    bool isHugoBundleResource(const QString& file) const;
    void addToFolder(const QString& target);
    // Which file each slug use of the block themes' templates, parts and patterns includes,
    // worked out again from every pattern's slug.
    void resolveSlugs();
    // How often the holder names the item in words, its references to items that exist (or
    // into the item) not counted.
    int unreferencedMentions(const QString& holderPath, const Holder& holder, const QString& item,
                             int nameNumber, int* firstLine = nullptr) const;
    // How often the holder's references spell the name: those to items when toItems, and
    // those into the item whose targets are gone.
    int referencedMentions(const Holder& holder, const QString& item, QByteArrayView name,
                           bool toItems) const;
    QList<Use> namers(const QString& item, bool withEnclosingFolders) const;
    // The first of the holder's name patterns that the item fits, or null.
    const References::NamePattern* patternFitting(const QString& holderPath, const Holder& holder,
                                                  const QString& item) const;
    QList<Use> folderNamers(const QString& item, bool withEnclosingFolders) const;
    // The build scripts that name folders, added to the files that named the item in words.
    static QList<Use> withFolderNamers(QList<Use> uses, const QList<Use>& folderNamers);

    QString m_theme;
    std::unordered_map<QString, Holder> m_holders; // by path
    QHash<QString, std::vector<Site>> m_byTarget;  // the references of m_holders, by target
    // The entries of m_byTarget by the folder they are in, so that those inside a folder are
    // found without looking at every target.
    struct TargetFolder {
        QString path;
        QStringList targets;
    };
    struct ViewHash {
        std::size_t operator()(QStringView view) const { return qHash(view); }
    };
    std::unordered_map<QStringView, TargetFolder, ViewHash> m_targetsByFolder; // by path
    QSet<QString> m_fileSet;                // every file the walk found
    QSet<QString> m_folders;                // every folder holding a file, the theme's own too
    References::NameTable m_names;          // every item's name
    QHash<QString, QString> m_loadedByName; // file -> the program that loads it
    QSet<QString> m_hugoContent;            // the "content" folders of Hugo sites
    QSet<QString> m_bundles;                // folders that are Hugo page bundles
    References::PathBases m_bases;          // where written folders lead from
    QSet<QString> m_wordPressRoots;         // the folders of WordPress themes
    // Folders whose files of one ending a program loads by name: folder -> ending, program.
    QHash<QString, std::pair<QString, QString>> m_loadedFolders;
    QHash<QByteArray, QString> m_patternsBySlug; // slug -> pattern file
    QSet<QString> m_slugHolders;                 // the holders that include by slug
    QHash<QString, QList<Use>> m_slugUsers;      // part or pattern -> who includes it
};
