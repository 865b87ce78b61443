#include "browser/text/FileHistory.h"

#include "TestTheme.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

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
    void keep_dropsTheOldestAcrossFilesBeyondTheTotal();
    void versions_surviveANewInstance();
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

void FileHistoryTest::keep_dropsTheOldestAcrossFilesBeyondTheTotal()
{
    TestTheme theme;
    QTemporaryDir folder;
    FileHistory::Limits limits;
    limits.totalBytes = 1000;
    FileHistory history(folder.path(), limits, steppingClock());
    const QString first = theme.addFile("first.css");
    const QString second = theme.addFile("second.css");

    keepEach(history, first, {QByteArray(400, 'a'), QByteArray(400, 'b')});
    keepEach(history, second, {QByteArray(100, 'c')});
    QCOMPARE(history.versions(first).size(), 2);
    keepEach(history, second, {QByteArray(300, 'd')});

    QCOMPARE(contentsOf(history, first), QList<QByteArray>{QByteArray(400, 'b')});
    QCOMPARE(contentsOf(history, second),
             (QList<QByteArray>{QByteArray(300, 'd'), QByteArray(100, 'c')}));

    keepEach(history, second, {QByteArray(400, 'e')});
    // The first file's last version is the oldest now; its whole history goes.
    QVERIFY(history.versions(first).isEmpty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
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
