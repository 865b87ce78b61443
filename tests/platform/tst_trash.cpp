/*
 * Tests FileManager::moveToTrash against a Trash of each test's own, never the user's real one.
 * Each test points HOME and XDG_DATA_HOME into a temporary folder, turns off the QStandardPaths
 * test mode, and sets the working directory to a "work" folder that must stay empty. The guards
 * are locals or members, so they are destroyed in reverse order of construction, and every
 * variable, the working directory and the test mode are put back before the temporary folder goes.
 * The checks cover four cases: the Trash is created with mode 0700 when missing; a Trash that
 * cannot be created makes the move fail and leaves nothing behind; the .trashinfo file records the
 * way back byte for byte, relative to a mount's top when the item lies on a mount of its own; and
 * a full disk moves nothing and reports the error.
 */
#include "FileManager.h"

#include "DiskFullAfter.h"
#include "TestMount.h"
#include "TestTheme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

class TrashTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void moveToTrash_makesTheHomeTrashFirst_data();
    void moveToTrash_makesTheHomeTrashFirst();
    void moveToTrash_failsWhenTheTrashCannotBeMade();
    void moveToTrash_recordsTheWayBackByteForByte_data();
    void moveToTrash_recordsTheWayBackByteForByte();
    void moveToTrash_onAFullDisk_movesNothingAndSaysWhy_data();
    void moveToTrash_onAFullDisk_movesNothingAndSaysWhy();
};

namespace
{

// Points an environment variable elsewhere for one test and puts it back however the test ends.
class EnvironmentGuard
{
public:
    // Reads whether the variable is set, and its old value, before overwriting it. encodeName
    // turns the path into the local 8-bit file name encoding.
    EnvironmentGuard(const char* name, const QString& value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    // A variable that was unset is unset again rather than set to its old, empty value. The two
    // cases are not the same to code that checks whether a variable is set.
    ~EnvironmentGuard()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // A copy would restore the variable a second time, possibly after another guard had changed
    // it.
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_old;
};

// Moves the working directory into a test folder, so that any file the code writes by a relative
// path lands where the test can see it.
class WorkingDirectoryGuard
{
public:
    explicit WorkingDirectoryGuard(const QString& folder) : m_old(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~WorkingDirectoryGuard() { QDir::setCurrent(m_old); }
    WorkingDirectoryGuard(const WorkingDirectoryGuard&) = delete;
    WorkingDirectoryGuard& operator=(const WorkingDirectoryGuard&) = delete;

private:
    QString m_old;
};

// The destructor always turns the test mode back on, not to whatever it was before. This matches
// the state initTestCase sets for the whole run.
class TestModeGuard
{
public:
    explicit TestModeGuard(bool enabled) { QStandardPaths::setTestModeEnabled(enabled); }
    ~TestModeGuard() { QStandardPaths::setTestModeEnabled(true); }
    TestModeGuard(const TestModeGuard&) = delete;
    TestModeGuard& operator=(const TestModeGuard&) = delete;
};

// Lists every entry, hidden and system ones included, but not "." and "..". A missing folder also
// gives an empty list.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Keeps only the permission, setuid, setgid and sticky bits; 07777 drops the file-type bits. For
// example, a folder whose st_mode is 040700 gives 0700. Gives -1 when stat fails, for example for
// a missing path. stat follows symbolic links.
int modeOf(const QString& path)
{
    struct stat status {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777)
                                                                     : -1;
}

// A home and a data folder (and so a home Trash) of the test's own, with the test mode off.
class TrashSandbox
{
public:
    // Members are built in declaration order: m_dir exists before the two guards take paths inside
    // it. They are destroyed in reverse, so the test mode and the variables are back before the
    // folder is removed.
    TrashSandbox()
        : m_home("HOME", m_dir.filePath(QStringLiteral("home"))),
          m_data("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data"))), m_mode(false)
    {
        // Only the home folder is made. The data folder, and with it the Trash, are left for
        // moveToTrash to create.
        QDir().mkpath(m_dir.filePath(QStringLiteral("home")));
    }

