#include "ReferenceIndex.h"

#include "FileDescriptor.h"
#include "FileKinds.h"
#include "ItemPath.h"
#include "ReferenceResolution.h"
#include "ReferenceScanner.h"
#include "StyleImports.h"
#include "ThemeConventions.h"
#include "ThemeWalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include <fcntl.h>

namespace
{

using References::Language;

QString nameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QStringView folderOf(QStringView path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

// The kinds of file a theme uses by loading them: pictures, fonts, style sheets and scripts;
// and Sass partials, which a sheet that takes them in uses.
bool isLoadedKind(const QString& name)
{
    return FileKinds::loadedAs(name) != FileKinds::Loaded::None || References::isStylePartial(name);
}

// A script that a module path may name by its stem.
bool isScript(const QString& name)
{
    return FileKinds::ofName(name).loaded == FileKinds::Loaded::Script;
}

// Style sheets and pages are read for references, every other text for names.
bool isRead(const QString& name)
{
    return References::languageOf(name) != Language::None || References::isReadForNames(name);
}

// The holder's mentions of the name, with whatever folders.
std::span<const References::NameMention>
mentionsOf(const std::vector<References::NameMention>& mentions, int nameNumber)
{
    const auto [first, last] = std::equal_range(
        mentions.begin(), mentions.end(), References::NameMention{nameNumber, 0, 0, {}},
        [](const References::NameMention& a, const References::NameMention& b) {
            return a.name < b.name;
        });
    return {first, last};
}

} // namespace

ReferenceIndex ReferenceIndex::build(const QString& themeFolder, const std::atomic<bool>* cancelled)
{
    ReferenceIndex index;
    index.m_theme = QFileInfo(themeFolder).absoluteFilePath();
    index.m_bases.theme = index.m_theme;
    index.m_folders.insert(index.m_theme);
    // First every item's name, so that each text read next can be searched for all of them.
    const std::vector<FolderToRead> toRead = index.listItems(cancelled);
    index.readFolders(toRead, cancelled);
    index.resolveSlugs();
    return index;
}

std::vector<ReferenceIndex::FolderToRead>
ReferenceIndex::listItems(const std::atomic<bool>* cancelled)
{
    std::vector<FolderToRead> toRead;
    QHash<QString, std::size_t> folderNumbers; // into toRead, by prefix
    std::size_t filling = 0;
    ThemeWalk::WalkCallbacks walk;
    if (cancelled)
        walk.cancelled = [cancelled] { return cancelled->load(std::memory_order_relaxed); };
    walk.file = [&](int, const QString& prefix, const ThemeWalk::ListedEntry& entry) {
        QString path = prefix + entry.name;
        addName(path);
        if (!isRead(entry.name))
            return;
        // A folder's files come one after another, but for those of its subfolders.
        if (toRead.empty() || toRead[filling].prefix != prefix) {
            auto number = folderNumbers.constFind(prefix);
            if (number == folderNumbers.cend()) {
                number = folderNumbers.insert(prefix, toRead.size());
                toRead.push_back({prefix, {}});
            }
            filling = *number;
        }
        toRead[filling].files.emplace_back(std::move(path), entry.rawName);
    };
    ThemeWalk::walkTheme(m_theme, walk);
    return toRead;
}

void ReferenceIndex::readFolders(const std::vector<FolderToRead>& toRead,
                                 const std::atomic<bool>* cancelled)
{
    // A few files at a time, by as many threads as there are cores (two at least, as reading
    // waits on the disk): each reads and scans its files and takes its turn to keep what it
    // found.
    struct Share {
        const FolderToRead* folder;
        std::size_t first;
        std::size_t end;
    };
    std::vector<Share> shares;
    constexpr std::size_t kShareFiles = 32;
    for (const FolderToRead& folder : toRead) {
        for (std::size_t first = 0; first < folder.files.size(); first += kShareFiles)
            shares.push_back({&folder, first, std::min(first + kShareFiles, folder.files.size())});
    }
    std::atomic<std::size_t> nextShare = 0;
    std::mutex keeping;
    auto readShares = [&] {
        ThemeWalk::ContentsReader reader;
        // What was read while another thread kept its files: rather than wait for its turn, a
        // thread reads on and keeps these with its next file.
        std::vector<std::pair<QString, ReadFile>> unkept;
        auto keepUnkept = [&](const std::unique_lock<std::mutex>& lock) {
            if (!lock.owns_lock())
                return;
            for (auto& [path, read] : unkept)
                keepFile(path, std::move(read));
            unkept.clear();
        };
        for (std::size_t share = nextShare++; share < shares.size(); share = nextShare++) {
            const Share& files = shares[share];
            // Each folder is opened once, by the path the listing walked.
            const FileDescriptor folderFd(
                ::open(QFile::encodeName(files.folder->prefix).constData(),
                       O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            for (std::size_t i = files.first; i < files.end; ++i) {
                if (cancelled && cancelled->load(std::memory_order_relaxed))
                    return;
                const auto& [path, rawName] = files.folder->files[i];
                std::optional<QByteArrayView> bytes;
                if (folderFd.isOpen())
                    bytes = reader.read(folderFd.get(), rawName.constData());
                unkept.emplace_back(path, readFile(path, bytes.value_or(QByteArrayView())));
                keepUnkept(std::unique_lock(keeping, std::try_to_lock));
            }
        }
        keepUnkept(std::unique_lock(keeping));
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < threads; ++i)
        helpers.emplace_back(readShares);
    readShares();
    for (std::thread& helper : helpers)
        helper.join();
}

void ReferenceIndex::addName(const QString& path)
{
    m_fileSet.insert(path);
    const QString name = nameOf(path);
    if (References::isHugoBundlePage(name))
        m_bundles.insert(path.left(path.lastIndexOf(QLatin1Char('/'))));
    const int number = m_names.add(name.toUtf8());
    if (isScript(name))
        m_names.addScriptStem(name.left(name.lastIndexOf(QLatin1Char('.'))).toUtf8(), number);
    for (QString folder = path.left(path.lastIndexOf(QLatin1Char('/')));
         folder.size() > m_theme.size() && !m_folders.contains(folder);
         folder.truncate(folder.lastIndexOf(QLatin1Char('/')))) {
        m_folders.insert(folder);
        m_names.add(nameOf(folder).toUtf8());
    }
}

bool ReferenceIndex::isItem(const QString& path) const
{
    return m_fileSet.contains(path) || m_folders.contains(path);
}

ReferenceIndex::ReadFile ReferenceIndex::readFile(const QString& path, QByteArrayView bytes) const
{
    ReadFile read;
    Holder& holder = read.holder;
    const QString name = nameOf(path);
    const References::StyleSource styleSource = References::styleSourceOf(name);
    // A reference that leads to an item names that item, not another of the same name: its
    // bytes are no mention.
    std::vector<References::ByteRange> leadingToItems;
    const std::vector<References::WrittenReference> found =
        References::scanFileReferences(bytes, name);
    holder.references.reserve(found.size());
    for (const References::WrittenReference& at : found) {
        const QByteArrayView written = bytes.sliced(at.offset, at.length);
        // An import that leads to no file of the theme may be one a build finds elsewhere (an
        // installed package): the paths written in text say which are missing.
        QString target = styleSource == References::StyleSource::None
                             ? References::resolveReference(written, path, m_theme)
                             : References::resolveImport(written, path, m_theme, styleSource,
                                                         [this](const QString& file) {
                                                             return m_fileSet.contains(file);
                                                         });
        if (target.isEmpty())
            continue;
        if (isItem(target))
            leadingToItems.push_back({at.offset, at.offset + at.length});
        holder.references.push_back({written.toByteArray(), std::move(target), at.line});
    }
    if (References::isReadForNames(name) && !References::looksBinary(bytes)) {
        holder.mentions =
            References::mentionsIn(bytes, m_names, References::readsModules(name), leadingToItems);
        holder.patterns = References::namePatternsIn(bytes);
        if (References::isBuildScript(name)) {
            const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')));
            for (const QString& written : References::folderPathsIn(bytes)) {
                // From the theme's root, as a build runs there, or from the script's folder.
                for (const QString& from : {m_theme, folder}) {
                    const QString named = QDir::cleanPath(written.startsWith(QLatin1Char('/'))
                                                              ? m_theme + written
                                                              : from + QLatin1Char('/') + written);
                    if (named != m_theme && m_folders.contains(named) &&
                        !holder.folders.contains(named))
                        holder.folders.append(named);
                }
            }
        }
    }
    if (References::mayIncludeBySlug(path))
        holder.slugUses = References::slugUsesIn(bytes);
    if (References::isPattern(path))
        read.patternSlug = References::patternSlugOf(bytes);
    read.hugoSettings = References::isHugoSiteSettings(name);
    read.themeKind = References::themeKindMarkedBy(
        name, bytes, m_folders.contains(folderOf(path).toString() + QStringLiteral("/templates")));
    return read;
}

void ReferenceIndex::keepFile(const QString& path, ReadFile read)
{
    const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (read.hugoSettings && m_folders.contains(folder + QStringLiteral("content")))
        m_hugoContent.insert(folder + QStringLiteral("content"));
    const std::optional<References::ThemeKind> served =
        read.hugoSettings ? References::ThemeKind::Hugo : read.themeKind;
    if (served) {
        for (const QString& root : References::foldersServedAtRoot(*served))
            m_bases.servedRoots.insert(folder + root);
    }
    if (read.themeKind) {
        const QString program = References::programName(*read.themeKind);
        for (const QString& loaded : References::filesLoadedByName(*read.themeKind))
            m_loadedByName.insert(folder + loaded, program);
        for (const References::LoadedFolder& loaded :
             References::foldersLoadedByName(*read.themeKind))
            m_loadedFolders.insert(folder + loaded.folder, {loaded.suffix, program});
        if (*read.themeKind == References::ThemeKind::WordPress)
            m_wordPressRoots.insert(folder.chopped(1));
    }
    if (References::isPattern(path)) {
        // A save may give the pattern another slug.
        m_patternsBySlug.removeIf([&](const auto& entry) { return entry.value() == path; });
        if (!read.patternSlug.isEmpty())
            m_patternsBySlug.insert(read.patternSlug, path);
    }
    if (read.holder.slugUses.empty())
        m_slugHolders.remove(path);
    else
        m_slugHolders.insert(path);
    setHolder(path, std::move(read.holder));
}

void ReferenceIndex::addHolder(const QString& path, QByteArrayView bytes)
{
    keepFile(path, readFile(path, bytes));
}

void ReferenceIndex::updateFile(const QString& path)
{
    if (!ItemPath::isInside(path, m_theme))
        return;
    if (!m_fileSet.contains(path) && QFileInfo(path).isFile())
        addName(path);
    const QString name = nameOf(path);
    if (!isRead(name))
        return;
    const FileDescriptor folder(::open(QFile::encodeName(QFileInfo(path).path()).constData(),
                                       O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ThemeWalk::ContentsReader reader;
    std::optional<QByteArrayView> bytes;
    if (folder.isOpen())
        bytes = reader.read(folder.get(), QFile::encodeName(name).constData());
    const bool includedBySlug = m_slugHolders.contains(path) || References::isPattern(path);
    addHolder(path, bytes.value_or(QByteArrayView()));
    if (includedBySlug || m_slugHolders.contains(path))
        resolveSlugs();
}

void ReferenceIndex::resolveSlugs()
{
    m_slugUsers.clear();
    for (const QString& path : std::as_const(m_slugHolders)) {
        const auto holder = m_holders.find(path);
        QString root = folderOf(path).toString();
        while (root.size() > m_theme.size() && !m_wordPressRoots.contains(root))
            root.truncate(root.lastIndexOf(QLatin1Char('/')));
        if (holder == m_holders.end() || !m_wordPressRoots.contains(root))
            continue;
        for (const References::SlugUse& use : holder->second.slugUses) {
            const QString target = use.kind == References::SlugUse::Part
                                       ? root + QStringLiteral("/parts/") +
                                             QString::fromUtf8(use.slug) + QStringLiteral(".html")
                                       : m_patternsBySlug.value(use.slug);
            if (target == path || !m_fileSet.contains(target))
                continue;
            QList<Use>& users = m_slugUsers[target];
            if (users.isEmpty() || users.last().holder != path)
                users.append({path, 0, use.line});
            ++users.last().count;
        }
    }
}

void ReferenceIndex::setHolder(const QString& path, Holder holder)
{
    // A target that the file no longer refers to goes once the new references are in: a save
    // mostly keeps a file's targets, and their folders need not be found twice.
    QStringList emptied;
    const auto old = m_holders.find(path);
    if (old != m_holders.end()) {
        for (const Reference& reference : old->second.references) {
            const auto target = m_byTarget.find(reference.target);
            if (target == m_byTarget.end() || target->empty())
                continue;
            std::erase_if(*target, [&](const Site& site) { return site.holder == &old->first; });
            if (target->empty())
                emptied.append(target.key());
        }
    }
    if (holder.references.empty() && holder.mentions.empty() && holder.folders.isEmpty() &&
        holder.slugUses.empty() && holder.patterns.empty()) {
        if (old != m_holders.end())
            m_holders.erase(old);
    } else {
        const auto kept = m_holders.insert_or_assign(path, std::move(holder)).first;
        const QString* holderPath = &kept->first;
        for (const Reference& reference : kept->second.references) {
            auto target = m_byTarget.find(reference.target);
            if (target == m_byTarget.end()) {
                target = m_byTarget.insert(reference.target, {});
                addToFolder(reference.target);
            }
            if (target->empty() || target->back().holder != holderPath)
                target->push_back({holderPath, reference.line, 0});
            ++target->back().count;
        }
    }
    for (const QString& path : std::as_const(emptied)) {
        const auto target = m_byTarget.find(path);
        if (target == m_byTarget.end() || !target->empty())
            continue;
        m_byTarget.erase(target);
        const auto folder = m_targetsByFolder.find(folderOf(path));
        if (folder != m_targetsByFolder.end()) {
            folder->second.targets.removeOne(path);
            if (folder->second.targets.empty())
                m_targetsByFolder.erase(folder);
        }
    }
}

void ReferenceIndex::addToFolder(const QString& target)
{
    const QStringView folder = folderOf(target);
    auto entry = m_targetsByFolder.find(folder);
    if (entry == m_targetsByFolder.end()) {
        // The key is a view of the entry's own copy of the path, which stays where it is.
        auto node = m_targetsByFolder.extract(
            m_targetsByFolder.try_emplace(folder, TargetFolder{folder.toString(), {}}).first);
        node.key() = node.mapped().path;
        entry = m_targetsByFolder.insert(std::move(node)).position;
    }
    entry->second.targets.push_back(target);
}

QList<ReferenceIndex::Use> ReferenceIndex::usersOf(const QString& item) const
{
    QHash<const QString*, Use> byHolder;
    auto take = [&](const std::vector<Site>& sites) {
        for (const Site& site : sites) {
            Use& use = byHolder[site.holder];
            if (use.count == 0 || site.firstLine < use.firstLine)
                use.firstLine = site.firstLine;
            use.count += site.count;
        }
    };
    if (m_fileSet.contains(item)) {
        if (const auto sites = m_byTarget.constFind(item); sites != m_byTarget.cend())
            take(*sites);
    } else {
        // A folder, or an item that is gone: the targets in the folders inside it, and those
        // of the folders it is inside that lead into it.
        for (const auto& [path, folder] : m_targetsByFolder) {
            const bool inside = ItemPath::isAtOrInside(folder.path, item);
            if (!inside && !ItemPath::isAtOrInside(item, folder.path))
                continue;
            for (const QString& target : folder.targets) {
                if (inside || ItemPath::isAtOrInside(target, item))
                    take(*m_byTarget.constFind(target));
            }
        }
    }
    QList<Use> uses;
    uses.reserve(byHolder.size());
    for (auto use = byHolder.cbegin(); use != byHolder.cend(); ++use)
        uses.append({*use.key(), use->count, use->firstLine});
    std::sort(uses.begin(), uses.end(), [](const Use& a, const Use& b) {
        return a.count != b.count ? a.count > b.count : a.holder < b.holder;
    });
    return uses;
}

int ReferenceIndex::unreferencedMentions(const QString& holderPath, const Holder& holder,
                                         const QString& item, int nameNumber, int* firstLine) const
{
    // A name written with folders names the item only when they lead to it.
    int count = 0;
    for (const References::NameMention& mention : mentionsOf(holder.mentions, nameNumber)) {
        if (!mention.folders.isEmpty() &&
            !References::foldersLeadTo(mention.folders, holderPath, folderOf(item), m_bases))
            continue;
        if (firstLine && (count == 0 || mention.firstLine < *firstLine))
            *firstLine = mention.firstLine;
        count += mention.count;
    }
    if (count == 0)
        return 0;
    // References to items were never counted; one into the item that is gone still names it.
    return std::max(count - referencedMentions(holder, item, m_names.name(nameNumber), false), 0);
}

int ReferenceIndex::referencedMentions(const Holder& holder, const QString& item,
                                       QByteArrayView name, bool toItems) const
{
    int count = 0;
    for (const Reference& reference : holder.references) {
        const bool toItem = isItem(reference.target);
        if ((toItems && toItem) || (!toItem && ItemPath::isAtOrInside(reference.target, item)))
            count += References::mentionCount(reference.written, name);
    }
    return count;
}

bool ReferenceIndex::namesAreIndexed(const QString& item)
{
    return nameOf(item).contains(QLatin1Char('.'));
}

QList<ReferenceIndex::Use> ReferenceIndex::namers(const QString& item,
                                                  bool withEnclosingFolders) const
{
    if (!namesAreIndexed(item))
        return namerLookup(item, withEnclosingFolders).run();
    QList<Use> uses;
    const int number = m_names.find(nameOf(item).toUtf8().toStdString());
    for (const auto& [path, holder] : m_holders) {
        if (path == item || number < 0)
            continue;
        int firstLine = 0;
        if (const int count = unreferencedMentions(path, holder, item, number, &firstLine);
            count > 0)
            uses.append({path, count, firstLine});
        else if (const References::NamePattern* pattern = patternFitting(path, holder, item))
            uses.append({path, 1, pattern->line});
    }
    return withFolderNamers(std::move(uses), folderNamers(item, withEnclosingFolders));
}

const References::NamePattern* ReferenceIndex::patternFitting(const QString& holderPath,
                                                              const Holder& holder,
                                                              const QString& item) const
{
    const QByteArray name = nameOf(item).toUtf8();
    for (const References::NamePattern& pattern : holder.patterns) {
        if (pattern.fits(name) &&
            References::foldersLeadTo(pattern.folders, holderPath, folderOf(item), m_bases))
            return &pattern;
    }
    return nullptr;
}

ReferenceIndex::NamerLookup ReferenceIndex::namerLookup(const QString& item,
                                                        bool withEnclosingFolders) const
{
    NamerLookup lookup;
    lookup.m_name = nameOf(item).toUtf8();
    for (const QString& path : m_fileSet) {
        if (path == item || !References::isReadForNames(nameOf(path)))
            continue;
        const auto holder = m_holders.find(path);
        lookup.m_files.push_back(
            {path, holder == m_holders.end()
                       ? 0
                       : referencedMentions(holder->second, item, lookup.m_name, true)});
    }
    lookup.m_folderNamers = folderNamers(item, withEnclosingFolders);
    return lookup;
}

QList<ReferenceIndex::Use>
ReferenceIndex::NamerLookup::run(const std::atomic<bool>* cancelled) const
{
    QList<Use> uses;
    ThemeWalk::ContentsReader reader;
    for (const ToRead& file : m_files) {
        if (cancelled && cancelled->load(std::memory_order_relaxed))
            return {};
        // The reader that the index is built with: regular files within its limit only.
        const std::optional<QByteArrayView> bytes =
            reader.read(AT_FDCWD, QFile::encodeName(file.path).constData());
        if (!bytes || References::looksBinary(*bytes))
            continue;
        if (const int count = References::mentionCount(*bytes, m_name) - file.accounted; count > 0)
            uses.append({file.path, count, 0});
    }
    return withFolderNamers(std::move(uses), m_folderNamers);
}

QList<ReferenceIndex::Use> ReferenceIndex::folderNamers(const QString& item,
                                                        bool withEnclosingFolders) const
{
    QList<Use> uses;
    for (const auto& [path, holder] : m_holders) {
        int folders = 0;
        for (const QString& folder : holder.folders) {
            if (ItemPath::isAtOrInside(folder, item) ||
                (withEnclosingFolders && ItemPath::isAtOrInside(item, folder)))
                ++folders;
        }
        if (folders > 0)
            uses.append({path, folders, 0});
    }
    return uses;
}

QList<ReferenceIndex::Use> ReferenceIndex::withFolderNamers(QList<Use> uses,
                                                            const QList<Use>& folderNamers)
{
    for (const Use& folderNamer : folderNamers) {
        // A file that spells the folder's name already counts its mentions.
        if (std::none_of(uses.cbegin(), uses.cend(),
                         [&](const Use& use) { return use.holder == folderNamer.holder; }))
            uses.append(folderNamer);
    }
    std::sort(uses.begin(), uses.end(), [](const Use& a, const Use& b) {
        return a.count != b.count ? a.count > b.count : a.holder < b.holder;
    });
    return uses;
}

QList<ReferenceIndex::Use> ReferenceIndex::namersOf(const QString& item) const
{
    return namers(item, false);
}

QList<ReferenceIndex::Use> ReferenceIndex::namersOfFile(const QString& file) const
{
    return namers(file, true);
}

bool ReferenceIndex::isHugoBundleResource(const QString& file) const
{
    if (m_hugoContent.isEmpty() || References::isHugoBundlePage(nameOf(file)))
        return false;
    bool inBundle = false;
    for (QString folder = file.left(file.lastIndexOf(QLatin1Char('/')));
         folder.size() > m_theme.size(); folder.truncate(folder.lastIndexOf(QLatin1Char('/')))) {
        inBundle = inBundle || m_bundles.contains(folder);
        if (m_hugoContent.contains(folder))
            return inBundle;
    }
    return false;
}

QList<ReferenceIndex::Use> ReferenceIndex::slugUsersOf(const QString& item) const
{
    QList<Use> uses = m_slugUsers.value(item);
    std::sort(uses.begin(), uses.end(), [](const Use& a, const Use& b) {
        return a.count != b.count ? a.count > b.count : a.holder < b.holder;
    });
    return uses;
}

QString ReferenceIndex::loaderOf(const QString& file) const
{
    if (isHugoBundleResource(file))
        return QStringLiteral("Hugo");
    if (const auto loader = m_loadedByName.constFind(file); loader != m_loadedByName.cend())
        return *loader;
    const QStringView suffix = FileKinds::suffixOf(file);
    for (QString folder = file.left(file.lastIndexOf(QLatin1Char('/')));
         folder.size() > m_theme.size(); folder.truncate(folder.lastIndexOf(QLatin1Char('/')))) {
        const auto loaded = m_loadedFolders.constFind(folder);
        if (loaded != m_loadedFolders.cend() && loaded->first == suffix)
            return loaded->second;
    }
    return QString();
}

const std::vector<ReferenceIndex::Reference>&
ReferenceIndex::referencesOf(const QString& holder) const
{
    static const std::vector<Reference> none;
    const auto found = m_holders.find(holder);
    return found == m_holders.end() ? none : found->second.references;
}

bool ReferenceIndex::pageUses(const QString& page, const QString& file) const
{
    QSet<QString> seen{page};
    QList<QString> holders{page};
    while (!holders.isEmpty()) {
        const QString holder = holders.takeLast();
        for (const Reference& reference : referencesOf(holder)) {
            if (reference.target == file)
                return true;
            if (References::languageOf(reference.target) == References::Language::Css &&
                !seen.contains(reference.target)) {
                seen.insert(reference.target);
                holders.append(reference.target);
            }
        }
    }
    return false;
}

QList<ReferenceIndex::Broken> ReferenceIndex::brokenReferences() const
{
    QHash<QString, bool> exists;
    QList<Broken> broken;
    for (const auto& [holder, record] : m_holders) {
        for (const Reference& reference : record.references) {
            if (m_fileSet.contains(reference.target))
                continue;
            auto known = exists.find(reference.target);
            if (known == exists.end())
                known = exists.insert(reference.target, QFileInfo::exists(reference.target));
            if (!*known)
                broken.append({holder, reference.line, reference.written});
        }
    }
    std::stable_sort(broken.begin(), broken.end(),
                     [](const Broken& a, const Broken& b) { return a.holder < b.holder; });
    return broken;
}

QStringList ReferenceIndex::unusedFiles() const
{
    QSet<QString> used;
    QSet<QString> namedFolders; // by build scripts, which take all they hold
    QHash<int, QList<const std::pair<const QString, Holder>*>> mentioning; // by name number
    QList<const std::pair<const QString, Holder>*> makingNames;            // from patterns
    for (const auto& entry : m_holders) {
        if (!entry.second.patterns.empty())
            makingNames.append(&entry);
        for (const Reference& reference : entry.second.references)
            used.insert(reference.target);
        for (const QString& folder : entry.second.folders)
            namedFolders.insert(folder);
        for (const References::NameMention& mention : entry.second.mentions) {
            auto& holders = mentioning[mention.name];
            if (holders.isEmpty() || holders.last() != &entry)
                holders.append(&entry);
        }
    }
    auto inNamedFolder = [&](const QString& file) {
        for (QString folder = file.left(file.lastIndexOf(QLatin1Char('/')));
             folder.size() > m_theme.size();
             folder.truncate(folder.lastIndexOf(QLatin1Char('/')))) {
            if (namedFolders.contains(folder))
                return true;
        }
        return false;
    };
    auto isNamed = [&](const QString& file) {
        const int number = m_names.find(nameOf(file).toUtf8().toStdString());
        const auto holders = mentioning.value(number);
        return std::any_of(holders.begin(), holders.end(),
                           [&](const auto* entry) {
                               return entry->first != file &&
                                      unreferencedMentions(entry->first, entry->second, file,
                                                           number) > 0;
                           }) ||
               std::any_of(makingNames.begin(), makingNames.end(), [&](const auto* entry) {
                   return patternFitting(entry->first, entry->second, file) != nullptr;
               });
    };
    QStringList unused;
    for (const QString& file : m_fileSet) {
        if (used.contains(file) || !isLoadedKind(nameOf(file)) || !loaderOf(file).isEmpty() ||
            inNamedFolder(file) || isNamed(file))
            continue;
        unused.append(file);
    }
    std::sort(unused.begin(), unused.end());
    return unused;
}
