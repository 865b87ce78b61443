#include "FileHistory.h"

#include "DiskFullAfter.h"
#include "TestTheme.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class FileHistoryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void keep_listsNewestFirstAndReadsEachVersion();
    void keep_refusesWhatItCannotKeep_data();
    void keep_refusesWhatItCannotKeep();
    void keep_sameBytesTwice_keepsOneVersion();
    void keep_dropsTheOldestBeyondTwentyVersions();
    void keep_makesRoomFromFilesBeyondTheirShare_data();
    void keep_makesRoomFromFilesBeyondTheirShare();
    void keep_fullDisk_keepsTheIndexAndItsVersions();
    void versions_surviveANewInstance();
    void versions_rebuiltFromTheVersionFiles_data();
    void versions_rebuiltFromTheVersionFiles();
    void followRename_versionsGoWithTheItem_data();
    void followRename_versionsGoWithTheItem();
    void damagedIndex_isCheckedAgainstTheVersionFiles_data();
    void damagedIndex_isCheckedAgainstTheVersionFiles();
    void unreadableIndex_historyFollowsARenameOfItsFolder();
    void pipeInTheIndexPlace_saveKeepsItsVersion();
    void defaultHistory_livesInTheDataFolder();
};

namespace
{

// Each call is one second later, so that the order in which versions were kept is clear.
std::function<QDateTime()> steppingClock()
{
    auto now = std::make_shared<QDateTime>(QDate(2026, 12, 12), QTime(23, 41, 5), Qt::UTC);
    return [now] {
        *now = now->addSecs(1);
        return *now;
    };
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Writes each text in turn and keeps the file's bytes after each.
void keepEach(FileHistory& history, const QString& path, const QList<QByteArray>& texts)
{
    for (const QByteArray& text : texts) {
        write(path, text);
        if (!history.keepVersion(path))
            qFatal("cannot keep a version of %s", qPrintable(path));
    }
}

QList<QByteArray> contentsOf(const FileHistory& history, const QString& path)
{
    QList<QByteArray> contents;
    for (const FileVersion& version : history.versions(path))
        contents.append(history.read(path, version.id).value_or("<unreadable>"));
    return contents;
}

QList<qint64> sizesOf(const FileHistory& history, const QString& path)
{
    QList<qint64> sizes;
    for (const FileVersion& version : history.versions(path))
        sizes.append(version.size);
    return sizes;
}

// "300,100" lists sizes as they are; "10*20" is twenty of ten bytes.
QList<qint64> sizesFrom(const QString& listed)
{
    QList<qint64> sizes;
    for (const QString& part : listed.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList sizeAndCount = part.split(QLatin1Char('*'));
        for (int i = 0; i < (sizeAndCount.size() > 1 ? sizeAndCount[1].toInt() : 1); ++i)
            sizes.append(sizeAndCount[0].toLongLong());
    }
    return sizes;
}

// The one file's history folder in the history.
QString onlyFolderIn(const QString& history)
{
    const QStringList folders = QDir(history).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (folders.size() != 1)
        qFatal("%d history folders in %s", int(folders.size()), qPrintable(history));
    return history + QLatin1Char('/') + folders.first();
}

} // namespace

void FileHistoryTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void FileHistoryTest::keep_listsNewestFirstAndReadsEachVersion()
{
    TestTheme theme;
    QTemporaryDir folder;
    FileHistory history(folder.path(), {}, steppingClock());
    const QString path = theme.addFile("css/style.css");
    const QString other = theme.addFile("css/other.css", "other\n");

    keepEach(history, path, {"one\n", "two, longer\n", "three\n"});

    const QList<FileVersion> versions = history.versions(path);
    QCOMPARE(versions.size(), 3);
    QCOMPARE(versions[0].size, 6);
    QCOMPARE(versions[1].size, 12);
    QVERIFY(versions[0].saved.isValid());
    QCOMPARE(contentsOf(history, path), (QList<QByteArray>{"three\n", "two, longer\n", "one\n"}));
    QVERIFY(history.versions(other).isEmpty());
    QVERIFY(!history.read(path, QStringLiteral("no such version")));
    QVERIFY(!history.read(other, versions[0].id));
    QVERIFY(!history.read(path, QStringLiteral("../") + versions[0].id));
    QCOMPARE(fileContents(path), QByteArray("three\n"));
}

void FileHistoryTest::keep_refusesWhatItCannotKeep_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addRow("no such file") << "no such file";
    QTest::addRow("larger than the whole history") << "larger than the whole history";
    QTest::addRow("history cannot be written") << "history cannot be written";
}