    // The canonical form resolves symbolic links in the temporary path, so paths built from it
    // have none in them.
    QString path() const { return QFileInfo(m_dir.path()).canonicalFilePath(); }
    // Agrees with the XDG_DATA_HOME set in the constructor: the "data" folder under the sandbox,
    // plus "/Trash".
    QString homeTrash() const { return path() + QStringLiteral("/data/Trash"); }

private:
    QTemporaryDir m_dir;
    EnvironmentGuard m_home;
    EnvironmentGuard m_data;
    TestModeGuard m_mode;
};

// A folder gets a child folder, so it is not empty. A file gets the same 8 bytes the tests compare
// against. Either way the given path is returned unchanged.
QString makeItem(const QString& path, bool folder)
{
    if (folder) {
        QDir().mkpath(path + QStringLiteral("/inside"));
        return path;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("body {}\n");
    return path;
}

} // namespace

void TrashTest::initTestCase()
{
    // Turned on for the whole run; every TestModeGuard returns to this state.
    QStandardPaths::setTestModeEnabled(true);
}

void TrashTest::moveToTrash_makesTheHomeTrashFirst_data()
{
    QTest::addColumn<bool>("testMode");
    QTest::addColumn<QString>("dataHome"); // below the sandbox; none of it exists yet
    QTest::addRow("XDG_DATA_HOME") << false << QStringLiteral("data");
    QTest::addRow("XDG_DATA_HOME two folders deep") << false << QStringLiteral("new/data");
    // What every other test here sees: the data folder inside the home folder.
    QTest::addRow("test mode") << true << QStringLiteral("data");
}

void TrashTest::moveToTrash_makesTheHomeTrashFirst()
{
    QFETCH(bool, testMode);
    QFETCH(QString, dataHome);
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString work = sandbox.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(sandbox.filePath(QStringLiteral("home"))) && QDir().mkpath(work));
    // Everything the Trash may touch lies inside the sandbox, also without the test mode.
    const EnvironmentGuard home("HOME", sandbox.filePath(QStringLiteral("home")));
    const EnvironmentGuard data("XDG_DATA_HOME", sandbox.filePath(dataHome));
    const TestModeGuard mode(testMode);
    const WorkingDirectoryGuard workingDirectory(work);
    const QString dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Even with the test mode on, the data folder must lie under the sandbox, so that nothing
    // outside it is touched.
    QVERIFY2(dataFolder.startsWith(sandbox.path() + QLatin1Char('/')), qPrintable(dataFolder));
    // The data folder must not exist yet, so the test shows that moveToTrash creates the whole
    // chain of folders, up to two levels deep in the second row.
    QVERIFY(!QFileInfo::exists(dataFolder));
    const QString item = sandbox.filePath(QStringLiteral("home/theme/style.css"));
    QVERIFY(QDir().mkpath(QFileInfo(item).absolutePath()));
    QFile file(item);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("body {}\n") == 8);
    file.close();

    QVERIFY(FileManager::moveToTrash(item));

    // An empty working folder shows that nothing was written by a relative path.
    QCOMPARE(entries(work), QStringList());
    QVERIFY(!QFileInfo::exists(item));
    const QString trash = dataFolder + QStringLiteral("/Trash");
    QCOMPARE(fileContents(trash + QStringLiteral("/files/style.css")), QByteArray("body {}\n"));
    QVERIFY(QFileInfo::exists(trash + QStringLiteral("/info/style.css.trashinfo")));
    // The Trash itself and both of its subfolders must be private to the user: 0700.
    for (const QString& folder :
         {trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info")})
        QCOMPARE(modeOf(folder), 0700);
}

void TrashTest::moveToTrash_failsWhenTheTrashCannotBeMade()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString work = sandbox.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(work));
    // A file where a folder should be stops even root.
    const QString blocker = sandbox.filePath(QStringLiteral("blocker"));
    QFile blockerFile(blocker);
    QVERIFY(blockerFile.open(QIODevice::WriteOnly));
    blockerFile.close();
    // The home folder is real, so that the item counts as on the home's file system and no
    // Trash at the top of another file system may take it instead.
    QVERIFY(QDir().mkpath(sandbox.filePath(QStringLiteral("home"))));
    const EnvironmentGuard home("HOME", sandbox.filePath(QStringLiteral("home")));
    // A folder under a regular file cannot be created, whatever the privileges, so the Trash below
    // it cannot exist.
    const EnvironmentGuard data("XDG_DATA_HOME", blocker + QStringLiteral("/data"));
    const TestModeGuard mode(false);
    const WorkingDirectoryGuard workingDirectory(work);
    const QString item = sandbox.filePath(QStringLiteral("style.css"));
    QFile file(item);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("body {}\n") == 8);
    file.close();

    // The move must fail, and the lines after it check that it had no side effects.
    QVERIFY(!FileManager::moveToTrash(item));

    QCOMPARE(fileContents(item), QByteArray("body {}\n"));
    QCOMPARE(entries(work), QStringList());
    // The sandbox top holds only what the test made, so no Trash appeared beside the item.
    QCOMPARE(entries(sandbox.path()), (QStringList{"blocker", "home", "style.css", "work"}));
    // No data folder or Trash was made in the home folder either.
    QCOMPARE(entries(sandbox.filePath(QStringLiteral("home"))), QStringList());
}

void TrashTest::moveToTrash_recordsTheWayBackByteForByte_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("onItsOwnMount");
    QTest::addRow("an escape-like name") << QStringLiteral("x%41y.css") << false;
    QTest::addRow("a line break") << QStringLiteral("line\nbreak.css") << false;
    QTest::addRow("blanks, # and ?") << QStringLiteral("a b#c?.css") << false;
    QTest::addRow("non-ASCII") << QStringLiteral("caf\u00E9.css") << false;
    QTest::addRow("plain, on a mount of its own") << QStringLiteral("style.css") << true;
    QTest::addRow("escape-like, on a mount of its own") << QStringLiteral("x%41y.css") << true;
}

