/*
 * Runs the version check end to end against LocalHttpServer. A main-window fixture starts a check
 * against the server's site, the test waits for the window's VersionCheckSocket child to be
 * deleted, and then looks for a visible NewVersionWindow prompt. Rows cover good, wrong, huge,
 * endless and silent answers, redirects within a hop limit and across schemes, the prompt's
 * buttons, and the start-up setting. Several tests also wait until the server sees every
 * connection closed. cleanup removes the saved preferences file, so one test's setting does not
 * reach the next.
 */
#include "LocalHttpServer.h"
#include "MainWindowFixture.h"
#include "NewVersionWindow.h"
#include "Settings.h"
#include "StartVersionCheck.h"
#include "VersionCheck.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace
{

// The path the check requests under the site; each test serves its answer here.
const QString versionInfoPath = QStringLiteral("/VersionInfo/Vellumary.txt");
const QString newerPrompt = QStringLiteral(
    "There is a newer version of Vellumary available. Would you like to download it now?");

// Scans the top-level widgets for a visible prompt; a hidden or closed prompt counts as none, so
// nullptr means no question is on screen.
NewVersionWindow* shownPrompt()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* prompt = qobject_cast<NewVersionWindow*>(window);
        if (prompt && prompt->isVisible())
            return prompt;
    }
    return nullptr;
}