void FileHistoryTest::keep_refusesWhatItCannotKeep()
{
    QFETCH(QString, failure);
    TestTheme theme;
    QTemporaryDir scratch;
    QString historyFolder = scratch.filePath(QStringLiteral("History"));
    const QString path = theme.addFile("style.css", "body {}\n");
    FileHistory::Limits limits;
    if (failure == "no such file") {
        QVERIFY(QFile::remove(path));
    } else if (failure == "larger than the whole history") {
        limits.totalBytes = 7;
    } else {
        // A file where the history's folder should be stops even root.
        historyFolder = theme.addFile("not a folder", "x");
    }
    FileHistory history(historyFolder, limits, steppingClock());

    QVERIFY(!history.keepVersion(path));

    QVERIFY(history.versions(path).isEmpty());
    if (failure != "no such file")
        QCOMPARE(fileContents(path), QByteArray("body {}\n"));
}

void FileHistoryTest::keep_sameBytesTwice_keepsOneVersion()
{
    TestTheme theme;
    QTemporaryDir folder;
    FileHistory history(folder.path(), {}, steppingClock());
    const QString path = theme.addFile("style.css");

    keepEach(history, path, {"one\n", "two\n", "two\n"});

    QCOMPARE(contentsOf(history, path), (QList<QByteArray>{"two\n", "one\n"}));
}

void FileHistoryTest::keep_dropsTheOldestBeyondTwentyVersions()
{
    TestTheme theme;
    QTemporaryDir folder;
    FileHistory history(folder.path(), {}, steppingClock());
    const QString path = theme.addFile("style.css");
    QList<QByteArray> texts;
    for (int i = 1; i <= 25; ++i)
        texts.append("version " + QByteArray::number(i) + '\n');

    keepEach(history, path, texts);

    const QList<QByteArray> kept = contentsOf(history, path);
    QCOMPARE(kept.size(), 20);
    QCOMPARE(kept.first(), QByteArray("version 25\n"));
    QCOMPARE(kept.last(), QByteArray("version 6\n"));
    // The dropped versions' files are gone too: 20 versions and the index.
    const QStringList folders = QDir(folder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(folders.size(), 1);
    QCOMPARE(QDir(folder.filePath(folders.first())).entryList(QDir::Files).size(), 21);
}

void FileHistoryTest::keep_makesRoomFromFilesBeyondTheirShare_data()
{
    // Each save is "file=size" or "file=size*times"; the history holds 1000 bytes.
    QTest::addColumn<QStringList>("saves");
    QTest::addColumn<QStringList>("kept");        // "file=sizes", newest first
    QTest::addColumn<QStringList>("shortOfRoom"); // the files that keep fewer for want of room
    QTest::addColumn<bool>("lastKept");

    QTest::addRow("a large file's second version drops its own first")
        << QStringList{"small=10*20", "big=600*2"} << QStringList{"small=10*20", "big=600"}
        << QStringList{"big"} << true;
    QTest::addRow("too large for a fair share beside a full history: none kept")
        << QStringList{"small=45*20", "big=600"} << QStringList{"small=45*20", "big="}
        << QStringList{"big"} << false;
    QTest::addRow("a small file's room comes from a file beyond its share")
        << QStringList{"first=400*2", "second=100", "second=300"}
        << QStringList{"first=400", "second=300,100"} << QStringList{"first"} << true;
    QTest::addRow("larger than the whole history")
        << QStringList{"big=1001"} << QStringList{"big="} << QStringList{"big"} << false;
    QTest::addRow("with room again, no longer short of it")
        << QStringList{"big=600*2", "big=100"} << QStringList{"big=100,600"} << QStringList{}
        << true;
}

void FileHistoryTest::keep_makesRoomFromFilesBeyondTheirShare()
{
    QFETCH(QStringList, saves);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, shortOfRoom);
    QFETCH(bool, lastKept);
    TestTheme theme;
    QTemporaryDir folder;
    FileHistory::Limits limits;
    limits.totalBytes = 1000;
    FileHistory history(folder.path(), limits, steppingClock());

    const auto fileOf = [&](const QString& saved) {
        return theme.pathOf(saved.section(QLatin1Char('='), 0, 0) + ".css");
    };
    bool keptLast = false;
    char fill = 'a';
    for (const QString& save : saves) {
        for (const qint64 size : sizesFrom(save.section(QLatin1Char('='), 1))) {
            write(fileOf(save), QByteArray(size, fill));
            fill = fill == 'z' ? 'a' : char(fill + 1);
            keptLast = history.keepVersion(fileOf(save));
        }
    }

    QCOMPARE(keptLast, lastKept);
    for (const QString& file : kept) {
        const QString path = fileOf(file);
        QCOMPARE(sizesOf(history, path), sizesFrom(file.section(QLatin1Char('='), 1)));
        QCOMPARE(history.isShortOfRoom(path),
                 shortOfRoom.contains(file.section(QLatin1Char('='), 0, 0)));
        // What is kept is the newest: the file's own bytes first.
        if (!history.versions(path).isEmpty())
            QCOMPARE(contentsOf(history, path).first(), fileContents(path));
    }
}