void TrashTest::moveToTrash_recordsTheWayBackByteForByte()
{
    QFETCH(QString, name);
    QFETCH(bool, onItsOwnMount);
    const TrashSandbox sandbox;
    const QString disk = sandbox.path() + QStringLiteral("/disk");
    QVERIFY(QDir().mkpath(disk));
    // Holds a mount only for the rows that ask for one. Destroying it when the test ends unmounts
    // it again, before the sandbox folder goes.
    std::optional<TestMount> mount;
    if (onItsOwnMount) {
        mount.emplace(TestMount::memory(disk, 1 << 20));
        // Without the privileges to mount, the row is skipped rather than failed.
        if (!mount->isMounted())
            QSKIP("needs a mount of its own (privileges to mount)");
    }
    const QString item = makeItem(disk + QStringLiteral("/theme/") + name, false);

    QVERIFY(FileManager::moveToTrash(item));

    // On its own mount, the item goes to the Trash at that mount's top and is recorded
    // relative to it; otherwise to the home Trash with its whole path.
    const QString trash =
        onItsOwnMount ? disk + QStringLiteral("/.Trash-%1").arg(::getuid()) : sandbox.homeTrash();
    // On the mount, "x%41y.css" is recorded as "theme/x%41y.css", relative to the mount's top.
    const QString recorded = onItsOwnMount ? QStringLiteral("theme/") + name : item;
    QVERIFY(!QFileInfo::exists(item));
    QCOMPARE(fileContents(trash + QStringLiteral("/files/") + name), QByteArray("body {}\n"));
    const QList<QByteArray> lines =
        fileContents(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"))
            .split('\n');
    // The three lines each end in '\n', so splitting gives four parts, the last one empty.
    QCOMPARE(lines.size(), 4); // three lines, each ended
    QCOMPARE(lines.at(0), QByteArray("[Trash Info]"));
    QVERIFY(lines.at(1).startsWith("Path="));
    const QByteArray path = lines.at(1).mid(5);
    // Decoding the Path must give back the exact encoded bytes. For example, "x%41y.css" must be
    // stored as "x%2541y.css", so that decoding yields "%41" and not "A".
    QCOMPARE(QByteArray::fromPercentEncoding(path), QFile::encodeName(recorded));
    // Escaped as in a URL's path: nothing but unreserved characters, '/' and escapes.
    QCOMPARE(QUrl::toPercentEncoding(QByteArray::fromPercentEncoding(path), "/"), path);
    // mid(13) skips the 13 characters of "DeletionDate=". What is left must parse as an ISO date
    // and time.
    QVERIFY(QDateTime::fromString(QString::fromLatin1(lines.at(2).mid(13)), Qt::ISODate).isValid());
    QVERIFY(lines.at(2).startsWith("DeletionDate="));
    QVERIFY(lines.at(3).isEmpty());
}

void TrashTest::moveToTrash_onAFullDisk_movesNothingAndSaysWhy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addRow("file") << QStringLiteral("file");
    QTest::addRow("folder") << QStringLiteral("folder");
    QTest::addRow("link leading nowhere") << QStringLiteral("link");
}

void TrashTest::moveToTrash_onAFullDisk_movesNothingAndSaysWhy()
{
    QFETCH(QString, kind);
    const TrashSandbox sandbox;
    const QString item = sandbox.path() + QStringLiteral("/theme/item");
    if (kind == QStringLiteral("link")) {
        QVERIFY(QDir().mkpath(QFileInfo(item).absolutePath()));
        // A relative symbolic link whose target "gone.css" does not exist, so the item is a link
        // that leads nowhere.
        QVERIFY(QFile::link(QStringLiteral("gone.css"), item));
    } else {
        makeItem(item, kind == QStringLiteral("folder"));
    }
    // A snapshot of the item's folder, compared after the failed move to show that nothing
    // changed.
    const QStringList before = treeListing(QFileInfo(item).absolutePath());
    // The Trash's folders are there already; only its info file meets the full disk.
    QVERIFY(QDir().mkpath(sandbox.homeTrash() + QStringLiteral("/files")));
    QVERIFY(QDir().mkpath(sandbox.homeTrash() + QStringLiteral("/info")));

    // Starts true, so the check below passes only if moveToTrash really returned false.
    bool moved = true;
    QString reason;
    {
        // The inner block ends the guard's effect before any of the checks run.
        const DiskFullAfter full(16);
        moved = FileManager::moveToTrash(item, &reason);
    }

    QVERIFY(!moved);
    QCOMPARE(reason, QString::fromLocal8Bit(std::strerror(EFBIG))); // what the limit says
    // The item is still there exactly as it was, so no part of it was moved.
    QCOMPARE(treeListing(QFileInfo(item).absolutePath()), before);
    // Neither Trash folder keeps a moved item or a half-written info file.
    QCOMPARE(entries(sandbox.homeTrash() + QStringLiteral("/files")), QStringList());
    QCOMPARE(entries(sandbox.homeTrash() + QStringLiteral("/info")), QStringList());
}

QTEST_GUILESS_MAIN(TrashTest)
#include "tst_trash.moc"