QByteArray redirectTo(const QByteArray& location)
{
    // A 302 with an empty body; the rows fill in a path, a whole address or a placeholder as its
    // Location.
    return "HTTP/1.1 302 Found\r\nLocation: " + location +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

QByteArray padded(const QByteArray& text, qsizetype size)
{
    // Pads text with 'x' to exactly size bytes, so a 16-byte newer text padded to maximumBody
    // still reads as a newer version in its first two lines; size must be at least text.size().
    return text + QByteArray(size - text.size(), 'x');
}

// Ticks every 10 ms and keeps the longest wait the event loop made it suffer.
class Heartbeat
{
public:
    Heartbeat()
    {
        m_clock.start();
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        m_timer.start(10);
    }
    // The time since the last tick is also counted, so a stall still going on when asked is not
    // missed.
    qint64 longestPauseMs() const { return std::max(m_longest, m_clock.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

// A site where nothing listens.
QUrl closedSite()
{
    // The server binds a free port and then closes it, so a connection to that port finds no
    // listener.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

} // namespace

class VersionCheckTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void openingTheMainWindowOffersANewerVersion();
    void answerFromTheSite_data();
    void answerFromTheSite();
    void promptButtons_data();
    void promptButtons();
    void endlessHeaders_giveUpWithinTheDeadlineWithoutPausingTheWindow();
    void redirectChain_data();
    void redirectChain();
    void settingAtStart_data();
    void settingAtStart();
    void cleanup() { QFile::remove(Settings().preferencesFilePath()); }
};

void VersionCheckTest::openingTheMainWindowOffersANewerVersion()
{
    LocalHttpServer server;
    // The body uses CRLF line ends, and a fixture given the site is expected to start the check by
    // itself at start-up.
    server.respond(versionInfoPath, LocalHttpServer::ok("Vellumary\r\n1.1\r\n"));
    MainWindowFixture ui(server.site());
    // In builds without the check, the window must not even create the socket.
    if (!VersionCheck::isBuiltIn()) {
        QVERIFY(!ui.window->findChild<VersionCheckSocket*>());
        QSKIP("The version check is left out of this build");
    }

    // The check runs through the event loop, so the test polls for up to 30 s.
    QTRY_VERIFY_WITH_TIMEOUT(shownPrompt(), 30000);
    NewVersionWindow* prompt = shownPrompt();
    QCOMPARE(server.requestedPaths, QStringList{versionInfoPath});
    QCOMPARE(VersionCheck::theAppName, QStringLiteral("Vellumary"));
    QCOMPARE(VersionCheck::theVersionString, QStringLiteral("1.1"));

    // The prompt has a fixed size and no title, blocks the whole application and makes Download
    // Now the default; no URL is opened until a button is pressed.
    QCOMPARE(prompt->size(), QSize(476, 161));
    QVERIFY(prompt->windowTitle().isEmpty());
    QCOMPARE(prompt->windowModality(), Qt::ApplicationModal);
    QCOMPARE(prompt->promptLabel->text(), newerPrompt);
    QCOMPARE(prompt->downloadNowButton->text(), QStringLiteral("Download Now"));
    QVERIFY(prompt->downloadNowButton->isDefault());
    QCOMPARE(prompt->downloadLaterButton->text(), QStringLiteral("Download Later"));
    QVERIFY(!prompt->downloadLaterButton->isDefault());
    QVERIFY(!prompt->logo->pixmap().isNull());
    QVERIFY(ui.platform.openedUrls.isEmpty());
}

void VersionCheckTest::answerFromTheSite_data()
{
    QTest::addColumn<QByteArray>("answer"); // raw HTTP; "never", "endless", "nobody" behave so
    QTest::addColumn<bool>("prompted");

    const QByteArray newer = "Vellumary\n1.0.1\n";
    // cap is the largest body the check accepts; the rows below sit at it, one past it, and far
    // past it.
    const qint64 cap = VersionCheckSocket::maximumBody;
    QTest::addRow("newer version") << LocalHttpServer::ok(newer) << true;
    QTest::addRow("same version") << LocalHttpServer::ok("Vellumary\n1.0\n") << false;
    QTest::addRow("older version") << LocalHttpServer::ok("Vellumary\n0.9\n") << false;
    QTest::addRow("one line") << LocalHttpServer::ok("Vellumary\n") << false;
    QTest::addRow("empty body") << LocalHttpServer::ok({}) << false;
    // The explicit size of 7 keeps the embedded NUL in the body.
    QTest::addRow("garbage") << LocalHttpServer::ok(QByteArray("\x89\0\xff\r\n\x01\x02", 7))
                             << false;
    // The length 16 matches the 16-byte newer body; a non-200 status must not prompt even though a
    // newer version is in it.
    QTest::addRow("error page with a newer version")
        << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 16\r\nConnection: close\r\n\r\n" +
                      newer)
        << false;
    QTest::addRow("server error with a newer version")
        << QByteArray("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 16\r\n"
                      "Connection: close\r\n\r\n" +
                      newer)
        << false;
    QTest::addRow("not HTTP") << QByteArray("Vellumary\n2\n") << false;
    QTest::addRow("hangs up without answering") << QByteArray() << false;
    QTest::addRow("never answers") << QByteArray("never") << false;
    QTest::addRow("nobody listening") << QByteArray("nobody") << false;
    QTest::addRow("body as long as allowed") << LocalHttpServer::ok(padded(newer, cap)) << true;
    QTest::addRow("body one byte too long") << LocalHttpServer::ok(padded(newer, cap + 1)) << false;
    QTest::addRow("huge body, its length told")
        << LocalHttpServer::ok(padded(newer, 8 * 1024 * 1024)) << false;
    // These words pick a server behaviour instead of raw bytes; answerFromTheSite maps them.
    QTest::addRow("huge body, streamed") << QByteArray("endless") << false;
    QTest::addRow("redirect on the same site") << redirectTo("/moved/Vellumary.txt") << true;
    // answerFromTheSite replaces %FILE% with a file: address of a temporary file holding a newer
    // version, and %HTTPS% with the server's own address under the https scheme.
    QTest::addRow("redirect to a local file") << redirectTo("%FILE%") << false;
    QTest::addRow("redirect to https") << redirectTo("%HTTPS%") << false;
}

void VersionCheckTest::answerFromTheSite()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, prompted);
    if (!VersionCheck::isBuiltIn())
        QSKIP("The version check is left out of this build");

    const QByteArray newer = "Vellumary\n1.0.1\n";
    LocalHttpServer server;
    server.respond(QStringLiteral("/moved/Vellumary.txt"), LocalHttpServer::ok(newer));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile localFile(folder.filePath(QStringLiteral("Vellumary.txt")));
    QVERIFY(localFile.open(QIODevice::WriteOnly));
    localFile.write(newer);
    localFile.close();
    // The file holds a newer version, so a prompt in this row would show that a redirect to file:
    // was followed.
    answer.replace("%FILE%", QUrl::fromLocalFile(localFile.fileName()).toEncoded());
    QUrl secure = server.site();
    secure.setScheme(QStringLiteral("https"));
    secure.setPath(QStringLiteral("/moved/Vellumary.txt"));
    answer.replace("%HTTPS%", secure.toEncoded());
    // "never" and "endless" choose a server behaviour; every other answer, "nobody" included, is
    // served as written, though for "nobody" the check is pointed elsewhere.
    if (answer == "never")
        server.neverAnswer(versionInfoPath);
    else if (answer == "endless")
        server.sendEndlessBody(versionInfoPath, newer);
    else
        server.respond(versionInfoPath, answer);

    MainWindowFixture ui;
    // For "nobody" the check goes to a port with no listener, so this server is never asked.
    VersionCheck::setMakerSite(answer == "nobody" ? closedSite() : server.site());
    // The 1 s deadline is what ends the "never answers" row; the waits below allow far longer.
    VersionCheck::doVersionCheck(ui.window, 1s);
    QPointer<VersionCheckSocket> socket = ui.window->findChild<VersionCheckSocket*>();
    QVERIFY(socket);
    // The socket deleting itself marks the end of the check whatever the outcome, and the QPointer
    // turns null then.
    QTRY_VERIFY_WITH_TIMEOUT(!socket, 60000);

    NewVersionWindow* prompt = shownPrompt();
    QCOMPARE(prompt != nullptr, prompted);
    if (prompt)
        QCOMPARE(prompt->promptLabel->text(), newerPrompt);
    if (answer != "nobody")
        QCOMPARE(server.requestedPaths.value(0), versionInfoPath);
    // A redirect that changes the scheme is not followed at all.
    if (answer.contains("Location: https:"))
        QCOMPARE(server.connectionsAccepted, 1);
    // Nothing is left open, and no more was taken than the check allows.
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 30000);
    // Staying below endlessLimit shows that the check hung up on the endless body before the
    // server's own cut-off.
    QVERIFY(server.bytesSent < LocalHttpServer::endlessLimit);
}

