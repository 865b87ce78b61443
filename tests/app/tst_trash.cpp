/*
 * Tests FileManager::moveToTrash with the home Trash: it must create the Trash with 0700 folders
 * when none exists, and it must fail, leaving the file where it was, when the data folder cannot
 * be made. Each test points HOME and XDG_DATA_HOME into a temporary sandbox, turns QStandardPaths
 * test mode on or off, and moves into an empty working folder. Guards undo each change in reverse
 * order when the test returns. An empty working folder at the end shows nothing was written
 * relative to it.
 */
#include "app/FileManager.h"

#include "TestTheme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TrashTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void moveToTrash_makesTheHomeTrashFirst_data();
    void moveToTrash_makesTheHomeTrashFirst();
    void moveToTrash_failsWhenTheTrashCannotBeMade();
};

namespace
{

// Points an environment variable elsewhere for one test and puts it back however the test ends.
class EnvironmentGuard
{
public:
    // The guard records whether the variable was set and its old value before overwriting it, so
    // the destructor can tell "unset" from "set to empty". Only the pointer to name is kept, so it
    // must outlive the guard; string literals do.
    EnvironmentGuard(const char* name, const QString& value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~EnvironmentGuard()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_old;
};

class WorkingDirectoryGuard
{
public:
    // Saves the current folder and returns to it on destruction. Whether setCurrent succeeds is
    // not checked.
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

class TestModeGuard
{
public:
    // The destructor always turns test mode back on, the state initTestCase sets, whatever it was
    // before.
    explicit TestModeGuard(bool enabled) { QStandardPaths::setTestModeEnabled(enabled); }
    ~TestModeGuard() { QStandardPaths::setTestModeEnabled(true); }
    TestModeGuard(const TestModeGuard&) = delete;
    TestModeGuard& operator=(const TestModeGuard&) = delete;
};

// Lists hidden and system entries too, leaving out only . and .., so no stray file goes unnoticed.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Returns the permission bits, including setuid, setgid and sticky, or -1 if stat fails. stat
// follows symbolic links.
int modeOf(const QString& path)
{
    struct stat status {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777)
                                                                     : -1;
}

} // namespace

void TrashTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TrashTest::moveToTrash_makesTheHomeTrashFirst_data()
{
    QTest::addColumn<bool>("testMode");
    QTest::addColumn<QString>("dataHome"); // below the sandbox; none of it exists yet
    // With test mode off, XDG_DATA_HOME alone decides the data folder. "new/data" also needs its
    // missing parent created.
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
    // The data folder must lie inside the sandbox and not exist yet, so moveToTrash itself has to
    // create all of it.
    QVERIFY2(dataFolder.startsWith(sandbox.path() + QLatin1Char('/')), qPrintable(dataFolder));
    QVERIFY(!QFileInfo::exists(dataFolder));
    const QString item = sandbox.filePath(QStringLiteral("home/theme/style.css"));
    QVERIFY(QDir().mkpath(QFileInfo(item).absolutePath()));
    QFile file(item);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("body {}\n") == 8);
    file.close();

    QVERIFY(FileManager::moveToTrash(item));

    // The item is gone, its contents sit under files, and an info entry is written next to it.
    QCOMPARE(entries(work), QStringList());
    QVERIFY(!QFileInfo::exists(item));
    const QString trash = dataFolder + QStringLiteral("/Trash");
    QCOMPARE(fileContents(trash + QStringLiteral("/files/style.css")), QByteArray("body {}\n"));
    QVERIFY(QFileInfo::exists(trash + QStringLiteral("/info/style.css.trashinfo")));
    // Each of Trash, files and info must have mode 0700.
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
    // The data folder would lie below a regular file, so it cannot be created whatever the
    // privileges.
    const EnvironmentGuard data("XDG_DATA_HOME", blocker + QStringLiteral("/data"));
    const TestModeGuard mode(false);
    const WorkingDirectoryGuard workingDirectory(work);
    const QString item = sandbox.filePath(QStringLiteral("style.css"));
    QFile file(item);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("body {}\n") == 8);
    file.close();

    // The call fails and the file keeps its contents.
    QVERIFY(!FileManager::moveToTrash(item));

    QCOMPARE(fileContents(item), QByteArray("body {}\n"));
    QCOMPARE(entries(work), QStringList());
    // Nothing new appears in the sandbox or the home folder, so no other Trash was made instead.
    QCOMPARE(entries(sandbox.path()), (QStringList{"blocker", "home", "style.css", "work"}));
    QCOMPARE(entries(sandbox.filePath(QStringLiteral("home"))), QStringList());
}

QTEST_GUILESS_MAIN(TrashTest)
#include "tst_trash.moc"
