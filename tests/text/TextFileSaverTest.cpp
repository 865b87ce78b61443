#include "browser/text/TextFileSaver.h"

#include "TestTheme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class TextFileSaverTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void save_replacesContentsAndKeepsPermissions_data();
    void save_replacesContentsAndKeepsPermissions();
    void save_throughSymbolicLink_keepsTheLink();
    void save_asRoot_keepsTheOwner();
    void failedSave_leavesTheOriginalWhole_data();
    void failedSave_leavesTheOriginalWhole();
};

namespace
{

mode_t modeOf(const QString& path)
{
    struct stat status {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Saves in a child process whose files may not grow beyond a few bytes, as on a full disk;
// root cannot write past that limit either. Returns whether the child's save succeeded.
bool saveWithFileSizeLimit(const QString& path, const QByteArray& bytes)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_IGN);
        QString error;
        const bool saved = saveFileAtomically(path, bytes, &error);
        ::_exit(saved ? 0 : error.isEmpty() ? 2 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 2)
        qFatal("the child did not report a failed save with its reason");
    return WEXITSTATUS(status) == 0;
}

} // namespace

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
    QVERIFY(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)) == 0);

    QString error;
    QVERIFY(saveFileAtomically(path, "body {}\n", &error));
    QCOMPARE(fileContents(path), QByteArray("body {}\n"));
    QCOMPARE(static_cast<int>(modeOf(path)), mode);
    QCOMPARE(entries(theme.pathOf("css")), QStringList{"style.css"});
}

void TextFileSaverTest::save_throughSymbolicLink_keepsTheLink()
{
    TestTheme theme;
    const QString target = theme.addFile("shared/base.css", "old\n");
    theme.addFolder("css");
    const QString link = theme.pathOf("css/base.css");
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
    QTest::addRow("write-protected file") << "write-protected file";
    QTest::addRow("folder not writable") << "folder not writable";
    QTest::addRow("a folder at the path") << "a folder at the path";
}

void TextFileSaverTest::failedSave_leavesTheOriginalWhole()
{
    QFETCH(QString, failure);
    TestTheme theme;
    const QByteArray original = "body { color: red; }\n";
    QString path = theme.addFile("css/style.css", original);
    const QByteArray folder = QFile::encodeName(theme.pathOf("css"));
    const QByteArray replacement(64 * 1024, 'x');

    bool saved = true;
    if (failure == "disk full") {
        saved = saveWithFileSizeLimit(path, replacement);
    } else if (failure == "disk full, short text") {
        // Small enough to sit in a write buffer until the file is closed.
        saved = saveWithFileSizeLimit(path, replacement.left(100));
    } else {
        if (failure == "a folder at the path") {
            path = theme.addFolder("css/folder.css");
        } else if (::geteuid() == 0) {
            QSKIP("root writes regardless of permission bits");
        } else if (failure == "write-protected file") {
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
        } else {
            QVERIFY(::chmod(folder.constData(), 0555) == 0);
        }
        QString error;
        saved = saveFileAtomically(path, replacement, &error);
        QVERIFY(saved || !error.isEmpty());
        ::chmod(folder.constData(), 0755);
    }

    QVERIFY(!saved);
    QCOMPARE(fileContents(theme.pathOf("css/style.css")), original);
    QStringList expected{"style.css"};
    if (failure == "a folder at the path")
        expected.prepend("folder.css");
    QCOMPARE(entries(theme.pathOf("css")), expected);
}

QTEST_GUILESS_MAIN(TextFileSaverTest)
#include "TextFileSaverTest.moc"