void VersionCheckTest::promptButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("downloads");

    QTest::addRow("Download Now") << "Download Now" << true;
    QTest::addRow("Download Later") << "Download Later" << false;
    QTest::addRow("close box") << "" << false;
}

void VersionCheckTest::promptButtons()
{
    QFETCH(QString, button);
    QFETCH(bool, downloads);

    MainWindowFixture ui;
    const QUrl site(QStringLiteral("http://maker.example:8080/site"));
    VersionCheck::setMakerSite(site);
    // The body is handed over directly, without the network; version 2 opens the prompt at once.
    VersionCheck::DownloadComplete(ui.window, "Vellumary\n2\n");
    QPointer<NewVersionWindow> prompt = shownPrompt();
    QVERIFY(prompt);
    // A second newer answer while the prompt is open does not ask again.
    VersionCheck::DownloadComplete(ui.window, "Vellumary\n3\n");
    int prompts = 0;
    // Each visible prompt adds true, that is 1, to the count.
    for (QWidget* window : QApplication::topLevelWidgets())
        prompts += qobject_cast<NewVersionWindow*>(window) && window->isVisible();
    QCOMPARE(prompts, 1);

    if (button.isEmpty()) {
        // Closing the window stands for the close box.
        prompt->close();
    } else {
        QPushButton* pressed = nullptr;
        // Buttons are found by label, so an unknown label leaves pressed null and the test fails
        // at the next check.
        for (QPushButton* candidate : prompt->findChildren<QPushButton*>()) {
            if (candidate->text() == button)
                pressed = candidate;
        }
        QVERIFY(pressed);
        QTest::mouseClick(pressed, Qt::LeftButton);
    }
    // Each of the three choices must make the prompt go away, turning the QPointer null.
    QTRY_VERIFY(!prompt);

    // Only Download Now opens an address: the archive name appended to the site's path, port kept.
    const QList<QUrl> expected{
        QUrl(QStringLiteral("http://maker.example:8080/site/vellumary.zip"))};
    QCOMPARE(ui.platform.openedUrls, downloads ? expected : QList<QUrl>());
}

void VersionCheckTest::endlessHeaders_giveUpWithinTheDeadlineWithoutPausingTheWindow()
{
    if (!VersionCheck::isBuiltIn())
        QSKIP("The version check is left out of this build");
    LocalHttpServer server;
    server.sendEndlessHeaders(versionInfoPath);
    MainWindowFixture ui;
    VersionCheck::setMakerSite(server.site());

    // The heartbeat starts before the check, so any blocking during the check counts.
    const Heartbeat heartbeat;
    QElapsedTimer clock;
    clock.start();
    constexpr auto deadline = 3s;
    VersionCheck::doVersionCheck(ui.window, deadline);
    QPointer<VersionCheckSocket> socket = ui.window->findChild<VersionCheckSocket*>();
    QVERIFY(socket);
    QTRY_VERIFY_WITH_TIMEOUT(!socket, 30000);
    // The socket must be gone before the 3 s deadline, measured from just before the check
    // started.
    QVERIFY2(clock.elapsed() < std::chrono::milliseconds(deadline).count(),
             qPrintable(QString::number(clock.elapsed())));
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 30000);
    QTest::qWait(200); // whatever the check left to be deleted later is gone too
    // No tick came more than 100 ms late, so the endless headers never blocked the event loop for
    // long.
    QVERIFY2(heartbeat.longestPauseMs() < 100,
             qPrintable(QString::number(heartbeat.longestPauseMs())));
    // The check read no more than a few kilobytes of headers before it hung up: what the
    // server got out meanwhile is only what the connection itself holds.
    QVERIFY2(server.bytesSent < 1024 * 1024, qPrintable(QString::number(server.bytesSent)));
    QVERIFY(!shownPrompt());
}

