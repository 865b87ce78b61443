/*
 * Checks that selecting a theme item that is not a plain readable file shows a note in an empty,
 * read-only area and ties no file to it. Such items are a named pipe, a socket, a device, a link
 * to a device, a dangling link, or a file over the size limit. The item is made under the name
 * item.css with POSIX calls before the theme opens. A keystroke and another selection then show
 * that nothing is written and no question is asked. The last test checks that dangling and looping
 * links go to the trash like any other item.
 */
#include "MainWindowFixture.h"
#include "TestTheme.h"
#include "ThemeTree.h"

#include "CodeArea.h"
#include <QStandardPaths>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

// Items that are not regular files, or too large to read, are never opened: selecting one
// shows a note at once and ties nothing.
class TestSpecialItems : public QObject
{
    Q_OBJECT

    // A bound Unix socket at path; the descriptor stays open for the test.
    static int makeSocket(const QString& path)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Value initialisation zeroes sun_path, so the copied path stays NUL-terminated.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        // The path must be shorter than sun_path to leave room for that terminator.
        if (fd < 0 || size_t(native.size()) >= sizeof(address.sun_path))
            return -1;
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        // Binding is what creates the socket's entry at path in the file system.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void selectingSpecialItem_showsItsNoteAndTiesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("note");
        const QString notRegular = QStringLiteral("This item is not a regular file.");
        QTest::addRow("named pipe") << "pipe" << notRegular;
        QTest::addRow("socket") << "socket" << notRegular;
        QTest::addRow("device") << "device" << notRegular;
        // A link to a device is judged by its target, so it gets the same note.
        QTest::addRow("link to a device") << "link to /dev/zero" << notRegular;
        // 300 × 1024 × 1024 bytes is shown as 300.0 MB, since a megabyte here is 1024 × 1024
        // bytes, which is over the 256 MB limit.
        QTest::addRow("huge sparse file")
            << "huge"
            << QStringLiteral("This file is too large to show (300.0 MB; the limit is "
                              "256 MB).");
        QTest::addRow("dangling link")
            << "dangling" << QStringLiteral("This link leads to an item that does not exist.");
    }

    void selectingSpecialItem_showsItsNoteAndTiesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, note);
        TestTheme theme;
        const QString item = theme.pathOf(QStringLiteral("item.css"));
        const QByteArray native = QFile::encodeName(item);
        // -1 means no socket was made, so the guard below closes nothing.
        int socket = -1;
        if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(native.constData(), 0644), 0);
        } else if (kind == QLatin1String("socket")) {
            socket = makeSocket(item);
            QVERIFY(socket >= 0);
        } else if (kind == QLatin1String("device")) {
            // Making a character device fails without privileges, so the row is skipped instead of
            // failing.
            if (::mknod(native.constData(), S_IFCHR | 0644, makedev(1, 5)) != 0)
                QSKIP("Creating a device needs privileges this run does not have");
        } else if (kind == QLatin1String("link to /dev/zero")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), item));
        } else if (kind == QLatin1String("huge")) {
            QFile file(item);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(qint64(300) * 1024 * 1024)); // sparse: takes no room on disk
        } else if (kind == QLatin1String("dangling")) {
            // The link points at gone.css, which is never created.
            QVERIFY(QFile::link(theme.pathOf(QStringLiteral("gone.css")), item));
        }
        // The guard closes the socket on every way out, including a failed check that returns
        // early.
        const auto closeSocket = qScopeGuard([socket] {
            if (socket >= 0)
                ::close(socket);
        });
        // b.css gives a second row to move to afterwards.
        theme.addFile(QStringLiteral("b.css"), "b");

        MainWindowFixture ui;
        ui.openTheme(theme.path());
        // Opening a pipe or reading a device would never return: end the test loudly instead.
        ::alarm(60);
        ui.select(ui.row(QStringLiteral("item.css")));
        ::alarm(0);
        CodeArea* area = ui.textArea();
        QVERIFY(area->isVisible());
        QCOMPARE(area->placeholderText(), note);
        QCOMPARE(area->text(), QString());
        QVERIFY(area->isReadOnly());
        // An empty path means no file is tied to the area.
        QVERIFY(ui.window->currentTextFile().isEmpty());

        // Nothing typed or replaced afterwards is ever written to it.
        ui.tree()->setFocus();
        area->setFocus();
        QTest::keyClicks(area, "x");
        ui.select(ui.row(QStringLiteral("b.css")));
        QCOMPARE(area->text(), QStringLiteral("b"));
        QVERIFY(ui.platform.questions.isEmpty());
        // The sparse file keeps its full size, so it was neither truncated nor rewritten.
        if (kind == QLatin1String("huge"))
            QCOMPARE(QFileInfo(item).size(), qint64(300) * 1024 * 1024);
    }

    void brokenLinks_goToTheTrashLikeAnyItem_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addRow("dangling") << QStringLiteral("gone.css");
        // A link named link.css that points at link.css points at itself, so resolving it loops.
        QTest::addRow("loop") << QStringLiteral("link.css");
    }

    void brokenLinks_goToTheTrashLikeAnyItem()
    {
        QFETCH(QString, target);
        TestTheme theme;
        const QString link = theme.pathOf(QStringLiteral("link.css"));
        // The target is relative, so it resolves inside the theme folder beside the link.
        QVERIFY(QFile::link(target, link));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("link.css")));
        QVERIFY(ui.toolbarEnabled(QStringLiteral("Delete")));
        // Queues a yes for the confirmation that Delete asks for.
        ui.platform.confirmAnswers.enqueue(true);
        ui.clickToolbar(QStringLiteral("Delete"));
        // Exactly the link's own path is trashed, not anything it points to.
        QCOMPARE(ui.platform.trashed, QStringList{link});
        // QFileInfo::isSymLink is true even for a broken link, so false here means the link is
        // gone.
        QVERIFY(!QFileInfo(link).isSymLink());
        QCOMPARE(ui.row(QStringLiteral("link.css")), nullptr);
        QVERIFY(ui.platform.messages.isEmpty());
    }
};

QTEST_MAIN(TestSpecialItems)
#include "tst_specialItems.moc"
