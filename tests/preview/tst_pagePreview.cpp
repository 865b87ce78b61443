#include "LocalHttpServer.h"
#include "MainMenuBar.h"
#include "MainToolbar.h"
#include "MainWindowFixture.h"
#include "PagePreview.h"
#include "PreviewTesting.h"
#include "Settings.h"
#include "TestTheme.h"
#include "ThemeTree.h"

#include "CodeArea.h"
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace PreviewTesting;

namespace
{
// Whether the browser engine's library is loaded in this process.
bool engineLoaded()
{
    return contentsOf(QStringLiteral("/proc/self/maps")).contains("libQt6WebEngineCore");
}

QString colorOf(PagePreview& preview, const QString& id)
{
    return evaluate(preview,
                    QStringLiteral("getComputedStyle(document.getElementById('%1')).color").arg(id))
        .toString();
}

// A page whose first paragraph takes its colour from the theme's style sheet; the page is
// tall enough to scroll.
void writeTheme(TestTheme& theme, const QByteArray& extra = {})
{
    theme.addFile(QStringLiteral("css/style.css"), "#first { color: rgb(255, 0, 0); }\n");
    theme.addFile(QStringLiteral("index.html"),
                  "<!DOCTYPE html>\n<html><head><link rel=\"stylesheet\" href=\"css/style.css\">"
                  "</head><body><p id=\"first\">{{ site.title }} {% if x %}</p>"
                  "<div style=\"height: 5000px\"></div>" +
                      extra + "</body></html>\n");
}
} // namespace

class TestPagePreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsThePageWithItsStyleSheet()
    {
        TestTheme theme;
        writeTheme(theme);
        theme.addFile(QStringLiteral("notes.txt"), "no page\n");
        MainWindowFixture ui;
        ui.openTheme(theme.path());

        // Only a page can be previewed.
        ui.select(ui.row(QStringLiteral("notes.txt")));
        QVERIFY(!ui.menuEnabled(QStringLiteral("ViewPagePreview")));
        QVERIFY(!ui.toolbarEnabled(QStringLiteral("PagePreview")));
        // Until a page is previewed, the program runs without the engine.
        ui.select(ui.row(QStringLiteral("index.html")));
        QVERIFY(!engineLoaded());

        PagePreview* preview = showPreview(ui, QStringLiteral("index.html"));
        QVERIFY(preview);
        QVERIFY(engineLoaded());
        QVERIFY(preview->pane()->isVisible());
        QVERIFY(ui.toolbar()->pagePreview->isChecked());
        // The text stays beside the preview.
        QVERIFY(ui.textArea()->isVisible());
        QVERIFY(ui.textArea()->geometry().right() < preview->pane()->geometry().left());
        // The divider between them shares the side out as it is dragged, within bounds.
        auto* divider = ui.window->findChild<QWidget*>(QStringLiteral("PagePreviewDivider"));
        QVERIFY(divider && divider->isVisible());
        const int textWidth = ui.textArea()->width();
        QTest::mousePress(divider, Qt::LeftButton, {}, divider->rect().center());
        QTest::mouseMove(divider, divider->rect().center() + QPoint(100, 0));
        QTest::mouseRelease(divider, Qt::LeftButton, {}, divider->rect().center() + QPoint(100, 0));
        QCOMPARE(ui.textArea()->width(), textWidth + 100);
        QCOMPARE(ui.textArea()->geometry().right() + 1, divider->geometry().left());
        QCOMPARE(divider->geometry().right() + 1, preview->pane()->geometry().left());
        QTest::mousePress(divider, Qt::LeftButton, {}, divider->rect().center());
        QTest::mouseMove(divider, divider->rect().center() + QPoint(2000, 0));
        QTest::mouseRelease(divider, Qt::LeftButton, {},
                            divider->rect().center() + QPoint(2000, 0));
        const int side = ui.textArea()->width() + divider->width() + preview->pane()->width();
        QCOMPARE(preview->pane()->width(), std::min(200, side / 4));
        QCOMPARE(colorOf(*preview, QStringLiteral("first")), QStringLiteral("rgb(255, 0, 0)"));
        // Template code is shown as the text it is; nothing runs it.
        QCOMPARE(evaluate(*preview, QStringLiteral("document.getElementById('first').textContent"))
                     .toString(),
                 QStringLiteral("{{ site.title }} {% if x %}"));

        // Renamed, the page is still the one shown.
        RenameSheet* sheet = ui.openRenameSheet();
        QVERIFY(sheet);
        QSignalSpy reloaded(preview, &PagePreview::pageLoaded);
        sheet->nameField->setText(QStringLiteral("home.html"));
        sheet->okButton->click();
        QVERIFY(reloaded.wait(10000));
        QCOMPARE(preview->page(), theme.pathOf(QStringLiteral("home.html")));
        QCOMPARE(colorOf(*preview, QStringLiteral("first")), QStringLiteral("rgb(255, 0, 0)"));

        // Turned off, the text has the side to itself again.
        ui.menus()->pagePreview->trigger();
        QVERIFY(!preview->pane()->isVisible());
        QVERIFY(!ui.toolbar()->pagePreview->isChecked());

        // With another file selected, it shows the page it showed last again.
        ui.select(ui.row(QStringLiteral("notes.txt")));
        QVERIFY(ui.menuEnabled(QStringLiteral("ViewPagePreview")));
        QSignalSpy shownAgain(preview, &PagePreview::pageLoaded);
        ui.menus()->pagePreview->trigger();
        QVERIFY(shownAgain.wait(10000));
        QCOMPARE(preview->page(), theme.pathOf(QStringLiteral("home.html")));
        QCOMPARE(ui.tree()->selectedPath(), theme.pathOf(QStringLiteral("notes.txt")));
    }

    void followsTypingUnsavedAndKeepsTheScroll()
    {
        TestTheme theme;
        writeTheme(theme);
        const QByteArray savedPage = contentsOf(theme.pathOf(QStringLiteral("index.html")));
        const QByteArray savedSheet = contentsOf(theme.pathOf(QStringLiteral("css/style.css")));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        PagePreview* preview = showPreview(ui, QStringLiteral("index.html"));
        QVERIFY(preview);

        // The page's own text, as typed.
        evaluate(*preview, QStringLiteral("window.scrollTo(0, 700)"));
        QTRY_COMPARE(evaluate(*preview, QStringLiteral("window.scrollY")).toInt(), 700);
        ui.textArea()->setFocus();
        ui.textArea()->SendScintilla(CodeArea::SCI_DOCUMENTEND);
        QTest::keyClicks(ui.textArea(), "<p id=\"typed\">typed</p>");
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(*preview, QStringLiteral("!!document.getElementById('typed')")).toBool(),
            10000);
        QCOMPARE(evaluate(*preview, QStringLiteral("window.scrollY")).toInt(), 700);
        QCOMPARE(contentsOf(theme.pathOf(QStringLiteral("index.html"))), savedPage);

        // The style sheet the page uses, typed with the page still in view. Selecting the sheet
        // saves the page, and the preview keeps showing it.
        ui.expand(ui.row(QStringLiteral("css")));
        ui.typeInto(QStringLiteral("style.css"),
                    QStringLiteral("#first { color: rgb(0, 0, 255); }"));
        QVERIFY(preview->pane()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(colorOf(*preview, QStringLiteral("first")),
                                  QStringLiteral("rgb(0, 0, 255)"), 10000);
        QVERIFY(evaluate(*preview, QStringLiteral("!!document.getElementById('typed')")).toBool());
        QCOMPARE(evaluate(*preview, QStringLiteral("window.scrollY")).toInt(), 700);
        QCOMPARE(contentsOf(theme.pathOf(QStringLiteral("css/style.css"))), savedSheet);
    }

    // A sheet the page's sheet imports and a script the page runs are followed as typed too;
    // a sheet the page does not use leaves it alone.
    void followsWhatThePageUses()
    {
        TestTheme theme;
        writeTheme(theme, "<script src=\"js/app.js\"></script>");
        theme.addFile(QStringLiteral("css/style.css"),
                      "@import url(\"base.css\");\n#first { color: rgb(255, 0, 0); }\n");
        theme.addFile(QStringLiteral("css/base.css"), "body { margin: 0; }\n");
        theme.addFile(QStringLiteral("css/other.css"), "p { margin: 0; }\n");
        theme.addFile(QStringLiteral("js/app.js"), "document.body.dataset.version = '1';\n");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        PagePreview* preview = showPreview(ui, QStringLiteral("index.html"));
        QVERIFY(preview);
        ui.expand(ui.row(QStringLiteral("css")));
        ui.expand(ui.row(QStringLiteral("js")));

        ui.typeInto(QStringLiteral("base.css"),
                    QStringLiteral("#first { color: rgb(0, 0, 255) !important; }"));
        QTRY_COMPARE_WITH_TIMEOUT(colorOf(*preview, QStringLiteral("first")),
                                  QStringLiteral("rgb(0, 0, 255)"), 10000);

        ui.typeInto(QStringLiteral("app.js"),
                    QStringLiteral("document.body.dataset.version = '2';"));
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(*preview, QStringLiteral("document.body.dataset.version")).toString(),
            QStringLiteral("2"), 10000);

        QSignalSpy loaded(preview, &PagePreview::pageLoaded);
        ui.typeInto(QStringLiteral("other.css"), QStringLiteral("p { color: green; }"));
        QTest::qWait(600);
        QCOMPARE(loaded.size(), 0);
    }

    void loadsNothingFromOtherHostsOrFolders()
    {
        LocalHttpServer server;
        const QByteArray sheet("#first { color: rgb(0, 128, 0); }");
        server.respond(QStringLiteral("/remote.css"),
                       "HTTP/1.1 200 OK\r\nContent-Type: text/css\r\nContent-Length: " +
                           QByteArray::number(sheet.size()) + "\r\nConnection: close\r\n\r\n" +
                           sheet);
        QTemporaryDir outside;
        QFile secret(outside.filePath(QStringLiteral("secret.css")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("#first { color: rgb(1, 2, 3); }");
        secret.close();

        TestTheme theme;
        const QByteArray remote = server.site().toEncoded() + "/remote.css";
        writeTheme(theme, "<link rel=\"stylesheet\" href=\"" + remote +
                              "\"><link rel=\"stylesheet\" href=\"linked/secret.css\">"
                              "<link rel=\"stylesheet\" href=\"file://" +
                              secret.fileName().toUtf8() + "\">");
        QVERIFY(QFile::link(outside.path(), theme.pathOf(QStringLiteral("linked"))));
        MainWindowFixture ui;
        ui.app.settings().preferences().previewLoadsOtherHosts = false;
        ui.openTheme(theme.path());
        PagePreview* preview = showPreview(ui, QStringLiteral("index.html"));
        QVERIFY(preview);
        QCOMPARE(colorOf(*preview, QStringLiteral("first")), QStringLiteral("rgb(255, 0, 0)"));
        QCOMPARE(server.connectionsAccepted, 0);

        // Allowed in the preferences, the other host is asked; the folder outside still is not.
        ui.app.settings().preferences().previewLoadsOtherHosts = true;
        ui.menus()->pagePreview->trigger(); // off
        QSignalSpy loaded(preview, &PagePreview::pageLoaded);
        ui.expand(ui.row(QStringLiteral("css")));
        ui.select(ui.row(QStringLiteral("style.css")));
        ui.select(ui.row(QStringLiteral("index.html")));
        ui.menus()->pagePreview->trigger(); // on again, for the same page
        QTRY_COMPARE_WITH_TIMEOUT(colorOf(*preview, QStringLiteral("first")),
                                  QStringLiteral("rgb(0, 128, 0)"), 10000);
        QVERIFY(server.connectionsAccepted > 0);
    }
};

QTEST_MAIN(TestPagePreview)
#include "tst_pagePreview.moc"
