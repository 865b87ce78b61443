/*
 * Checks saveFileAtomically against what a save must keep: the new bytes, mode, owner and group,
 * symbolic and hard links, the inode, and the folder's other entries. Failures are forced in four
 * ways: a forked child with a 16-byte file-size limit, a folder standing at the path, a 64 KB
 * tmpfs that fills up, and a child that has given up root before saving into files it may not own.
 * After each failure the test checks that the original bytes are intact and that no stray entry is
 * left beside the file or among the safety copies. Cases that need root to change owners or to
 * mount skip themselves when they cannot.
 */
#include "TextFileSaver.h"

#include "TestTheme.h"
#include "UnprivilegedChild.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Each slot with a _data twin runs once for every row that twin adds, and QFETCH reads that row's
// columns.
class TextFileSaverTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void save_replacesContentsAndKeepsPermissions_data();
    void save_replacesContentsAndKeepsPermissions();
    void save_throughSymbolicLink_keepsTheLink();
    void save_asRoot_keepsTheOwner();
    void failedSave_leavesTheOriginalWhole_data();
    void failedSave_leavesTheOriginalWhole();
    void save_longName_data();
    void save_longName();
    void save_asAnotherUser_data();
    void save_asAnotherUser();
    void failedSave_onAFullDisk_data();
    void failedSave_onAFullDisk();
};