void FileHistoryTest::keep_fullDisk_keepsTheIndexAndItsVersions()
{
    TestTheme theme;
    QTemporaryDir folder;
    FileHistory history(folder.path(), {}, steppingClock());
    const QString path = theme.addFile("style.css");
    keepEach(history, path, {"one\n", "two\n"});
    write(path, "three\n");

    {
        DiskFullAfter full(64); // room for the version, not for the index
        QVERIFY(!history.keepVersion(path));
    }

    QCOMPARE(contentsOf(history, path), (QList<QByteArray>{"two\n", "one\n"}));
    // With room again, the next save keeps its version beside them.
    QVERIFY(history.keepVersion(path));
    QCOMPARE(contentsOf(history, path), (QList<QByteArray>{"three\n", "two\n", "one\n"}));
}

void FileHistoryTest::versions_surviveANewInstance()
{
    TestTheme theme;
    QTemporaryDir folder;
    const QString path = theme.addFile("style.css");
    {
        FileHistory history(folder.path(), {}, steppingClock());
        keepEach(history, path, {"one\n", "two\n"});
    }

    FileHistory later(folder.path(), {});
    QCOMPARE(contentsOf(later, path), (QList<QByteArray>{"two\n", "one\n"}));
    // Reached through another spelling of the same path, it is the same file's history.
    QCOMPARE(later.versions(theme.path() + QStringLiteral("/./style.css")).size(), 2);
}

void FileHistoryTest::versions_rebuiltFromTheVersionFiles_data()
{
    QTest::addColumn<std::optional<QByteArray>>("index"); // none: the index is gone
    QTest::addRow("missing") << std::optional<QByteArray>();
    QTest::addRow("empty") << std::optional<QByteArray>("");
    QTest::addRow("cut short") << std::optional<QByteArray>("{\n    \"path\": \"/th");
}

void FileHistoryTest::versions_rebuiltFromTheVersionFiles()
{
    QFETCH(std::optional<QByteArray>, index);
    TestTheme theme;
    QTemporaryDir folder;
    FileHistory history(folder.path(), {}, steppingClock());
    const QString path = theme.addFile("style.css");
    const QDateTime firstSaved(QDate(2026, 12, 1), QTime(9, 30, 15, 250), Qt::UTC);
    for (const auto& [text, saved] :
         {std::pair{"one\n", firstSaved}, std::pair{"two, longer\n", firstSaved.addSecs(60)}}) {
        write(path, text);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite) &&
                file.setFileTime(saved, QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(history.keepVersion(path));
    }
    const QList<FileVersion> before = history.versions(path);
    const QString indexFile = onlyFolderIn(folder.path()) + "/index.json";
    QVERIFY(QFile::remove(indexFile));
    if (index)
        write(indexFile, *index);

    const QList<FileVersion> rebuilt = FileHistory(folder.path(), {}).versions(path);

    QCOMPARE(rebuilt.size(), 2);
    for (qsizetype i = 0; i < rebuilt.size(); ++i) {
        QCOMPARE(rebuilt[i].id, before[i].id);
        QCOMPARE(rebuilt[i].size, before[i].size);
        QCOMPARE(rebuilt[i].saved, before[i].saved);
    }
    QCOMPARE(before.last().saved, firstSaved);
    QCOMPARE(contentsOf(history, path), (QList<QByteArray>{"two, longer\n", "one\n"}));
    // The next version is kept beside them, in an index that can be read again.
    write(path, "three\n");
    QVERIFY(history.keepVersion(path));
    QCOMPARE(contentsOf(history, path), (QList<QByteArray>{"three\n", "two, longer\n", "one\n"}));
    QVERIFY(QJsonDocument::fromJson(fileContents(indexFile)).isObject());
}

