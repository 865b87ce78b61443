#include "FileManager.h"

#include "TestTheme.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace
{
constexpr auto kService = "org.freedesktop.FileManager1";

// A file manager as slow as one being started: it notes what it was asked to show in `record`
// and answers only once the file `release` exists.
class SlowFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    SlowFileManager(QString record, QString release)
        : m_record(std::move(record)), m_release(std::move(release))
    {
    }

public Q_SLOTS:
    // Taking the QDBusMessage lets the slot keep the call and answer later. setDelayedReply stops
    // Qt from sending an empty reply as soon as the slot returns.
    void ShowItems(const QStringList& uris, const QString& /*startup*/, const QDBusMessage& call)
    {
        QFile record(m_record);
        // URIs are joined without a trailing newline, so a single item gives exactly one URL, as
        // the test compares.
        if (record.open(QIODevice::WriteOnly))
            record.write(uris.join(QLatin1Char('\n')).toUtf8());
        call.setDelayedReply(true);
        // The timer polls every 10 ms. It is deleted after the first reply, so the call is
        // answered once.
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, call, poll] {
            if (!QFile::exists(m_release))
                return;
            QDBusConnection::sessionBus().send(call.createReply());
            poll->deleteLater();
        });
        poll->start(10);
    }

private:
    QString m_record;
    QString m_release;
};

// argv[2] is the record path and argv[3] the release path, and main checks that both are present.
// If registration fails it returns 1, so the test's wait for the service name times out.
int runFileManager(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SlowFileManager manager(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    // ExportAllSlots publishes ShowItems under the interface named in Q_CLASSINFO.
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QLatin1String(kService)))
        return 1;
    return app.exec();
}
} // namespace

// Reveal asks the desktop's file manager over D-Bus, on a session bus of the test's own.
class TestReveal : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    // Where the desktop would open a folder when no file manager answers.
    void openedElsewhere(const QUrl& url) { m_openedElsewhere.append(url); }

private Q_SLOTS:
    void initTestCase()
    {
        m_bus.setProgram(QStringLiteral("dbus-daemon"));
        // --nofork keeps the daemon a child that kill can stop, and --print-address=1 writes its
        // address to stdout, where it is read below.
        m_bus.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                            QStringLiteral("--print-address=1")});
        m_bus.start();
        QVERIFY2(m_bus.waitForStarted(), "dbus-daemon is needed (scripts/setup.sh installs it)");
        QTRY_VERIFY(m_bus.canReadLine());
        const QByteArray address = m_bus.readLine().trimmed();
        // Set before the first sessionBus() call in this process, so that this connection goes to
        // the private daemon.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        // The handler is invoked by slot name, so openedElsewhere must remain a slot taking a
        // QUrl.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openedElsewhere");
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        m_bus.kill();
        m_bus.waitForFinished();
    }

    // A file manager that is slow to answer never holds up the window.
    void slowFileManager_isAskedWithoutWaiting()
    {
        TestTheme theme;
        // The item sits in css/, so a fallback would open that folder.
        const QString item = theme.addFile(QStringLiteral("css/style.css"), "a{}\n");
        const QString record = theme.pathOf(QStringLiteral("asked"));
        const QString release = theme.pathOf(QStringLiteral("answer"));
        QProcess manager;
        // The test binary starts itself in file-manager mode.
        manager.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--file-manager"), record, release});
        QVERIFY(manager.waitForStarted());
        QTRY_VERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QLatin1String(kService)));

        m_openedElsewhere.clear();
        FileManager::showItem(item);
        // Had the call waited for the answer, it would have given up and opened the folder.
        QVERIFY(m_openedElsewhere.isEmpty());
        // Retried, because the record is written asynchronously by the other process.
        QTRY_VERIFY(QFile::exists(record));
        QFile asked(record);
        QVERIFY(asked.open(QIODevice::ReadOnly));
        QCOMPARE(asked.readAll(), QUrl::fromLocalFile(item).toString().toUtf8());

        // Once it answers, nothing else opens.
        QFile answer(release);
        QVERIFY(answer.open(QIODevice::WriteOnly));
        answer.close();
        QTest::qWait(300);
        QVERIFY(m_openedElsewhere.isEmpty());
        manager.kill();
        manager.waitForFinished();
    }

    void noFileManager_opensTheFolder()
    {
        TestTheme theme;
        const QString item = theme.addFile(QStringLiteral("css/style.css"), "a{}\n");
        QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QLatin1String(kService)));
        m_openedElsewhere.clear();
        FileManager::showItem(item);
        QTRY_COMPARE(m_openedElsewhere,
                     QList<QUrl>{QUrl::fromLocalFile(theme.pathOf(QStringLiteral("css")))});
    }

private:
    QProcess m_bus;
    QList<QUrl> m_openedElsewhere;
};

int main(int argc, char** argv)
{
    // File-manager mode runs before any Qt Test setup, so the child process never runs the tests.
    if (argc == 4 && qstrcmp(argv[1], "--file-manager") == 0)
        return runFileManager(argc, argv);
    QGuiApplication app(argc, argv);
    TestReveal test;
    // Records this source file's location for Qt Test before the tests run.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reveal.moc"