void VersionCheckTest::redirectChain_data()
{
    QTest::addColumn<int>("hops");
    QTest::addColumn<bool>("prompted");

    QTest::addRow("3 hops") << 3 << true;
    QTest::addRow("5 hops") << 5 << true;
    QTest::addRow("6 hops") << 6 << false;
}

void VersionCheckTest::redirectChain()
{
    QFETCH(int, hops);
    QFETCH(bool, prompted);
    if (!VersionCheck::isBuiltIn())
        QSKIP("The version check is left out of this build");

    LocalHttpServer server;
    QStringList chain{versionInfoPath};
    // chain holds hops + 1 paths: the version path, hop1 up to hop(hops-1), then the answer path;
    // 3 hops gives 4 paths.
    for (int hop = 1; hop < hops; ++hop)
        chain.append(QStringLiteral("/hop%1/Vellumary.txt").arg(hop));
    chain.append(QStringLiteral("/answer/Vellumary.txt"));
    for (int hop = 0; hop < hops; ++hop) {
        // Both forms of a location: on the same site as a whole address, and as a path.
        QUrl next = server.site();
        next.setPath(chain.at(hop + 1));
        // Even hops redirect by whole address and odd hops by path alone, so both forms appear
        // along the chain.
        server.respond(chain.at(hop),
                       redirectTo(hop % 2 ? chain.at(hop + 1).toUtf8() : next.toEncoded()));
    }
    server.respond(chain.last(), LocalHttpServer::ok("Vellumary\n1.0.1\n"));

    MainWindowFixture ui;
    VersionCheck::setMakerSite(server.site());
    VersionCheck::doVersionCheck(ui.window, 5s);
    QPointer<VersionCheckSocket> socket = ui.window->findChild<VersionCheckSocket*>();
    QVERIFY(socket);
    QTRY_VERIFY_WITH_TIMEOUT(!socket, 30000);

    NewVersionWindow* prompt = shownPrompt();
    QCOMPARE(prompt != nullptr, prompted);
    if (prompt)
        QCOMPARE(prompt->promptLabel->text(), newerPrompt);
    // Each address asked once; a sixth redirect is not followed.
    QCOMPARE(server.requestedPaths, prompted ? chain : chain.mid(0, 6));
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 30000);
}

void VersionCheckTest::settingAtStart_data()
{
    QTest::addColumn<bool>("check");
    QTest::addRow("on") << true;
    QTest::addRow("off") << false;
}

void VersionCheckTest::settingAtStart()
{
    QFETCH(bool, check);
    if (!VersionCheck::isBuiltIn())
        QSKIP("The version check is left out of this build");
    LocalHttpServer server;
    server.respond(versionInfoPath, LocalHttpServer::ok("Vellumary\n2\n"));
    Settings saved;
    // The setting is saved before the fixture is built, so the application reads it from the file
    // at start-up.
    saved.preferences().checkForNewVersions = check;
    saved.savePreferences();

    MainWindowFixture ui(server.site());
    QCOMPARE(ui.app.settings().preferences().checkForNewVersions, check);
    if (check) {
        QTRY_VERIFY_WITH_TIMEOUT(shownPrompt(), 30000);
        QCOMPARE(server.requestedPaths, QStringList{versionInfoPath});
        return;
    }
    QVERIFY(!ui.window->findChild<VersionCheckSocket*>());
    // Half a second gives a late-starting check time to reach the server, which would show as a
    // connection.
    QTest::qWait(500);
    QCOMPARE(server.connectionsAccepted, 0);
    QVERIFY(!shownPrompt());
}

QTEST_MAIN(VersionCheckTest)
#include "tst_versionCheck.moc"