namespace
{

// Returns the permission and special bits (07777) of the path itself. Because it uses lstat, a
// symbolic link is not followed. A failed lstat gives 0, so a missing file compares as mode 0.
mode_t modeOf(const QString& path)
{
    struct stat status {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Lists names in the folder, hidden and system ones included, without . and .. so that a temporary
// file left by a save would show up in a comparison.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Saves in a child process whose files may not grow beyond a few bytes, as on a full disk;
// root cannot write past that limit either. Returns whether the child's save succeeded.
bool saveWithFileSizeLimit(const QString& path, const QByteArray& bytes)
{
    // The limit is set only in the forked child, so the parent, which reads the file afterwards,
    // keeps its own limits.
    const pid_t child = ::fork();
    if (child == 0) {
        // Sets 16 bytes as both the soft and the hard limit, so the child cannot raise it again.
        // Any write that would grow a file past 16 bytes fails.
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Without ignoring SIGXFSZ, the first write past the limit would kill the child, and the
        // save could never report its failure.
        std::signal(SIGXFSZ, SIG_IGN);
        QString error;
        const bool saved = saveFileAtomically(path, bytes, &error);
        ::_exit(saved ? 0 : error.isEmpty() ? 2 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exit code 2 means the save failed but left error empty. That case, or a child killed by a
    // signal, aborts the whole run, because neither counts as a failed save with a reason.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 2)
        qFatal("the child did not report a failed save with its reason");
    return WEXITSTATUS(status) == 0;
}

// Unlike modeOf, this does not check whether lstat failed; in that case the zero-filled struct
// comes back.
struct stat statusOf(const QString& path)
{
    struct stat status {
    };
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

// Every file below folder, to see what a save left behind.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // Sorted so that two listings compare equal whatever order the iterator walked in.
    files.sort();
    return files;
}

// The cache location. Test mode, switched on in initTestCase, places it under a test-only tree,
// and failedSave_onAFullDisk compares the files below it before and after a save.
QString safetyCopyFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

// A 64 KB file system that a save can fill; unmounted however the test ends.
class TinyDisk
{
public:
    // The mount is tried only if the temporary folder was made. Without root it fails, m_mounted
    // stays false, and the test turns that into a skip.
    TinyDisk()
        : m_mounted(m_dir.isValid() && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(),
                                               "tmpfs", 0, "size=64k,mode=0755") == 0)
    {
    }
    // The destructor body runs before m_dir is destroyed, so the tmpfs is detached before
    // QTemporaryDir removes its mount point. MNT_DETACH lets the unmount go ahead even if
    // something still holds the mount open.
    ~TinyDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    // A copy would try to unmount the same folder a second time.
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

private:
    // Declared before m_mounted, so it is constructed first and its path exists when m_mounted's
    // initializer mounts onto it.
    QTemporaryDir m_dir;
    bool m_mounted;
};

} // namespace

// Test mode sends QStandardPaths locations, the cache folder included, into a test-only tree, so
// safety copies never touch the user's real cache.
void TextFileSaverTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TextFileSaverTest::save_replacesContentsAndKeepsPermissions_data()
{
    QTest::addColumn<int>("mode");
    QTest::addRow("0640") << 0640;
    QTest::addRow("0755") << 0755;
    QTest::addRow("0600") << 0600;
}

void TextFileSaverTest::save_replacesContentsAndKeepsPermissions()
{
    QFETCH(int, mode);
    TestTheme theme;
    const QString path = theme.addFile("css/style.css", "body { color: red; }\n");
    // The file is given the row's mode first, so that a save which makes a fresh file with default
    // bits would fail the mode comparison.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)) == 0);

    QString error;
    QVERIFY(saveFileAtomically(path, "body {}\n", &error));
    QCOMPARE(fileContents(path), QByteArray("body {}\n"));
    QCOMPARE(static_cast<int>(modeOf(path)), mode);
    // The css folder must hold style.css alone, so no temporary or renamed file was left behind.
    QCOMPARE(entries(theme.pathOf("css")), QStringList{"style.css"});
}

void TextFileSaverTest::save_throughSymbolicLink_keepsTheLink()
{
    TestTheme theme;
    const QString target = theme.addFile("shared/base.css", "old\n");
    theme.addFolder("css");
    const QString link = theme.pathOf("css/base.css");
    // The link's target is relative and resolved from css/. Saving through the link must write
    // into shared/base.css and leave css/base.css a link, not a plain file.
    QVERIFY(QFile::link("../shared/base.css", link));

    QVERIFY(saveFileAtomically(link, "new\n"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QCOMPARE(fileContents(target), QByteArray("new\n"));
    QCOMPARE(entries(theme.pathOf("css")), QStringList{"base.css"});
    QCOMPARE(entries(theme.pathOf("shared")), QStringList{"base.css"});
}

void TextFileSaverTest::save_asRoot_keepsTheOwner()
{
    if (::geteuid() != 0)
        QSKIP("only root can hand a file to another owner");
    TestTheme theme;
    const QString path = theme.addFile("style.css", "old\n");
    const QByteArray native = QFile::encodeName(path);
    // Hands the file to uid and gid 65534, which differ from root's 0. A save that replaced the
    // file with a fresh one made by root would then show 0 instead.
    QVERIFY(::chown(native.constData(), 65534, 65534) == 0);

    QVERIFY(saveFileAtomically(path, "new\n"));
    struct stat status {
    };
    QVERIFY(::stat(native.constData(), &status) == 0);
    QCOMPARE(status.st_uid, uid_t(65534));
    QCOMPARE(status.st_gid, gid_t(65534));
}

void TextFileSaverTest::failedSave_leavesTheOriginalWhole_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addRow("disk full") << "disk full";
    QTest::addRow("disk full, short text") << "disk full, short text";
    QTest::addRow("a folder at the path") << "a folder at the path";
}

void TextFileSaverTest::failedSave_leavesTheOriginalWhole()
{
    QFETCH(QString, failure);
    TestTheme theme;
    const QByteArray original = "body { color: red; }\n";
    QString path = theme.addFile("css/style.css", original);
    // This 64 KiB replacement is far past the child's 16-byte file limit.
    const QByteArray replacement(64 * 1024, 'x');

    bool saved = true;
    if (failure == "disk full") {
        saved = saveWithFileSizeLimit(path, replacement);
    } else if (failure == "disk full, short text") {
        // Small enough to sit in a write buffer until the file is closed.
        saved = saveWithFileSizeLimit(path, replacement.left(100));
    } else {
        // Here a folder takes the path, so the save must fail with the EISDIR message text and
        // leave style.css untouched.
        path = theme.addFolder("css/folder.css");
        QString error;
        saved = saveFileAtomically(path, replacement, &error);
        QCOMPARE(error, QStringLiteral("Is a directory"));
    }

    QVERIFY(!saved);
    QCOMPARE(fileContents(theme.pathOf("css/style.css")), original);
    QStringList expected{"style.css"};
    // Only the folder case adds an entry: the expected listing puts folder.css before style.css.
    if (failure == "a folder at the path")
        expected.prepend("folder.css");
    QCOMPARE(entries(theme.pathOf("css")), expected);
}

void TextFileSaverTest::save_longName_data()
{
    QTest::addColumn<int>("nameBytes");
    QTest::addRow("249 bytes") << 249;
    QTest::addRow("250 bytes") << 250;
    // The rows sit just under and at 255 bytes. The save must still succeed and leave only the one
    // name in the folder, even when no longer name would fit beside it.
    QTest::addRow("255 bytes, the longest name") << 255;
}

void TextFileSaverTest::save_longName()
{
    QFETCH(int, nameBytes);
    TestTheme theme;
    // The name is nameBytes - 4 letters plus ".css". For 255 that is 251 a's and a 4-byte ending.
    // It is all ASCII, so characters equal bytes.
    const QString name = QString(nameBytes - 4, QLatin1Char('a')) + QStringLiteral(".css");
    const QString path = theme.addFile(name, "old\n");
    QVERIFY(QFileInfo::exists(path));

    QString error;
    QVERIFY2(saveFileAtomically(path, "new\n", &error), qPrintable(error));
    QCOMPARE(fileContents(path), QByteArray("new\n"));
    QCOMPARE(entries(theme.path()), QStringList{name});
}

void TextFileSaverTest::save_asAnotherUser_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<bool>("foreignOwner");
    QTest::addColumn<bool>("foreignGroup");
    QTest::addColumn<bool>("secondName");
    QTest::addColumn<QString>("expectedError"); // empty: the save succeeds

    // A 0555 folder lets the child create no new entry beside style.css, even though the child
    // owns it. Success in those rows shows that the file was written where it stands.
    QTest::addRow("read-only folder") << 0555 << 0644 << false << false << false << QString();
    QTest::addRow("several names") << 0755 << 0644 << false << false << true << QString();
    // Here a stranger owns the file, and the child can write it only through the group bit of
    // 0664. In the next row the child owns the file and writes it through the owner bit of 0644.
    QTest::addRow("another owner") << 0755 << 0664 << true << false << false << QString();
    QTest::addRow("another group") << 0755 << 0644 << false << true << false << QString();
    QTest::addRow("another owner, read-only folder")
        << 0555 << 0664 << true << false << false << QString();
    // The file is 0444 and owned by the child. The save must fail with EACCES's text rather than
    // get around the missing write bit.
    QTest::addRow("write-protected file")
        << 0755 << 0444 << false << false << false << QStringLiteral("Permission denied");
    QTest::addRow("write-protected file, read-only folder")
        << 0555 << 0444 << false << false << false << QStringLiteral("Permission denied");
}

void TextFileSaverTest::save_asAnotherUser()
{
    QFETCH(int, folderMode);
    QFETCH(int, fileMode);
    QFETCH(bool, foreignOwner);
    QFETCH(bool, foreignGroup);
    QFETCH(bool, secondName);
    QFETCH(QString, expectedError);
    if ((foreignOwner || foreignGroup) && !UnprivilegedChild::canChangeOwners())
        QSKIP("only root can hand a file to another owner");
    // Any uid other than the child's. It is used as both uid and gid for the foreign owner or
    // group.
    constexpr uid_t kStranger = 4242;
    const uid_t owner = foreignOwner ? kStranger : UnprivilegedChild::uid();
    const gid_t group = foreignGroup ? kStranger : UnprivilegedChild::gid();

    // Made under a folder the unprivileged child can reach. The scratch root is opened to 0755 so
    // the child can pass through it.
    QTemporaryDir scratch(UnprivilegedChild::sharedTemporaryFolder() +
                          QStringLiteral("/vellumary-save-XXXXXX"));
    QVERIFY(scratch.isValid());
    QVERIFY(::chmod(QFile::encodeName(scratch.path()).constData(), 0755) == 0);
    const QString home = scratch.filePath(QStringLiteral("home"));
    const QString folder = scratch.filePath(QStringLiteral("theme"));
    const QString path = folder + QStringLiteral("/style.css");
    const QString otherName = folder + QStringLiteral("/copy.css");
    const QByteArray original = "body { color: red; }\n";
    const QByteArray replacement = "body {}\n";
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(folder));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(original) == original.size());
    file.close();
    if (secondName)
        QVERIFY(::link(QFile::encodeName(path).constData(),
                       QFile::encodeName(otherName).constData()) == 0);
    // The child owns both folders. Only style.css gets the row's owner, group and mode.
    for (const QString& childFolder : {home, folder})
        QVERIFY(::chown(QFile::encodeName(childFolder).constData(), UnprivilegedChild::uid(),
                        UnprivilegedChild::gid()) == 0);
    QVERIFY(::chown(QFile::encodeName(path).constData(), owner, group) == 0);
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(fileMode)) == 0);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)) == 0);
    // Puts the theme folder back to 0755 on every exit from the test, including a failed check in
    // a 0555 row.
    const auto reopenFolder =
        qScopeGuard([&] { ::chmod(QFile::encodeName(folder).constData(), 0755); });
    // Taken before the save, so the inode and link count can be compared afterwards.
    const struct stat before = statusOf(path);
    const QStringList entriesBefore = entries(folder);

    // Runs the lambda in a child that has given up root, passing home, the folder checked at the
    // end for leftover safety copies. The returned bytes come back here; an empty optional means
    // dropping privileges failed.
    const std::optional<QByteArray> outcome = UnprivilegedChild::run(home, [&] {
        QString error;
        return saveFileAtomically(path, replacement, &error) ? QByteArray("saved")
                                                             : "failed: " + error.toUtf8();
    });
    QVERIFY2(outcome, "the child could not give up root");

    const struct stat after = statusOf(path);
    if (expectedError.isEmpty()) {
        QCOMPARE(*outcome, QByteArray("saved"));
        QCOMPARE(fileContents(path), replacement);
        // The inode is unchanged, so the bytes went into the existing file. That is how the owner,
        // group and every other hard link keep seeing the new text.
        QCOMPARE(after.st_ino, before.st_ino);
    } else {
        QCOMPARE(*outcome, "failed: " + expectedError.toUtf8());
        QCOMPARE(fileContents(path), original);
    }
    if (secondName)
        QCOMPARE(fileContents(otherName), fileContents(path));
    QCOMPARE(after.st_uid, owner);
    QCOMPARE(after.st_gid, group);
    QCOMPARE(after.st_mode & 07777, mode_t(fileMode));
    // The link count is unchanged, so no name was split off onto a new file.
    QCOMPARE(after.st_nlink, before.st_nlink);
    QCOMPARE(entries(folder), entriesBefore);
    QCOMPARE(filesBelow(home), QStringList()); // the safety copy is gone
}

