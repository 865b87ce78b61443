#include "LocalHttpServer.h"
#include "MainMenuBar.h"
#include "MainWindowFixture.h"
#include "PagePreview.h"
#include "PreviewTesting.h"
#include "Settings.h"
#include "TestTheme.h"
#include "ThemeTree.h"

#include "CodeArea.h"
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>

using namespace PreviewTesting;

// A downloaded theme's pages are hostile until shown otherwise: the preview keeps them from
// reaching the network, the window and the user's files.
class TestPageSealing : public QObject
{
    Q_OBJECT

    // Turns "Page Preview loads from other hosts" on or off in the Preferences window, as the
    // user does.
    static void setOtherHosts(MainWindowFixture& ui, bool allowed)
    {
        ui.menus()->preferences->trigger();
        QCheckBox* box = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!box && top->isVisible())
                box = top->findChild<QCheckBox*>(QStringLiteral("CheckBoxOtherHosts"));
        }
        QVERIFY(box);
        box->setChecked(allowed);
        QCOMPARE(ui.app.settings().preferences().previewLoadsOtherHosts, allowed);
    }

private Q_SLOTS:
    // With other hosts off, a page's WebRTC gathers nothing and sends nothing: no STUN, no TURN
    // over UDP or TCP, not even from a frame the page makes. Allowed, it reaches the host at
    // once, without the preview being shown again.
    void webRtc_sendsNothingUntilOtherHostsAreAllowed()
    {
        QUdpSocket udp;
        QVERIFY(udp.bind(QHostAddress::LocalHost, 0));
        QTcpServer tcp;
        QVERIFY(tcp.listen(QHostAddress::LocalHost, 0));
        const QByteArray servers =
            QStringLiteral(
                "[{urls: 'stun:127.0.0.1:%1'}, {urls: 'turn:127.0.0.1:%2?transport=tcp', "
                "username: document.title, credential: 'c'}, "
                "{urls: 'turn:127.0.0.1:%1?transport=udp', username: 'u', "
                "credential: 'c'}]")
                .arg(udp.localPort())
                .arg(tcp.serverPort())
                .toUtf8();
        TestTheme theme;
        theme.addFile(QStringLiteral("index.html"),
                      "<!DOCTYPE html><html><head><title>secret</title></head><body><script>\n"
                      "window.tried = [];\n"
                      "function gather(name, Connection) {\n"
                      "  try {\n"
                      "    const pc = new Connection({iceServers: " +
                          servers +
                          "});\n"
                          "    pc.createDataChannel('x');\n"
                          "    pc.createOffer().then(offer => pc.setLocalDescription(offer));\n"
                          "    window.tried.push(name);\n"
                          "  } catch (e) {}\n"
                          "}\n"
                          "gather('page', window.RTCPeerConnection);\n"
                          "gather('prefixed', window.webkitRTCPeerConnection);\n"
                          "</script>\n"
                          // Frames the page makes, reached before any script could run in them.
                          "<iframe id=\"parsed\"></iframe><script>\n"
                          "gather('parsed', window[0].RTCPeerConnection);\n"
                          "const frame = document.createElement('iframe');\n"
                          "document.body.appendChild(frame);\n"
                          "gather('made', frame.contentWindow.RTCPeerConnection);\n"
                          "gather('indexed', window[window.length - 1].RTCPeerConnection);\n"
                          "const holder = document.createElement('div');\n"
                          "holder.innerHTML = '<iframe></iframe>';\n"
                          "document.body.append(holder);\n"
                          "gather('markup', window[window.length - 1].RTCPeerConnection);\n"
                          "const inner = frame.contentWindow.document;\n"
                          "inner.body.appendChild(inner.createElement('iframe'));\n"
                          "gather('nested', frame.contentWindow[0].RTCPeerConnection);\n"
                          "</script></body></html>\n");
        MainWindowFixture ui;
        ui.app.settings().preferences().previewLoadsOtherHosts = false;
        ui.openTheme(theme.path());
        PagePreview* preview = showPreview(ui, QStringLiteral("index.html"));
        QVERIFY(preview);

        QTest::qWait(3000);
        QVERIFY(!udp.hasPendingDatagrams());
        QVERIFY(!tcp.hasPendingConnections());
        QCOMPARE(evaluate(*preview, QStringLiteral("window.tried.join()")).toString(), QString());

        // The listeners hear a page that is let through.
        QSignalSpy loaded(preview, &PagePreview::pageLoaded);
        setOtherHosts(ui, true);
        QVERIFY(loaded.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(udp.hasPendingDatagrams(), 10000);
        QVERIFY(evaluate(*preview, QStringLiteral("window.tried.length")).toInt() > 0);
    }

    // The setting reaches the page shown both ways, at once.
    void otherHostsSetting_appliesToTheShownPage()
    {
        LocalHttpServer server;
        const QByteArray sheet("#first { color: rgb(0, 128, 0); }");
        server.respond(QStringLiteral("/remote.css"),
                       "HTTP/1.1 200 OK\r\nContent-Type: text/css\r\nContent-Length: " +
                           QByteArray::number(sheet.size()) + "\r\nConnection: close\r\n\r\n" +
                           sheet);
        TestTheme theme;
        theme.addFile(QStringLiteral("index.html"),
                      "<!DOCTYPE html><html><head><link rel=\"stylesheet\" href=\"" +
                          server.site().toEncoded() +
                          "/remote.css\"></head><body><p id=\"first\">x</p></body></html>\n");
        MainWindowFixture ui;
        ui.app.settings().preferences().previewLoadsOtherHosts = false;
        ui.openTheme(theme.path());
        PagePreview* preview = showPreview(ui, QStringLiteral("index.html"));
        QVERIFY(preview);
        const QString color =
            QStringLiteral("getComputedStyle(document.getElementById('first')).color");
        QCOMPARE(evaluate(*preview, color).toString(), QStringLiteral("rgb(0, 0, 0)"));
        QCOMPARE(server.connectionsAccepted, 0);

        setOtherHosts(ui, true);
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(*preview, color).toString(),
                                  QStringLiteral("rgb(0, 128, 0)"), 10000);
        const int asked = server.connectionsAccepted;
        QVERIFY(asked > 0);

        QSignalSpy loaded(preview, &PagePreview::pageLoaded);
        setOtherHosts(ui, false);
        QVERIFY(loaded.wait(10000));
        QCOMPARE(evaluate(*preview, color).toString(), QStringLiteral("rgb(0, 0, 0)"));
        // And the refreshes that follow edits ask nothing either.
        ui.textArea()->setFocus();
        ui.textArea()->SendScintilla(CodeArea::SCI_DOCUMENTEND);
        QTest::keyClicks(ui.textArea(), "<p id=\"typed\">typed</p>");
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(*preview, QStringLiteral("!!document.getElementById('typed')")).toBool(),
            10000);
        QCOMPARE(server.connectionsAccepted, asked);
    }

    // alert(), confirm(), prompt() and "leave this page?" answer at once: no dialog takes the
    // window, keys go on reaching the text, and the preview follows every edit.
    void pageDialogs_answerAtOnce()
    {
        TestTheme theme;
        const QString page = theme.addFile(
            QStringLiteral("index.html"),
            "<!DOCTYPE html><html><body><p id=\"first\">x</p><script>\n"
            "window.asked = 0;\n"
            "window.onbeforeunload = e => { e.preventDefault(); return e.returnValue = 'stay'; };\n"
            "document.addEventListener('click', () => {});\n"
            "setInterval(() => {\n"
            "  alert('one');\n"
            "  window.confirmed = confirm('two');\n"
            "  window.prompted = prompt('three', 'default');\n"
            "  window.asked++;\n"
            "}, 20);\n"
            "</script></body></html>\n");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        PagePreview* preview = showPreview(ui, QStringLiteral("index.html"));
        QVERIFY(preview);
        // A click in the page gives it the user's gesture that "leave this page?" needs.
        QWidget* view = preview->pane()->findChild<QWidget*>(QStringLiteral("PageView"));
        QVERIFY(view);
        QTest::mouseClick(view->focusProxy() ? view->focusProxy() : view, Qt::LeftButton, {},
                          QPoint(10, 10));

        QTRY_VERIFY_WITH_TIMEOUT(evaluate(*preview, QStringLiteral("window.asked")).toInt() > 10,
                                 10000);
        QCOMPARE(evaluate(*preview, QStringLiteral("window.confirmed")).toBool(), false);
        QCOMPARE(evaluate(*preview, QStringLiteral("window.prompted === null")).toBool(), true);
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY2(!(top->isVisible() && top->isModal()), qPrintable(top->objectName()));

        for (const char* key : {"a", "b", "c", "d"}) {
            ui.textArea()->setFocus();
            ui.textArea()->SendScintilla(CodeArea::SCI_DOCUMENTEND);
            QTest::keyClicks(ui.textArea(), QLatin1String(key));
            QTest::qWait(300);
        }
        QVERIFY(ui.textArea()->text().endsWith(QStringLiteral("abcd")));
        // The edits are followed though the page asked to stay.
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(*preview, QStringLiteral("document.body.textContent.includes('abcd')"))
                .toBool(),
            10000);
        QVERIFY(contentsOf(page).endsWith("</html>\n"));
    }

    // A page that moves itself (meta refresh, location) does not keep the preview where it
    // went: a refresh shows the selected page.
    void pageThatMovesItself_refreshShowsTheSelectedPage()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral("other.html"), "<p id=\"other\">other</p>\n");
        theme.addFile(QStringLiteral("index.html"),
                      "<meta http-equiv=\"refresh\" content=\"0; url=other.html\">\n");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("index.html")));
        auto* preview = ui.window->findChild<PagePreview*>();
        QVERIFY(preview);
        ui.menus()->pagePreview->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(*preview, QStringLiteral("location.pathname")).toString(),
            QStringLiteral("/other.html"), 10000);

        // The move removed, the page itself is shown again.
        ui.textArea()->setFocus();
        ui.textArea()->selectAll();
        QTest::keyClicks(ui.textArea(), "<p id=\"here\">here</p>");
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(*preview, QStringLiteral("location.pathname")).toString(),
            QStringLiteral("/index.html"), 10000);
        QVERIFY(evaluate(*preview, QStringLiteral("!!document.getElementById('here')")).toBool());
    }

    // A file dropped on the preview is the window's, as anywhere else on it: the page never
    // sees it.
    void dropOnThePreview_isTheWindows()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral("index.html"),
                      "<!DOCTYPE html><html><body style=\"height: 100vh\"><script>\n"
                      "window.dropped = '';\n"
                      "for (const type of ['dragenter', 'dragover', 'drop'])\n"
                      "  document.addEventListener(type, e => {\n"
                      "    e.preventDefault();\n"
                      "    window.dropped += type + ' ';\n"
                      "    if (type === 'drop' && e.dataTransfer.files.length)\n"
                      "      e.dataTransfer.files[0].text().then(t => window.dropped += t);\n"
                      "  });\n"
                      "</script></body></html>\n");
        TestTheme elsewhere;
        const QString notes = elsewhere.addFile(QStringLiteral("notes.txt"), "private\n");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        PagePreview* preview = showPreview(ui, QStringLiteral("index.html"));
        QVERIFY(preview);
        QWidget* view = preview->pane()->findChild<QWidget*>(QStringLiteral("PageView"));
        QVERIFY(view);
        // Where the pointer is: the engine's own widget inside the view, where there is one.
        QWidget* target = view;
        for (QWidget* child : view->findChildren<QWidget*>()) {
            if (child->isVisible())
                target = child;
        }

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(notes)});
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        QVERIFY(dropped.isAccepted());

        // The file's folder opens, as a drop anywhere on the window does.
        QTRY_COMPARE(ui.window->themeFolder(), elsewhere.path());
        QCOMPARE(ui.tree()->selectedPath(), notes);
        QTest::qWait(500);
        QCOMPARE(evaluate(*preview, QStringLiteral("window.dropped")).toString(), QString());
    }

    // A page whose script never ends is stopped within seconds, the preview says so, and the
    // next page shows in a process of its own.
    void hungPage_isStoppedAndTheNextPageLoads()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral("hung.html"), "<p>hung</p><script>for (;;) {}</script>\n");
        theme.addFile(QStringLiteral("other.html"), "<p id=\"other\">other</p>\n");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("hung.html")));
        auto* preview = ui.window->findChild<PagePreview*>();
        QVERIFY(preview);
        ui.menus()->pagePreview->trigger();
        auto* status = ui.window->findChild<QLabel*>(QStringLiteral("PagePreviewStatus"));
        QVERIFY(status);
        QTRY_VERIFY_WITH_TIMEOUT(status->isVisible(), 20000);
        QCOMPARE(status->text(), QStringLiteral("The page stopped answering and was stopped."));
        QCOMPARE(status->accessibleName(), status->text());

        QSignalSpy loaded(preview, &PagePreview::pageLoaded);
        ui.select(ui.row(QStringLiteral("other.html")));
        QVERIFY(loaded.wait(15000));
        QVERIFY(evaluate(*preview, QStringLiteral("!!document.getElementById('other')")).toBool());
        QVERIFY(!status->isVisible());
    }

    // A page that allocates without end has its process ended at the limit.
    void pageThatEatsMemory_isStopped()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral("index.html"),
                      "<p>eats</p><script>const kept = [];\n"
                      "setInterval(() => { for (let i = 0; i < 8; ++i)\n"
                      "  kept.push(new Uint8Array(16 * 1024 * 1024).fill(i + 1)); }, 20);\n"
                      "</script>\n");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        PagePreview* preview = showPreview(ui, QStringLiteral("index.html"));
        QVERIFY(preview);
        auto* status = ui.window->findChild<QLabel*>(QStringLiteral("PagePreviewStatus"));
        QVERIFY(status);
        QTRY_VERIFY_WITH_TIMEOUT(status->isVisible(), 30000);
        QVERIFY2(status->text().startsWith(QStringLiteral("The page used more than ")),
                 qPrintable(status->text()));
    }

    // Hidden, the page runs nothing; shown again, it runs from the start.
    void hiddenPreview_stopsThePage()
    {
        LocalHttpServer server;
        server.respond(QStringLiteral("/ping"), LocalHttpServer::ok("1"));
        TestTheme theme;
        theme.addFile(QStringLiteral("index.html"),
                      "<p>pings</p><script>setInterval(() => fetch('" + server.site().toEncoded() +
                          "/ping').catch(() => {}), 50);</script>\n");
        MainWindowFixture ui;
        ui.app.settings().preferences().previewLoadsOtherHosts = true;
        ui.openTheme(theme.path());
        PagePreview* preview = showPreview(ui, QStringLiteral("index.html"));
        QVERIFY(preview);
        QTRY_VERIFY_WITH_TIMEOUT(server.connectionsAccepted > 3, 10000);

        ui.menus()->pagePreview->trigger(); // off
        QTest::qWait(500);
        const int afterHiding = server.connectionsAccepted;
        QTest::qWait(1500);
        QCOMPARE(server.connectionsAccepted, afterHiding);

        ui.menus()->pagePreview->trigger(); // on again
        QTRY_VERIFY_WITH_TIMEOUT(server.connectionsAccepted > afterHiding + 3, 10000);
    }

    // Typed text is shown as the saved file will be: a page whose meta charset does not match
    // its bytes reads the same before and after a keystroke.
    void typedPage_readsAsTheSavedFileWill_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // UTF-8 bytes under a claim of Latin-1: the browser shows "cafÃ©", and so must the
        // typed page.
        QTest::addRow("lying meta charset")
            << QByteArray("<meta charset=\"iso-8859-1\"><p id=\"p\">caf\xc3\xa9</p>\n");
        QTest::addRow("Latin-1 file, said so")
            << QByteArray("<meta charset=\"iso-8859-1\"><p id=\"p\">caf\xe9</p>\n");
    }

    void typedPage_readsAsTheSavedFileWill()
    {
        QFETCH(QByteArray, bytes);
        TestTheme theme;
        theme.addFile(QStringLiteral("index.html"), bytes);
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        PagePreview* preview = showPreview(ui, QStringLiteral("index.html"));
        QVERIFY(preview);
        const QString text = QStringLiteral("document.getElementById('p').textContent");
        const QString fromDisk = evaluate(*preview, text).toString();
        QVERIFY(fromDisk.startsWith(QStringLiteral("caf")));

        ui.textArea()->setFocus();
        ui.textArea()->SendScintilla(CodeArea::SCI_DOCUMENTEND);
        QTest::keyClicks(ui.textArea(), "<p id=\"typed\">x</p>");
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(*preview, QStringLiteral("!!document.getElementById('typed')")).toBool(),
            10000);
        QCOMPARE(evaluate(*preview, text).toString(), fromDisk);
    }

    // A page fetches the theme's own files as it would from its server; nothing else.
    void fetch_readsTheThemesOwnFiles()
    {
        QTemporaryDir outside;
        QFile secret(outside.filePath(QStringLiteral("secret.json")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("{\"name\": \"secret\"}");
        secret.close();
        TestTheme theme;
        theme.addFile(QStringLiteral("data/items.json"), "{\"name\": \"items\"}");
        QVERIFY(QFile::link(outside.path(), theme.pathOf(QStringLiteral("linked"))));
        theme.addFile(
            QStringLiteral("index.html"),
            "<!DOCTYPE html><html><body><script>\n"
            "window.got = {};\n"
            "function get(key, address, options) {\n"
            "  fetch(address, options).then(r => r.ok ? r.json() : 'status ' + r.status)\n"
            "    .then(v => window.got[key] = v.name || v, e => window.got[key] = 'failed');\n"
            "}\n"
            "get('relative', 'data/items.json');\n"
            "get('absolute', '/data/items.json', {method: 'GET', cache: 'no-store'});\n"
            "get('request', new Request('data/items.json'));\n"
            "get('missing', 'data/none.json');\n"
            "get('linked', 'linked/secret.json');\n"
            "get('file', 'file://" +
                outside.filePath(QStringLiteral("secret.json")).toUtf8() +
                "');\n"
                "</script></body></html>\n");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        PagePreview* preview = showPreview(ui, QStringLiteral("index.html"));
        QVERIFY(preview);
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(*preview, QStringLiteral("Object.keys(window.got).length")).toInt(), 6, 10000);
        const auto got = [&](const char* key) {
            return evaluate(*preview, QStringLiteral("window.got['%1']").arg(QLatin1String(key)))
                .toString();
        };
        QCOMPARE(got("relative"), QStringLiteral("items"));
        QCOMPARE(got("absolute"), QStringLiteral("items"));
        QCOMPARE(got("request"), QStringLiteral("items"));
        QVERIFY(got("missing") != QStringLiteral("items"));
        QVERIFY(got("linked") != QStringLiteral("secret"));
        QCOMPARE(got("file"), QStringLiteral("failed"));
    }
};

QTEST_MAIN(TestPageSealing)
#include "tst_pageSealing.moc"
