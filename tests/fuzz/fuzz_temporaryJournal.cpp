// At every start the journal of temporary items is read and what ended runs left behind is
// removed. An entry is a file in the user's state folder that anything may have damaged, and
// whatever it says, only the very temporary item it names may go (or take the name it was
// meant for, where nothing holds that name): never a file of the user's.
//
// Each input is one or more entries, split at lines of "=====". Words in @ stand for what an
// entry cannot know beforehand: the folder the items are in, their device and inode numbers,
// this machine and boot, and a process that has ended or still runs. Every path an entry
// gives is kept inside the input's own folder, so that no input can name a file of the
// machine's.

#include "FuzzCheck.h"
#include "ProcessIdentity.h"
#include "TemporaryJournal.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <sys/stat.h>

namespace
{
const QByteArray kItemBytes = "a new file on its way in";
const QByteArray kUsersBytes = "the user's own";

// A home folder of its own, for the journal, removed when the run ends.
struct Setup {
    QTemporaryDir home;
    QString folder = home.filePath(QStringLiteral("theme")); // the items' folder
    QString journal;

    Setup()
    {
        FUZZ_CHECK(home.isValid());
        // The journal lives in the state folder of the home folder, which is this run's own.
        qputenv("HOME", QFile::encodeName(home.path()));
        QStandardPaths::setTestModeEnabled(true);
        journal = TemporaryJournal::folder();
        FUZZ_CHECK(journal.startsWith(home.path() + QLatin1Char('/')));
    }
};

const Setup& setup()
{
    static const Setup made;
    return made;
}

struct Item {
    quint64 device = 0;
    quint64 inode = 0;
    bool folder = false;
};

Item statOf(const QString& path)
{
    struct stat status {
    };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {quint64(status.st_dev), quint64(status.st_ino), S_ISDIR(status.st_mode)};
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The folder's items by name, for what a removal may have changed.
QHash<QString, Item> itemsIn(const QString& folder)
{
    QHash<QString, Item> items;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        items.insert(name, statOf(dir.filePath(name)));
    return items;
}

// The temporary items and the user's files beside them, made anew for each input.
QHash<QString, Item> makeItems(const QString& folder)
{
    QDir(folder).removeRecursively();
    FUZZ_CHECK(QDir().mkpath(folder + QStringLiteral("/.vellumary-copy")));
    writeFile(folder + QStringLiteral("/.vellumary-save"), kItemBytes);
    writeFile(folder + QStringLiteral("/.vellumary-copy/page.html"), kItemBytes);
    writeFile(folder + QStringLiteral("/page.html"), kUsersBytes);
    writeFile(folder + QStringLiteral("/taken.html"), kUsersBytes);
    return itemsIn(folder);
}

// Only paths inside the folder, without a way up, are left in the entries; lines are read as
// the journal reads them.
QByteArray confined(const QByteArray& entry, const QByteArray& folder)
{
    QList<QByteArray> lines = entry.split('\n');
    QList<QByteArray> kept;
    for (const QByteArray& line : std::as_const(lines)) {
        const qsizetype blank = line.indexOf(' ');
        const QByteArray key = blank > 0 ? line.left(blank) : QByteArray();
        if (key == "path" || key == "destination") {
            const QByteArray path = QByteArray::fromPercentEncoding(line.mid(blank + 1));
            if (!path.startsWith(folder + '/') || path.contains("/../") || path.endsWith("/.."))
                continue;
        }
        kept.append(line);
    }
    return kept.join('\n');
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Setup& sandbox = setup();
    const QHash<QString, Item> before = makeItems(sandbox.folder);
    const QByteArray folder = QFile::encodeName(sandbox.folder);
    const ProcessIdentity self = ProcessIdentity::current();
    const Item save = before.value(QStringLiteral(".vellumary-save"));
    const Item copy = before.value(QStringLiteral(".vellumary-copy"));
    const QList<std::pair<QByteArray, QByteArray>> words{
        {"@FOLDER@", folder.toPercentEncoding()},
        {"@DEVICE@", QByteArray::number(save.device)},
        {"@SAVE@", QByteArray::number(save.inode)},
        {"@COPY@", QByteArray::number(copy.inode)},
        {"@PAGE@", QByteArray::number(before.value(QStringLiteral("page.html")).inode)},
        {"@MACHINE@", self.machine.toPercentEncoding()},
        {"@BOOT@", self.boot.toPercentEncoding()},
        {"@PID@", QByteArray::number(self.pid)},
        {"@RUNNING@", QByteArray::number(self.startTicks)},
        {"@ENDED@", QByteArray::number(self.startTicks + 1)},
    };
    QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const auto& [word, value] : words)
        input.replace(word, value);

    QDir(sandbox.journal).removeRecursively();
    FUZZ_CHECK(QDir().mkpath(sandbox.journal));
    const QByteArray separator = "\n=====\n";
    int number = 0;
    for (qsizetype from = 0; from <= input.size();) {
        qsizetype end = input.indexOf(separator, from);
        if (end < 0)
            end = input.size();
        writeFile(sandbox.journal + QStringLiteral("/%1-entry").arg(++number),
                  confined(input.mid(from, end - from), folder));
        from = end + separator.size();
    }

    TemporaryJournal::removeLeftovers();

    // The user's files are as they were; a temporary item is there, gone, or under a name
    // that held nothing before, as the very same item.
    const QHash<QString, Item> after = itemsIn(sandbox.folder);
    for (const char* name : {"page.html", "taken.html"}) {
        const QString path = sandbox.folder + QLatin1Char('/') + QLatin1String(name);
        FUZZ_CHECK(after.value(QLatin1String(name)).inode ==
                   before.value(QLatin1String(name)).inode);
        FUZZ_CHECK(readFile(path) == kUsersBytes);
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const auto earlier = before.constFind(it.key());
        if (earlier != before.cend()) {
            FUZZ_CHECK(earlier->inode == it->inode);
            continue;
        }
        FUZZ_CHECK(it->inode == save.inode || it->inode == copy.inode);
        const bool wasSave = it->inode == save.inode;
        FUZZ_CHECK(!after.contains(QLatin1String(wasSave ? ".vellumary-save" : ".vellumary-copy")));
        const QString path = sandbox.folder + QLatin1Char('/') + it.key();
        FUZZ_CHECK(readFile(wasSave ? path : path + QStringLiteral("/page.html")) == kItemBytes);
    }
    return 0;
}
