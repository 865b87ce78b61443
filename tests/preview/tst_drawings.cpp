#include "MainToolbar.h"
#include "MainWindowFixture.h"
#include "PreviewCanvas.h"
#include "TestTheme.h"
#include "ThemeTree.h"

#include "CodeArea.h"
#include <QFile>
#include <QLabel>
#include <QTest>

namespace
{
QByteArray drawing(const QByteArray& size, const char* fill)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + size +
           "><rect x=\"0\" y=\"0\" width=\"120\" height=\"80\" fill=\"" + fill + "\"/></svg>\n";
}

QColor centreOf(const PreviewCanvas* canvas)
{
    const QImage& image = canvas->image();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}
} // namespace

// An SVG drawing is a picture written as text: its picture and its size above its text, which
// stays editable, the picture following the text as it is typed.
class TestDrawings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheDrawingAboveItsText_data()
    {
        QTest::addColumn<QByteArray>("size");
        QTest::addColumn<QString>("shown");
        QTest::newRow("width and height")
            << QByteArray("width=\"120\" height=\"80\"") << "Actual Image Size: 120 x 80";
        QTest::newRow("viewBox") << QByteArray("viewBox=\"0 0 120 80\"")
                                 << "Actual Image Size: 120 x 80";
        QTest::newRow("units") << QByteArray(
                                      "width=\"240px\" height=\"160px\" viewBox=\"0 0 120 80\"")
                               << "Actual Image Size: 240 x 160";
    }
    void showsTheDrawingAboveItsText()
    {
        QFETCH(QByteArray, size);
        QFETCH(QString, shown);
        TestTheme theme;
        const QString path = theme.addFile(QStringLiteral("images/logo.svg"), drawing(size, "red"));
        theme.addFile(QStringLiteral("style.css"), "p {}\n");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.expand(ui.row(QStringLiteral("images")));
        ui.select(ui.row(QStringLiteral("logo.svg")));

        QCOMPARE(ui.sizeLabel()->text(), shown);
        QVERIFY(ui.preview()->isVisible());
        QVERIFY(ui.textArea()->isVisible());
        QVERIFY(ui.preview()->geometry().bottom() < ui.textArea()->geometry().top());
        QCOMPARE(ui.textArea()->text().toUtf8(), drawing(size, "red"));
        QCOMPARE(centreOf(ui.preview()), QColor(Qt::red));
        // A picture for replacing and editing, a text for editing and finding.
        for (const char* item : {"EditText", "Find", "EditImage", "Replace"})
            QVERIFY2(ui.toolbarEnabled(QLatin1String(item)), item);

        // The picture follows the text as it is typed, before anything is saved.
        CodeArea* area = ui.textArea();
        area->setFocus();
        area->SendScintilla(CodeArea::SCI_DOCUMENTSTART);
        const int at = area->text().indexOf(QStringLiteral("red"));
        area->SendScintilla(CodeArea::SCI_GOTOPOS, at + 3);
        QTest::keyClicks(area, "\b\b\bblue");
        QTRY_COMPARE(centreOf(ui.preview()), QColor(Qt::blue));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), drawing(size, "red"));

        // Half typed, a drawing that does not render leaves the last picture in place.
        QTest::keyClicks(area, "\"<");
        QTest::qWait(400);
        QCOMPARE(centreOf(ui.preview()), QColor(Qt::blue));

        // Another file gives the text area the whole side again; the edit is saved as the
        // drawing is left.
        const QRect below = ui.textArea()->geometry();
        ui.select(ui.row(QStringLiteral("style.css")));
        QVERIFY(!ui.preview()->isVisible());
        QVERIFY(ui.textArea()->isVisible());
        QCOMPARE(ui.textArea()->geometry().bottom(), below.bottom());
        QVERIFY(ui.textArea()->geometry().top() < below.top());
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("blue\"<"));
    }

    // A drawing is replaced as any picture is, by a file of the same size that the chooser
    // offers, and shows the new picture with its text.
    void replacedByAnotherDrawing()
    {
        const QByteArray size("width=\"120\" height=\"80\"");
        TestTheme theme;
        const QString logo = theme.addFile(QStringLiteral("logo.svg"), drawing(size, "red"));
        TestTheme elsewhere;
        const QString chosen = elsewhere.addFile(QStringLiteral("new.svg"), drawing(size, "blue"));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("logo.svg")));
        ui.platform.openAnswers.enqueue(chosen);
        ui.clickToolbar(QStringLiteral("Replace"));

        QVERIFY(ui.platform.openRequests.first().nameFilter.contains(QStringLiteral("*.svg")));
        QVERIFY(ui.platform.questions.isEmpty());
        QVERIFY(ui.platform.messages.isEmpty());
        QFile replaced(logo);
        QVERIFY(replaced.open(QIODevice::ReadOnly));
        QCOMPARE(replaced.readAll(), drawing(size, "blue"));
        QVERIFY(QFile::exists(theme.pathOf(QStringLiteral("logo_original.svg"))));
        QTRY_COMPARE(centreOf(ui.preview()), QColor(Qt::blue));
        QCOMPARE(ui.textArea()->text().toUtf8(), drawing(size, "blue"));
    }
};

QTEST_MAIN(TestDrawings)
#include "tst_drawings.moc"
