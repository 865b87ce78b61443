#include "TemporaryJournal.h"

#include "CopyWalk.h"
#include "DescriptorWrites.h"
#include "FileDescriptor.h"
#include "GuardedRename.h"
#include "ProcessIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace TemporaryJournal
{
namespace
{
constexpr char kFormat[] = "vellumary temporary item 1";
// Whatever an entry says, only an item named as the program names its temporary items goes.
constexpr char kTemporaryPrefix[] = ".vellumary-";
constexpr qint64 kLargestEntry = 64 * 1024;

// Keeps errno as the caller's last call left it, so that the journal never hides its reason.
class KeptErrno
{
public:
    KeptErrno() : m_errno(errno) {}
    ~KeptErrno() { errno = m_errno; }
    KeptErrno(const KeptErrno&) = delete;
    KeptErrno& operator=(const KeptErrno&) = delete;

private:
    int m_errno;
};

struct Record {
    ProcessIdentity owner;
    quint64 device = 0;
    quint64 inode = 0;
    QByteArray path;
    QByteArray destination; // empty until the item is whole
};

// Where the base-directory rules put the user's state (Qt 6.4 has no location for it yet);
// tests get a folder of their own, as Qt's test mode gives them for the other locations.
QString stateFolder()
{
    if (QStandardPaths::isTestModeEnabled())
        return QDir::homePath() + QStringLiteral("/.qttest/state");
    const QString configured = qEnvironmentVariable("XDG_STATE_HOME");
    if (QDir::isAbsolutePath(configured))
        return configured;
    return QDir::homePath() + QStringLiteral("/.local/state");
}

QByteArray absolute(const QByteArray& path)
{
    if (path.startsWith('/'))
        return path;
    return QFile::encodeName(QDir::currentPath()) + '/' + path;
}

// Both absolute, the destination in the item's own folder: the only renames a leftover may get.
bool isBeside(const QByteArray& path, const QByteArray& destination)
{
    const qsizetype slash = path.lastIndexOf('/');
    return destination != path && destination.lastIndexOf('/') == slash &&
           destination.startsWith(path.left(slash + 1)) && slash + 1 < destination.size();
}

QByteArray encoded(const Record& record)
{
    QByteArray text = QByteArray(kFormat) + '\n';
    const auto add = [&text](const char* key, const QByteArray& value) {
        text += key;
        text += ' ';
        text += value.toPercentEncoding();
        text += '\n';
    };
    add("machine", record.owner.machine);
    add("boot", record.owner.boot);
    add("pid", QByteArray::number(record.owner.pid));
    add("start", QByteArray::number(record.owner.startTicks));
    add("device", QByteArray::number(record.device));
    add("inode", QByteArray::number(record.inode));
    add("path", record.path);
    if (!record.destination.isEmpty())
        add("destination", record.destination);
    return text;
}

std::optional<Record> decoded(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.takeFirst() != kFormat)
        return std::nullopt;
    QHash<QByteArray, QByteArray> values;
    for (const QByteArray& line : std::as_const(lines)) {
        const qsizetype blank = line.indexOf(' ');
        if (blank > 0)
            values.insert(line.left(blank), QByteArray::fromPercentEncoding(line.mid(blank + 1)));
    }
    bool pidValid = false;
    bool startValid = false;
    bool deviceValid = false;
    bool inodeValid = false;
    Record record;
    record.owner.machine = values.value("machine");
    record.owner.boot = values.value("boot");
    record.owner.pid = values.value("pid").toLongLong(&pidValid);
    record.owner.startTicks = values.value("start").toULongLong(&startValid);
    record.device = values.value("device").toULongLong(&deviceValid);
    record.inode = values.value("inode").toULongLong(&inodeValid);
    record.path = values.value("path");
    record.destination = values.value("destination");
    if (!pidValid || !startValid || !deviceValid || !inodeValid || !record.path.startsWith('/'))
        return std::nullopt;
    if (!record.destination.isEmpty() && !isBeside(record.path, record.destination))
        return std::nullopt;
    return record;
}

std::optional<Record> readEntry(const QByteArray& entryPath)
{
    const FileDescriptor file(::open(entryPath.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file.isOpen())
        return std::nullopt;
    QByteArray text(kLargestEntry, Qt::Uninitialized);
    qint64 size = 0;
    for (ssize_t got = 0; size < kLargestEntry; size += got) {
        got = ::read(file.get(), text.data() + size, size_t(kLargestEntry - size));
        if (got < 0 && errno == EINTR)
            got = 0;
        else if (got < 0)
            return std::nullopt;
        else if (got == 0)
            break;
    }
    text.truncate(size);
    return decoded(text);
}

// A new entry file, made with O_EXCL under a name of its own in the journal folder; the
// descriptor, or -1.
int createEntryFile(QByteArray* entryPath)
{
    const QString journal = folder();
    const QByteArray pattern = QFile::encodeName(journal) + '/' +
                               QByteArray::number(ProcessIdentity::current().pid) + "-XXXXXX";
    *entryPath = pattern;
    const int descriptor = ::mkostemp(entryPath->data(), O_CLOEXEC);
    if (descriptor >= 0 || errno != ENOENT || !QDir().mkpath(journal))
        return descriptor;
    *entryPath = pattern;
    return ::mkostemp(entryPath->data(), O_CLOEXEC);
}

// The entry file of the record, on disk; its path, or empty when it could not be written.
QByteArray writeEntry(const Record& record)
{
    QByteArray entryPath;
    FileDescriptor file(createEntryFile(&entryPath));
    if (!file.isOpen())
        return {};
    const QByteArray text = encoded(record);
    // On disk before the item holds anything, so that even a power cut leaves it recorded.
    if (!writeAll(file.get(), text.constData(), text.size()) || ::fsync(file.get()) != 0 ||
        !file.close()) {
        ::unlink(entryPath.constData());
        return {};
    }
    return entryPath;
}

// The same item in every entry that names it.
QByteArray itemKey(const Record& record)
{
    return QByteArray::number(record.device) + ':' + QByteArray::number(record.inode) + ':' +
           record.path;
}

enum class Removal { Done, Failed };

// Removes the item the record names, if it is still that very item; a whole item takes its
// destination instead where nothing holds that name.
Removal removeItem(const Record& record)
{
    struct stat status {
    };
    if (::lstat(record.path.constData(), &status) != 0)
        return Removal::Done; // gone already
    if (quint64(status.st_dev) != record.device || quint64(status.st_ino) != record.inode)
        return Removal::Done; // another item took the name: not the program's to remove
    const QString path = QFile::decodeName(record.path);
    if (!QFileInfo(path).fileName().startsWith(QLatin1String(kTemporaryPrefix)))
        return Removal::Done;
    if (!record.destination.isEmpty()) {
        // The run ended before the item took the name, and the name holds nothing now (a run
        // that moved the old item away first left it so): the item is all there is of it.
        if (renameWithoutReplacing(path, QFile::decodeName(record.destination))) {
            syncFolder(QFileInfo(path).absolutePath());
            return Removal::Done;
        }
        if (errno != EEXIST)
            return Removal::Failed; // left whole, for the next start to try again
        // What holds the name stays; the item was never put in its place.
    }
    const bool removed = S_ISDIR(status.st_mode)
                             ? CopyWalk::removeTree(path)
                             : ::unlink(record.path.constData()) == 0 || errno == ENOENT;
    return removed ? Removal::Done : Removal::Failed;
}
} // namespace

QString folder()
{
    return stateFolder() + QStringLiteral("/vellumary/Temporary Items");
}

Entry::Entry(const QByteArray& path)
{
    const KeptErrno kept;
    if (path.isEmpty())
        return;
    Record record;
    record.owner = ProcessIdentity::current();
    record.path = absolute(path);
    struct stat status {
    };
    if (::lstat(record.path.constData(), &status) != 0)
        return;
    record.device = quint64(status.st_dev);
    record.inode = quint64(status.st_ino);
    m_entryPath = writeEntry(record);
}

Entry::Entry(Entry&& other) noexcept : m_entryPath(std::exchange(other.m_entryPath, {})) {}

Entry& Entry::operator=(Entry&& other) noexcept
{
    if (this != &other) {
        drop();
        m_entryPath = std::exchange(other.m_entryPath, {});
    }
    return *this;
}

void Entry::recordWhole(const QByteArray& destination)
{
    if (m_entryPath.isEmpty())
        return;
    const KeptErrno kept;
    std::optional<Record> record = readEntry(m_entryPath);
    if (!record || !isBeside(record->path, absolute(destination)))
        return;
    record->destination = absolute(destination);
    const QByteArray entryPath = writeEntry(*record);
    if (entryPath.isEmpty())
        return;
    // Until this, both entries are there, and removeLeftovers() goes by the whole one.
    ::unlink(m_entryPath.constData());
    m_entryPath = entryPath;
}

void Entry::drop()
{
    if (m_entryPath.isEmpty())
        return;
    const KeptErrno kept;
    ::unlink(m_entryPath.constData());
    m_entryPath.clear();
}

void removeLeftovers()
{
    const QDir journal(folder());
    struct Found {
        QByteArray entryPath;
        std::optional<Record> record;
    };
    QList<Found> entries;
    // Hidden names are never entries.
    for (const QString& name : journal.entryList(QDir::Files)) {
        const QByteArray entryPath = QFile::encodeName(journal.filePath(name));
        entries.append({entryPath, readEntry(entryPath)});
    }
    // An item recorded whole may still have its first entry too, which would remove it: the
    // whole one alone settles it.
    QSet<QByteArray> wholeItems;
    for (const Found& found : std::as_const(entries)) {
        if (found.record && !found.record->destination.isEmpty())
            wholeItems.insert(itemKey(*found.record));
    }
    for (const Found& found : std::as_const(entries)) {
        if (!found.record) {
            ::unlink(found.entryPath.constData());
            continue;
        }
        if (!found.record->owner.hasEnded())
            continue; // still at work
        const bool settledByItsWholeEntry =
            found.record->destination.isEmpty() && wholeItems.contains(itemKey(*found.record));
        if (!settledByItsWholeEntry && removeItem(*found.record) == Removal::Failed)
            continue; // the next start tries again
        ::unlink(found.entryPath.constData());
    }
}

} // namespace TemporaryJournal
