// The index of a file's earlier versions is read before every save and whenever the user looks
// at the versions; a damaged index (a full disk, a crash, an edit by hand) is only a damaged
// record: the version files it lists are the user's and must all stay and stay listed.

#include "FileHistoryIndex.h"
#include "FuzzCheck.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace
{
// The versions the folder holds: names an index may list, and names it may not.
const char* const kVersions[] = {"20240101-120000-000", "20240101-120000-000-2",
                                 "20231231-235959-999", "notes"};

QByteArray contentsOf(const char* name)
{
    return QByteArray("the version called ") + name;
}

// A history folder of its own, removed when the run ends.
struct Setup {
    QTemporaryDir root;
    QString folder = root.filePath(QStringLiteral("history"));

    Setup()
    {
        FUZZ_CHECK(root.isValid() && QDir().mkpath(folder));
        for (const char* name : kVersions) {
            QFile file(folder + QLatin1Char('/') + QLatin1String(name));
            FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(contentsOf(name)) > 0);
        }
        // Never versions: a hidden file and a folder.
        QFile hidden(folder + QStringLiteral("/.hidden"));
        FUZZ_CHECK(hidden.open(QIODevice::WriteOnly));
        FUZZ_CHECK(QDir().mkpath(folder + QStringLiteral("/sub")));
    }
};

const Setup& setup()
{
    static const Setup made;
    return made;
}

bool sameVersions(const HistoryIndex& a, const HistoryIndex& b)
{
    if (a.path != b.path || a.versions.size() != b.versions.size())
        return false;
    for (qsizetype i = 0; i < a.versions.size(); ++i) {
        const KeptVersion& x = a.versions.at(i);
        const KeptVersion& y = b.versions.at(i);
        if (x.version.id != y.version.id || x.version.size != y.version.size ||
            x.version.saved != y.version.saved || x.kept != y.kept)
            return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString folder = setup().folder;
    const QString indexPath = folder + QStringLiteral("/index.json");
    QFile::remove(indexPath);
    {
        QFile index(indexPath);
        FUZZ_CHECK(index.open(QIODevice::WriteOnly));
        FUZZ_CHECK(index.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }

    const std::optional<HistoryIndex> read = readHistoryIndex(folder);
    // Every version file is still there, unchanged, and listed once with its own size, oldest
    // first.
    FUZZ_CHECK(read.has_value());
    QSet<QString> listed;
    for (qsizetype i = 0; i < read->versions.size(); ++i) {
        const KeptVersion& kept = read->versions.at(i);
        FUZZ_CHECK(!listed.contains(kept.version.id));
        listed.insert(kept.version.id);
        FUZZ_CHECK(kept.version.saved.isValid() && kept.kept.isValid());
        if (i > 0)
            FUZZ_CHECK(read->versions.at(i - 1).kept <= kept.kept);
    }
    FUZZ_CHECK(listed.size() == qsizetype(std::size(kVersions)));
    for (const char* name : kVersions) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        FUZZ_CHECK(file.open(QIODevice::ReadOnly) && file.readAll() == contentsOf(name));
        FUZZ_CHECK(listed.contains(QLatin1String(name)));
    }
    for (const KeptVersion& kept : read->versions)
        FUZZ_CHECK(kept.version.size == contentsOf(kept.version.id.toLatin1().constData()).size());

    // What was repaired (and written back when the index knows its file) reads the same again.
    const std::optional<HistoryIndex> again = readHistoryIndex(folder);
    FUZZ_CHECK(again.has_value() && sameVersions(*read, *again));
    FUZZ_CHECK(again->bytes() == read->bytes());
    return 0;
}