void FileHistoryTest::followRename_versionsGoWithTheItem_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("fileNow");   // where css/a.css is after the rename
    QTest::addColumn<QString>("nestedNow"); // where css/sub/c.css is
    QTest::addRow("the file") << "css/a.css"
                              << "css/b.css"
                              << "css/b.css"
                              << "css/sub/c.css";
    QTest::addRow("a folder above it") << "css"
                                       << "styles"
                                       << "styles/a.css"
                                       << "styles/sub/c.css";
}

void FileHistoryTest::followRename_versionsGoWithTheItem()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, fileNow);
    QFETCH(QString, nestedNow);
    TestTheme theme;
    QTemporaryDir folder;
    FileHistory history(folder.path(), {}, steppingClock());
    const QString file = theme.addFile("css/a.css");
    const QString nested = theme.addFile("css/sub/c.css");
    const QString beside = theme.addFile("cssx/d.css");
    // A file once named css/b.css, gone since: its versions are no part of the renamed file's.
    const QString gone = theme.addFile("css/b.css");
    keepEach(history, gone, {"gone\n"});
    QVERIFY(QFile::remove(gone));
    keepEach(history, file, {"a1\n", "a2\n"});
    keepEach(history, nested, {"c1\n"});
    keepEach(history, beside, {"d1\n"});

    QVERIFY(QDir(theme.path()).rename(from, to));
    history.followRename(theme.pathOf(from), theme.pathOf(to));

    QCOMPARE(contentsOf(history, theme.pathOf(fileNow)), (QList<QByteArray>{"a2\n", "a1\n"}));
    QCOMPARE(contentsOf(history, theme.pathOf(nestedNow)), QList<QByteArray>{"c1\n"});
    QCOMPARE(contentsOf(history, beside), QList<QByteArray>{"d1\n"});
    QVERIFY(history.versions(file).isEmpty());
    // Saved under its new name, the file adds to the versions it brought along.
    write(theme.pathOf(fileNow), "a3\n");
    QVERIFY(history.keepVersion(theme.pathOf(fileNow)));
    QCOMPARE(contentsOf(FileHistory(folder.path(), {}), theme.pathOf(fileNow)),
             (QList<QByteArray>{"a3\n", "a2\n", "a1\n"}));
}

void FileHistoryTest::damagedIndex_isCheckedAgainstTheVersionFiles_data()
{
    // What is done to the index's entries, oldest first, each "id", "size", "saved", "kept".
    QTest::addColumn<std::function<void(QJsonArray&)>>("damage");
    const auto setField = [](int entry, const char* field, const QJsonValue& value) {
        return std::function<void(QJsonArray&)>([=](QJsonArray& versions) {
            QJsonObject changed = versions[entry].toObject();
            changed[QLatin1String(field)] = value;
            versions[entry] = changed;
        });
    };
    // Room is made by sizes: a size inflated tenfold must not make a later save drop others.
    QTest::addRow("size inflated") << setField(1, "size", 9000);
    QTest::addRow("size negative") << setField(0, "size", -5);
    // An id that names no file hides the real one, which is listed again.
    QTest::addRow("id changed") << setField(1, "id", "20261212-234107-000-9");
    QTest::addRow("times not times") << setField(2, "saved", "yesterday");
    QTest::addRow("entry lost") << std::function<void(QJsonArray&)>(
        [](QJsonArray& versions) { versions.removeAt(1); });
    QTest::addRow("entry twice") << std::function<void(QJsonArray&)>(
        [](QJsonArray& versions) { versions.append(versions[0]); });
}