void TextFileSaverTest::failedSave_onAFullDisk_data()
{
    QTest::addColumn<bool>("secondName");
    QTest::addRow("replaced through a new file") << false;
    // The second name is a hard link, copy.css. The rows cover a file with one name and a file
    // with two.
    QTest::addRow("written in place") << true;
}

void TextFileSaverTest::failedSave_onAFullDisk()
{
    QFETCH(bool, secondName);
    TinyDisk disk;
    if (!disk.isMounted())
        QSKIP("no small file system can be mounted here (it takes root)");
    const QString path = disk.path() + QStringLiteral("/style.css");
    // 1000 bytes fit easily in 64 KB. The 128 KiB replacement below is twice the whole disk, so
    // any save must run out of space.
    const QByteArray original(1000, 'o');
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(original) == original.size());
    file.close();
    if (secondName)
        QVERIFY(::link(QFile::encodeName(path).constData(),
                       QFile::encodeName(disk.path() + QStringLiteral("/copy.css")).constData()) ==
                0);
    const QStringList entriesBefore = entries(disk.path());
    // Listed before the save, so a safety copy that is left behind shows up as a difference.
    const QStringList safetyCopiesBefore = filesBelow(safetyCopyFolder());

    QString error;
    QVERIFY(!saveFileAtomically(path, QByteArray(128 * 1024, 'n'), &error));
    // This is ENOSPC's message text, so the failure is reported as a full disk and not as some
    // other error.
    QCOMPARE(error, QStringLiteral("No space left on device"));
    QCOMPARE(fileContents(path), original);
    QCOMPARE(entries(disk.path()), entriesBefore);
    QCOMPARE(filesBelow(safetyCopyFolder()), safetyCopiesBefore);
}

QTEST_GUILESS_MAIN(TextFileSaverTest)
#include "tst_textFileSaver.moc"
