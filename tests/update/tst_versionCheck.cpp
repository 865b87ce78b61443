#include "LocalHttpServer.h"
#include "MainWindowFixture.h"
#include "update/StartVersionCheck.h"
#include "update/VersionCheck.h"
#include "update/newVersionWindow.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace
{

const QString versionInfoPath = QStringLiteral("/VersionInfo/Vellumary.txt");
const QString newerPrompt = QStringLiteral(
    "There is a newer version of Vellumary available. Would you like to download it now?");

newVersionWindow* shownPrompt()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* prompt = qobject_cast<newVersionWindow*>(window);
        if (prompt && prompt->isVisible())
            return prompt;
    }
    return nullptr;
}

QByteArray redirectTo(const QByteArray& location)
{
    return "HTTP/1.1 302 Found\r\nLocation: " + location +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

QByteArray padded(const QByteArray& text, qsizetype size)
{
    return text + QByteArray(size - text.size(), 'x');
}

// A site where nothing listens.
QUrl closedSite()
{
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
};

void VersionCheckTest::openingTheMainWindowOffersANewerVersion()
{
    LocalHttpServer server;
    server.respond(versionInfoPath, LocalHttpServer::ok("Vellumary\r\n1.1\r\n"));
    MainWindowFixture ui(server.site());
    if (!VersionCheck::isBuiltIn()) {
        QVERIFY(!ui.window->findChild<VersionCheckSocket*>());
        QSKIP("The version check is left out of this build");
    }

    QTRY_VERIFY_WITH_TIMEOUT(shownPrompt(), 30000);
    newVersionWindow* prompt = shownPrompt();
    QCOMPARE(server.requestedPaths, QStringList{versionInfoPath});
    QCOMPARE(VersionCheck::theAppName, QStringLiteral("Vellumary"));
    QCOMPARE(VersionCheck::theVersionString, QStringLiteral("1.1"));

    QCOMPARE(prompt->size(), QSize(476, 161));
    QVERIFY(prompt->windowTitle().isEmpty());
    QCOMPARE(prompt->windowModality(), Qt::ApplicationModal);
    QCOMPARE(prompt->StaticText1->text(), newerPrompt);
    QCOMPARE(prompt->PushButton1->text(), QStringLiteral("Download Now"));
    QVERIFY(prompt->PushButton1->isDefault());
    QCOMPARE(prompt->PushButton2->text(), QStringLiteral("Download Later"));
    QVERIFY(!prompt->PushButton2->isDefault());
    QVERIFY(!prompt->Canvas1->pixmap().isNull());
    QVERIFY(ui.platform.openedUrls.isEmpty());
}

void VersionCheckTest::answerFromTheSite_data()
{
    QTest::addColumn<QByteArray>("answer"); // raw HTTP; "never", "endless", "nobody" behave so
    QTest::addColumn<bool>("prompted");

    const QByteArray newer = "Vellumary\n1.0.1\n";
    const qint64 cap = VersionCheckSocket::maximumBody;
    QTest::addRow("newer version") << LocalHttpServer::ok(newer) << true;
    QTest::addRow("same version") << LocalHttpServer::ok("Vellumary\n1.0\n") << false;
    QTest::addRow("older version") << LocalHttpServer::ok("Vellumary\n0.9\n") << false;
    QTest::addRow("one line") << LocalHttpServer::ok("Vellumary\n") << false;
    QTest::addRow("empty body") << LocalHttpServer::ok({}) << false;
    QTest::addRow("garbage") << LocalHttpServer::ok(QByteArray("\x89\0\xff\r\n\x01\x02", 7))
                             << false;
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
    QTest::addRow("huge body, streamed") << QByteArray("endless") << false;
    QTest::addRow("redirect on the same site") << redirectTo("/moved/Vellumary.txt") << true;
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
    answer.replace("%FILE%", QUrl::fromLocalFile(localFile.fileName()).toEncoded());
    QUrl secure = server.site();
    secure.setScheme(QStringLiteral("https"));
    secure.setPath(QStringLiteral("/moved/Vellumary.txt"));
    answer.replace("%HTTPS%", secure.toEncoded());
    if (answer == "never")
        server.neverAnswer(versionInfoPath);
    else if (answer == "endless")
        server.sendEndlessBody(versionInfoPath, newer);
    else
        server.respond(versionInfoPath, answer);

    MainWindowFixture ui;
    VersionCheck::setMakerSite(answer == "nobody" ? closedSite() : server.site());
    VersionCheck::doVersionCheck(ui.window, 1s);
    QPointer<VersionCheckSocket> socket = ui.window->findChild<VersionCheckSocket*>();
    QVERIFY(socket);
    QTRY_VERIFY_WITH_TIMEOUT(!socket, 60000);

    newVersionWindow* prompt = shownPrompt();
    QCOMPARE(prompt != nullptr, prompted);
    if (prompt)
        QCOMPARE(prompt->StaticText1->text(), newerPrompt);
    if (answer != "nobody")
        QCOMPARE(server.requestedPaths.value(0), versionInfoPath);
    // A redirect that changes the scheme is not followed at all.
    if (answer.contains("Location: https:"))
        QCOMPARE(server.connectionsAccepted, 1);
    // Nothing is left open, and no more was taken than the check allows.
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 30000);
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
    VersionCheck::DownloadComplete(ui.window, "Vellumary\n2\n");
    QPointer<newVersionWindow> prompt = shownPrompt();
    QVERIFY(prompt);
    // A second newer answer while the prompt is open does not ask again.
    VersionCheck::DownloadComplete(ui.window, "Vellumary\n3\n");
    int prompts = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        prompts += qobject_cast<newVersionWindow*>(window) && window->isVisible();
    QCOMPARE(prompts, 1);

    if (button.isEmpty()) {
        prompt->close();
    } else {
        QPushButton* pressed = nullptr;
        for (QPushButton* candidate : prompt->findChildren<QPushButton*>()) {
            if (candidate->text() == button)
                pressed = candidate;
        }
        QVERIFY(pressed);
        QTest::mouseClick(pressed, Qt::LeftButton);
    }
    QTRY_VERIFY(!prompt);

    const QList<QUrl> expected{
        QUrl(QStringLiteral("http://maker.example:8080/site/vellumary.zip"))};
    QCOMPARE(ui.platform.openedUrls, downloads ? expected : QList<QUrl>());
}

QTEST_MAIN(VersionCheckTest)
#include "tst_versionCheck.moc"