// The index is a record of the version files: whatever its damage, each file is listed once
// with its own size and can be read, and the next save drops none of them for want of room.
void FileHistoryTest::damagedIndex_isCheckedAgainstTheVersionFiles()
{
    QFETCH(std::function<void(QJsonArray&)>, damage);
    TestTheme theme;
    QTemporaryDir folder;
    FileHistory::Limits limits;
    limits.totalBytes = 1000;
    FileHistory history(folder.path(), limits, steppingClock());
    const QString path = theme.addFile("style.css");
    keepEach(history, path, {QByteArray(100, 'a'), QByteArray(100, 'b'), QByteArray(100, 'c')});
    const QString indexFile = onlyFolderIn(folder.path()) + "/index.json";
    QJsonObject index = QJsonDocument::fromJson(fileContents(indexFile)).object();
    QJsonArray versions = index[QLatin1String("versions")].toArray();
    QCOMPARE(versions.size(), 3);
    damage(versions);
    index[QLatin1String("versions")] = versions;
    write(indexFile, QJsonDocument(index).toJson());

    FileHistory later(folder.path(), limits); // its clock goes on from now
    QCOMPARE(contentsOf(later, path),
             (QList<QByteArray>{QByteArray(100, 'c'), QByteArray(100, 'b'), QByteArray(100, 'a')}));
    QCOMPARE(sizesOf(later, path), (QList<qint64>{100, 100, 100}));
    write(path, QByteArray(100, 'd'));
    QVERIFY(later.keepVersion(path));
    QCOMPARE(contentsOf(later, path),
             (QList<QByteArray>{QByteArray(100, 'd'), QByteArray(100, 'c'), QByteArray(100, 'b'),
                                QByteArray(100, 'a')}));
    QCOMPARE(QDir(onlyFolderIn(folder.path())).entryList(QDir::Files).size(), 5);
}

// An index that no longer parses is rebuilt from its files and written back with the path it
// belongs to, so that a rename of a folder above the file still finds it.
void FileHistoryTest::unreadableIndex_historyFollowsARenameOfItsFolder()
{
    TestTheme theme;
    QTemporaryDir folder;
    FileHistory history(folder.path(), {}, steppingClock());
    const QString file = theme.addFile("css/a.css");
    keepEach(history, file, {"a1\n", "a2\n", "a3\n"});
    const QString indexFile = onlyFolderIn(folder.path()) + "/index.json";
    write(indexFile, "{\"path\": \"" + file.toUtf8() + "\", \"vers");

    QVERIFY(QDir(theme.path()).rename("css", "styles"));
    history.followRename(theme.pathOf("css"), theme.pathOf("styles"));
    QCOMPARE(contentsOf(history, theme.pathOf("styles/a.css")),
             (QList<QByteArray>{"a3\n", "a2\n", "a1\n"}));
    // And once more, now that the index was written again.
    QVERIFY(QDir(theme.path()).rename("styles", "sheets"));
    history.followRename(theme.pathOf("styles"), theme.pathOf("sheets"));
    QCOMPARE(contentsOf(FileHistory(folder.path(), {}), theme.pathOf("sheets/a.css")),
             (QList<QByteArray>{"a3\n", "a2\n", "a1\n"}));
}

// A pipe with no writer in the index's place: opened as a file, the read would wait for good.
void FileHistoryTest::pipeInTheIndexPlace_saveKeepsItsVersion()
{
    TestTheme theme;
    QTemporaryDir folder;
    FileHistory history(folder.path(), {}, steppingClock());
    const QString path = theme.addFile("style.css");
    keepEach(history, path, {"one\n"});
    const QString indexFile = onlyFolderIn(folder.path()) + "/index.json";
    QVERIFY(QFile::remove(indexFile));
    QCOMPARE(::mkfifo(QFile::encodeName(indexFile).constData(), 0600), 0);

    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);
        write(path, "two\n");
        if (!history.keepVersion(path))
            ::_exit(1);
        ::_exit(contentsOf(history, path) == QList<QByteArray>{"two\n", "one\n"} ? 0 : 2);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status), "the save waited on the pipe");
    QCOMPARE(WEXITSTATUS(status), 0);
}

void FileHistoryTest::defaultHistory_livesInTheDataFolder()
{
    const QString expected =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/History";
    const auto removeHistory = qScopeGuard([&] { QDir(expected).removeRecursively(); });
    TestTheme theme;
    const QString path = theme.addFile("style.css", "one\n");

    FileHistory history;
    QCOMPARE(history.folder(), expected);
    QVERIFY(history.keepVersion(path));
    QCOMPARE(contentsOf(FileHistory(), path), QList<QByteArray>{"one\n"});
}

QTEST_GUILESS_MAIN(FileHistoryTest)
#include "tst_fileHistory.moc"
