#include "Drawing.h"
#include "ItemKind.h"
#include "MainToolbar.h"
#include "MainWindowFixture.h"
#include "PictureLoader.h"
#include "PreviewCanvas.h"
#include "TestTheme.h"
#include "ThemeTree.h"

#include "CodeArea.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
QByteArray drawing(const QByteArray& size, const char* fill)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + size +
           "><rect x=\"0\" y=\"0\" width=\"120\" height=\"80\" fill=\"" + fill + "\"/></svg>\n";
}

// The colour TestTheme::addPicture fills pictures with.
const QColor kPictureColour(40, 120, 200);

QColor colourAt(const PreviewCanvas* canvas, double x, double y)
{
    const QImage& image = canvas->image();
    if (image.isNull())
        return {};
    return image.pixelColor(int(image.width() * x), int(image.height() * y));
}

QColor centreOf(const PreviewCanvas* canvas)
{
    return colourAt(canvas, 0.5, 0.5);
}

bool anyRedIn(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.alpha() > 0 && colour.red() > 2 * (colour.green() + colour.blue()))
                return true;
        }
    }
    return false;
}

QByteArray png(const QColor& colour, QSize size = QSize(8, 8))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray dataUri(const char* type, const QByteArray& bytes)
{
    return QByteArray("data:") + type + ";base64," + bytes.toBase64();
}

// A drawing that shows a marker in its top left corner once it is drawn, and a picture in its
// middle.
QByteArray framing(const QByteArray& marker, const QByteArray& picture,
                   const QByteArray& before = {})
{
    return before +
           "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"120\" height=\"80\">"
           "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"" +
           marker + "\"/>" + picture + "</svg>\n";
}

QByteArray pictureNamed(const QByteArray& href, const char* attribute = "xlink:href")
{
    return "<image x=\"40\" y=\"20\" width=\"40\" height=\"40\" " + QByteArray(attribute) + "=\"" +
           href + "\"/>";
}

// A drawing slow to draw however short its text: long lines that cross the whole picture.
// Colours are named as SVG names them ("lime" is Qt::green).
QByteArray slowDrawing(const char* fill)
{
    QByteArray path = "M0 0";
    QRandomGenerator random(7);
    for (int line = 0; line < 1500; ++line)
        path += " L" + QByteArray::number(random.bounded(120)) + ' ' +
                QByteArray::number(random.bounded(80));
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"80\">"
           "<rect width=\"120\" height=\"80\" fill=\"" +
           QByteArray(fill) + "\"/><path fill=\"" + fill + "\" d=\"" + path + " Z\"/></svg>\n";
}

void makeFifo(const QString& path)
{
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
}

// Calls `look` each time the window's event loop turns, for as long as it lives.
class LoopWatch
{
public:
    explicit LoopWatch(std::function<void()> look)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, std::move(look));
        m_timer.start();
    }

private:
    QTimer m_timer;
};

// A theme beside a folder outside it that holds a red picture. The outside folder is the working
// folder, where Qt looks for a drawing's relative names. Drawings are drawn as the theme's
// images/drawing.svg.
class Surroundings
{
public:
    Surroundings() : m_outside(m_root.path()), m_theme(m_root.path()), m_before(QDir::currentPath())
    {
        m_outside.addFile(QStringLiteral("red.png"), png(Qt::red));
        m_theme.addFile(QStringLiteral("images/green.png"), png(Qt::green));
        QDir::setCurrent(m_outside.path());
    }
    ~Surroundings() { QDir::setCurrent(m_before); }

    TestTheme& theme() { return m_theme; }
    TestTheme& outside() { return m_outside; }
    // The text with {theme}, {outside} and {outside name} spelled out.
    QByteArray placed(QByteArray text) const
    {
        text.replace("{theme}", QFile::encodeName(m_theme.path()));
        text.replace("{outside}", QFile::encodeName(m_outside.path()));
        text.replace("{outside name}", QFile::encodeName(QFileInfo(m_outside.path()).fileName()));
        return text;
    }
    Drawing::Rendered render(const QByteArray& text) const
    {
        return Drawing::render(
            placed(text), QSize(240, 160),
            Drawing::placeOf(m_theme.pathOf(QStringLiteral("images/drawing.svg")), m_theme.path()));
    }

private:
    QTemporaryDir m_root;
    TestTheme m_outside;
    TestTheme m_theme;
    QString m_before;
};

QByteArray pathOf(int points, int step)
{
    QByteArray path = "M30 30";
    for (int point = 0; point < points; ++point)
        path +=
            point % 2 ? " l" + QByteArray::number(step) + " 0" : " l0 " + QByteArray::number(step);
    return path;
}

// Groups that each use the one before them ten times.
QByteArray usesOfUses(int depth)
{
    QByteArray groups = "<defs><rect id=\"g0\" width=\"1\" height=\"1\"/>";
    for (int level = 1; level <= depth; ++level) {
        groups += "<g id=\"g" + QByteArray::number(level) + "\">";
        for (int use = 0; use < 10; ++use)
            groups += "<use xlink:href=\"#g" + QByteArray::number(level - 1) + "\"/>";
        groups += "</g>";
    }
    return groups + "</defs><use xlink:href=\"#g" + QByteArray::number(depth) + "\"/>";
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

        // The drawing is drawn away from the window's thread: its picture and size follow.
        QTRY_COMPARE(ui.sizeLabel()->text(), shown);
        QVERIFY(ui.preview()->isVisible());
        QVERIFY(ui.textArea()->isVisible());
        QVERIFY(ui.preview()->geometry().bottom() < ui.textArea()->geometry().top());
        QCOMPARE(ui.textArea()->text().toUtf8(), drawing(size, "red"));
        QTRY_COMPARE(centreOf(ui.preview()), QColor(Qt::red));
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

    // A drawing shows pictures of its own theme only: named relative to the drawing's folder, or
    // by a path inside the theme, and only regular files. Whatever else it names (a place
    // outside the theme, through a link or "..", a pipe, a device, another site) is left out
    // and the rest is drawn, at once. Red pictures wait outside the theme, under the names Qt
    // would otherwise find them by; the theme's own pictures are green.
    void picturesComeOnlyFromTheTheme_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QColor>("centre");
        const QColor green(Qt::green);
        const QColor none(Qt::transparent);
        // Black where no style sheet reaches it.
        const QByteArray probe = "<rect x=\"40\" y=\"20\" width=\"40\" height=\"40\"/>";

        QTest::newRow("relative, from the drawing's folder")
            << framing("blue", pictureNamed("green.png")) << green;
        QTest::newRow("relative, into a folder")
            << framing("blue", pictureNamed("more/green.png")) << green;
        QTest::newRow("escaped name") << framing("blue", pictureNamed("gr%65en.png")) << green;
        QTest::newRow("absolute, inside the theme")
            << framing("blue", pictureNamed("{theme}/images/green.png")) << green;
        QTest::newRow("file URL inside the theme")
            << framing("blue", pictureNamed("file://{theme}/images/green.png")) << green;
        QTest::newRow("href without xlink")
            << framing("blue", pictureNamed("green.png", "href")) << green;
        QTest::newRow("data URI") << framing("blue",
                                             pictureNamed(dataUri("image/png", png(Qt::green))))
                                  << green;
        QTest::newRow("absolute, outside the theme")
            << framing("blue", pictureNamed("{outside}/red.png")) << none;
        QTest::newRow("file URL outside the theme")
            << framing("blue", pictureNamed("file://{outside}/red.png")) << none;
        QTest::newRow("relative, out through ..")
            << framing("blue", pictureNamed("../../{outside name}/red.png")) << none;
        QTest::newRow("absolute, out through ..")
            << framing("blue", pictureNamed("{theme}/images/../../{outside name}/red.png")) << none;
        QTest::newRow("link inside the theme leading out")
            << framing("blue", pictureNamed("link.png")) << none;
        QTest::newRow("link by its absolute path")
            << framing("blue", pictureNamed("{theme}/images/link.png")) << none;
        QTest::newRow("pipe") << framing("blue", pictureNamed("pipe.png")) << none;
        QTest::newRow("pipe by its absolute path")
            << framing("blue", pictureNamed("{theme}/images/pipe.png")) << none;
        QTest::newRow("standard input") << framing("blue", pictureNamed("/dev/stdin")) << none;
        QTest::newRow("endless device") << framing("blue", pictureNamed("/dev/zero")) << none;
        QTest::newRow("process environment")
            << framing("blue", pictureNamed("/proc/self/environ")) << none;
        QTest::newRow("http URL") << framing("blue", pictureNamed("http://localhost/red.png"))
                                  << none;
        QTest::newRow("program resource") << framing("blue", pictureNamed(":/red.png")) << none;
        QTest::newRow("too large a file") << framing("blue", pictureNamed("huge.png")) << none;
        // A drawing used as a picture loads nothing itself, as in a browser.
        QTest::newRow("drawing in the theme naming a picture outside")
            << framing("blue", pictureNamed("{theme}/images/inner.svg")) << green;
        QTest::newRow("drawing as data naming a picture outside")
            << framing("blue", pictureNamed("{inner as data}")) << green;
        // Qt reads the style sheet a processing instruction names, wherever it is; an imported
        // one it does not.
        QTest::newRow("style sheet outside")
            << framing("blue", probe,
                       "<?xml-stylesheet type=\"text/css\" href=\"{outside}/red.css\"?>")
            << QColor(Qt::black);
        QTest::newRow("style sheet by a relative name")
            << framing("blue", probe, "<?xml-stylesheet type=\"text/css\" href=\"red.css\"?>")
            << QColor(Qt::black);
        QTest::newRow("style sheet that is a pipe")
            << framing("blue", probe,
                       "<?xml-stylesheet type=\"text/css\" href=\"{theme}/pipe.css\"?>")
            << QColor(Qt::black);
        QTest::newRow("style sheet imported")
            << framing("blue", "<style>@import url(\"{outside}/red.css\");</style>" + probe)
            << QColor(Qt::black);
        QTest::newRow("drawing outside used")
            << framing("blue", "<use xlink:href=\"{outside}/red.svg#r\"/>") << none;
        // What the document type declares reaches Qt's reading too.
        QTest::newRow("picture named by a declared default")
            << framing("blue", "<image x=\"40\" y=\"20\" width=\"40\" height=\"40\"/>",
                       "<!DOCTYPE svg [<!ATTLIST image xlink:href CDATA \"{outside}/red.png\">]>")
            << none;
        QTest::newRow("picture named by a declared entity")
            << framing("blue", pictureNamed("&where;"),
                       "<!DOCTYPE svg [<!ENTITY where \"{outside}/red.png\">]>")
            << none;
    }
    void picturesComeOnlyFromTheTheme()
    {
        QFETCH(QByteArray, text);
        QFETCH(QColor, centre);
        Surroundings around;
        TestTheme& outside = around.outside();
        for (const char* name :
             {"green.png", "more/green.png", "link.png", "http:/localhost/red.png"})
            outside.addFile(QLatin1String(name), png(Qt::red));
        outside.addFile(QStringLiteral("red.css"), "rect { fill: red; }\n");
        outside.addFile(QStringLiteral("red.svg"),
                        "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect id=\"r\" width=\"120\" "
                        "height=\"80\" fill=\"red\"/></svg>");
        makeFifo(outside.pathOf(QStringLiteral("pipe.png")));

        TestTheme& theme = around.theme();
        theme.addFile(QStringLiteral("images/drawing.svg"),
                      framing("yellow", pictureNamed("green.png")));
        theme.addFile(QStringLiteral("images/more/green.png"), png(Qt::green));
        // Green all over, but for a red picture from outside the theme in its middle.
        const QByteArray inner = around.placed(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"120\" height=\"80\">"
            "<rect width=\"120\" height=\"80\" fill=\"lime\"/>" +
            pictureNamed("{outside}/red.png") + "</svg>");
        theme.addFile(QStringLiteral("images/inner.svg"), inner);
        makeFifo(theme.pathOf(QStringLiteral("images/pipe.png")));
        makeFifo(theme.pathOf(QStringLiteral("pipe.css")));
        QVERIFY(QFile::link(outside.pathOf(QStringLiteral("red.png")),
                            theme.pathOf(QStringLiteral("images/link.png"))));
        // Larger than any picture a drawing shows, without taking the room.
        QFile huge(theme.addFile(QStringLiteral("images/huge.png"), png(Qt::green)));
        QVERIFY(huge.resize(qint64(300) * 1024 * 1024));

        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.expand(ui.row(QStringLiteral("images")));
        ui.select(ui.row(QStringLiteral("drawing.svg")));
        QTRY_COMPARE(colourAt(ui.preview(), 0.05, 0.08), QColor(Qt::yellow));

        // As the user types it: the text names the pictures, not the file.
        text = around.placed(text).replace("{inner as data}", dataUri("image/svg+xml", inner));
        ui.textArea()->setText(QString::fromUtf8(text));
        QTRY_COMPARE_WITH_TIMEOUT(colourAt(ui.preview(), 0.05, 0.08), QColor(Qt::blue), 1000);
        const QImage shown = ui.preview()->image();
        QVERIFY(!anyRedIn(shown));
        if (centre.alpha() == 0)
            QCOMPARE(centreOf(ui.preview()).alpha(), 0);
        else
            QCOMPARE(centreOf(ui.preview()), centre);
    }

    // What a drawing may cost is bounded before it is drawn: beyond the limits it is not drawn
    // at all, and says so, however few bytes it takes to ask for much.
    void limitsBoundEveryDrawing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("drawn");
        const qsizetype framed = framing("blue", "").size();
        const auto comment = [](qsizetype size) {
            return "<!--" + QByteArray(size - 7, 'x') + "-->";
        };
        QTest::newRow("text at the limit")
            << framing("blue", "", comment(Drawing::kTextLimit - framed)) << true;
        QTest::newRow("text over the limit")
            << framing("blue", "", comment(Drawing::kTextLimit - framed + 1)) << false;
        const int most = int(Drawing::kPointLimit);
        QTest::newRow("points within the limit")
            << framing("blue", "<path fill=\"none\" d=\"" + pathOf(most - 100, 1) + "\"/>") << true;
        QTest::newRow("points over the limit")
            << framing("blue", "<path fill=\"none\" d=\"" + pathOf(most, 1) + "\"/>") << false;
        QTest::newRow("points written tight")
            << framing("blue", "<path d=\"M0 0L" + QByteArray(".1").repeated(2 * most) + "\"/>")
            << false;
        QTest::newRow("polygon over the limit")
            << framing("blue", "<polygon points=\"" + QByteArray("1 1 ").repeated(most) + "\"/>")
            << false;
        QTest::newRow("a few uses") << framing("blue", usesOfUses(3)) << true;
        QTest::newRow("uses of uses") << framing("blue", usesOfUses(5)) << false;
        QTest::newRow("a use inside what it uses")
            << framing("blue",
                       "<g id=\"a\"><rect width=\"1\" height=\"1\"/><use xlink:href=\"#a\"/></g>")
            << true;
        const QByteArray dashed =
            "<path fill=\"none\" stroke=\"black\" d=\"" +
            pathOf(int(Drawing::kPointLimit / Drawing::kDashedPointCost) + 100, 30) + "\"";
        QTest::newRow("solid line") << framing("blue", dashed + "/>") << true;
        QTest::newRow("dashed line")
            << framing("blue", dashed + " stroke-dasharray=\"0.01\"/>") << false;
        QTest::newRow("dashed line, by its style")
            << framing("blue", dashed + " style=\"stroke-dasharray: 0.01\"/>") << false;
        QTest::newRow("dashed line, by a style sheet")
            << framing("blue", "<style>path { stroke-dasharray: 0.01 }</style>" + dashed + "/>")
            << false;
        QTest::newRow("dashed line, by an escaped style sheet")
            << framing("blue", "<style>path { stroke-d\\61sharray: 0.01 }</style>" + dashed + "/>")
            << false;
        QTest::newRow("dashes undone") << framing("blue", "<g stroke-dasharray=\"0.01\">" + dashed +
                                                              " stroke-dasharray=\"none\"/></g>")
                                       << true;
        QTest::newRow("long text")
            << framing("blue", "<text y=\"40\">" + QByteArray(most * 16, 'x') + "</text>") << false;
        QTest::newRow("long description")
            << framing("blue", "<desc>" + QByteArray(most * 16, 'x') + "</desc>") << true;
    }
    void limitsBoundEveryDrawing()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, drawn);
        Surroundings around;
        const Drawing::Rendered rendered = around.render(text);
        QCOMPARE(rendered.tooLarge, !drawn);
        QCOMPARE(rendered.image.isNull(), !drawn);
        if (drawn)
            QCOMPARE(rendered.image.pixelColor(5, 5), QColor(Qt::blue));
    }

    // The pictures of one drawing are bounded all together, counted as often as they are named:
    // those beyond the limits are left out, and the rest is drawn.
    void picturesBeyondTheLimitsAreLeftOut_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<int>("shown");
        QImage large(4096, 4096, QImage::Format_RGB32); // a quarter of the pixels
        large.fill(Qt::green);
        QByteArray pixels;
        QBuffer pixelsBuffer(&pixels);
        pixelsBuffer.open(QIODevice::WriteOnly);
        large.save(&pixelsBuffer, "PNG");
        QTest::newRow("pixels") << pixels << 2;
        QImage noise(1700, 1700, QImage::Format_RGB888); // half the bytes, stored as they are
        noise.fill(Qt::green);
        QByteArray bytes;
        QBuffer bytesBuffer(&bytes);
        bytesBuffer.open(QIODevice::WriteOnly);
        noise.save(&bytesBuffer, "BMP");
        QVERIFY(bytes.size() > Drawing::kPictureBytesLimit / 2);
        QTest::newRow("bytes") << bytes << 1;
    }
    void picturesBeyondTheLimitsAreLeftOut()
    {
        QFETCH(QByteArray, picture);
        QFETCH(int, shown);
        Surroundings around;
        around.theme().addFile(QStringLiteral("images/large.png"), picture);
        QByteArray pictures;
        for (int at = 0; at < 3; ++at)
            pictures += "<image x=\"" + QByteArray::number(40 * at) +
                        "\" y=\"20\" width=\"40\" height=\"40\" xlink:href=\"large.png\"/>";
        const Drawing::Rendered rendered = around.render(framing("blue", pictures));
        QVERIFY(!rendered.image.isNull());
        for (int at = 0; at < 3; ++at) {
            const QColor colour = rendered.image.pixelColor(20 + 40 * at, 40);
            QCOMPARE(colour == QColor(Qt::green), at < shown);
        }
    }

    // Drawings cut short or damaged as a file or an edit may leave them, and drawings made to
    // wear the reader out, draw what they can or nothing, without reading outside the theme.
    void damagedDrawingsReadNothingOutside_data()
    {
        QTest::addColumn<QByteArray>("text");
        const QByteArray whole = framing(
            "blue", pictureNamed("green.png") + "<image x=\"0\" y=\"0\" width=\"120\" "
                                                "height=\"80\" xlink:href=\"{outside}/red.png\"/>");
        for (qsizetype cut = 0; cut < whole.size(); cut += 7)
            QTest::addRow("cut at %d", int(cut)) << whole.left(cut);
        QRandomGenerator random(11);
        for (int damage = 0; damage < 40; ++damage) {
            QByteArray damaged = whole;
            for (int at = 0; at < 3; ++at)
                damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
            QTest::addRow("damaged %d", damage) << damaged;
        }
        QTest::newRow("nested too deep") << framing("blue", QByteArray("<g>").repeated(5000) +
                                                                QByteArray("</g>").repeated(5000));
        QTest::newRow("entities of entities")
            << framing("blue", "<text>&e5;</text>",
                       "<!DOCTYPE svg [<!ENTITY e0 \"xxxxxxxxxxxxxxxx\">"
                       "<!ENTITY e1 \"&e0;&e0;&e0;&e0;&e0;&e0;&e0;&e0;&e0;&e0;\">"
                       "<!ENTITY e2 \"&e1;&e1;&e1;&e1;&e1;&e1;&e1;&e1;&e1;&e1;\">"
                       "<!ENTITY e3 \"&e2;&e2;&e2;&e2;&e2;&e2;&e2;&e2;&e2;&e2;\">"
                       "<!ENTITY e4 \"&e3;&e3;&e3;&e3;&e3;&e3;&e3;&e3;&e3;&e3;\">"
                       "<!ENTITY e5 \"&e4;&e4;&e4;&e4;&e4;&e4;&e4;&e4;&e4;&e4;\">]>");
        QTest::newRow("external entity")
            << framing("blue", "<text>&x;</text>",
                       "<!DOCTYPE svg [<!ENTITY x SYSTEM \"file://{outside}/red.png\">]>");
        QTest::newRow("compressed") << QByteArray("\x1f\x8b\x08\x00", 4) + whole;
        QTest::newRow("nothing but zeros") << QByteArray(1000, '\0');
        QTest::newRow("not UTF-8") << QByteArray(whole).replace("blue", "bl\xff\xfe");
        QTest::newRow("enormous size") << QByteArray(whole).replace(
            "width=\"120\" height=\"80\"", "width=\"1e9\" height=\"1e9\" viewBox=\"0 0 120 80\"");
        QTest::newRow("namespaced picture")
            << framing("blue", "<svg:image xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"120\" "
                               "height=\"80\" xlink:href=\"{outside}/red.png\"/>");
        QTest::newRow("picture named twice")
            << framing("blue", "<image width=\"120\" height=\"80\" href=\"green.png\" "
                               "xlink:href=\"{outside}/red.png\"/>");
        QTest::newRow("picture in a foreign link") << framing(
            "blue", "<image width=\"120\" height=\"80\" xmlns:l=\"http://www.w3.org/1999/xlink\" "
                    "l:href=\"{outside}/red.png\"/>");
        QByteArray nested = framing("red", "");
        for (int depth = 0; depth < 5; ++depth)
            nested = framing("blue", "<image width=\"120\" height=\"80\" xlink:href=\"" +
                                         dataUri("image/svg+xml", nested) + "\"/>");
        QTest::newRow("drawings inside drawings") << nested;
    }
    void damagedDrawingsReadNothingOutside()
    {
        QFETCH(QByteArray, text);
        Surroundings around;
        const Drawing::Rendered rendered = around.render(text);
        QVERIFY(!anyRedIn(rendered.image));
    }

    // A drawing selected in the tree shows the pictures it names the same way: from its own
    // folder, never from outside the theme.
    // What the program asks of a drawing file besides drawing it (its kind, its header, whether
    // it is a picture, what the clipboard takes) reads none of the pictures it names: a pipe
    // among them would hold the window for good.
    void aDrawingIsKnownWithoutReadingItsPictures()
    {
        TestTheme theme;
        const QString pipe = theme.pathOf(QStringLiteral("pipe.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString file =
            theme.addFile(QStringLiteral("logo.svg"),
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"20\" height=\"10\">"
                          "<image xlink:href=\"" +
                              pipe.toUtf8() + "\" width=\"20\" height=\"10\"/></svg>\n");
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(20);
            const bool known = itemKind(file) == QLatin1String("image") &&
                               PictureLoader::readHeader(file).isDrawing() &&
                               PictureLoader::opensAsPicture(file);
            ::_exit(known ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status), "reading the drawing waited on the pipe");
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    void aSelectedDrawingShowsItsOwnPictures()
    {
        Surroundings around;
        around.outside().addFile(QStringLiteral("green.png"), png(Qt::red));
        around.theme().addFile(
            QStringLiteral("images/drawing.svg"),
            around.placed(framing("blue", pictureNamed("green.png") +
                                              "<image x=\"0\" y=\"60\" width=\"20\" "
                                              "height=\"20\" xlink:href=\"{outside}/red.png\"/>")));
        MainWindowFixture ui;
        ui.openTheme(around.theme().path());
        ui.expand(ui.row(QStringLiteral("images")));
        ui.select(ui.row(QStringLiteral("drawing.svg")));

        QTRY_COMPARE_WITH_TIMEOUT(colourAt(ui.preview(), 0.05, 0.08), QColor(Qt::blue), 1000);
        QCOMPARE(centreOf(ui.preview()), QColor(Qt::green));
        QVERIFY(!anyRedIn(ui.preview()->image()));
        QCOMPARE(ui.sizeLabel()->text(), QStringLiteral("Actual Image Size: 120 x 80"));
    }

    // The window's event loop keeps turning while a drawing is drawn: the canvas stays empty
    // meanwhile for a drawing just selected, and keeps the last picture while an edit is drawn.
    // Only the newest text's picture is ever shown.
    void drawsAwayFromTheWindowsThread()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral("plain.svg"), drawing("width=\"120\" height=\"80\"", "red"));
        theme.addFile(QStringLiteral("slow.svg"), slowDrawing("lime"));
        theme.addPicture(QStringLiteral("picture.png"), QSize(120, 80));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("plain.svg")));
        QTRY_COMPARE(centreOf(ui.preview()), QColor(Qt::red));

        QList<QColor> seen;
        const LoopWatch watch([&] { seen.append(centreOf(ui.preview())); });
        ui.select(ui.row(QStringLiteral("slow.svg")));
        QTRY_COMPARE_WITH_TIMEOUT(centreOf(ui.preview()), QColor(Qt::green), 30000);
        QVERIFY2(seen.contains(QColor()), "the loop turned while the drawing was drawn");

        // An edit keeps the picture until the edited one is drawn.
        seen.clear();
        ui.textArea()->setText(QString::fromUtf8(slowDrawing("blue")));
        QTRY_COMPARE_WITH_TIMEOUT(centreOf(ui.preview()), QColor(Qt::blue), 30000);
        const qsizetype firstBlue = seen.indexOf(QColor(Qt::blue));
        QVERIFY(firstBlue > 0);
        for (qsizetype at = 0; at < seen.size(); ++at)
            QCOMPARE(seen.at(at), at < firstBlue ? QColor(Qt::green) : QColor(Qt::blue));

        // A drawing left while it is being drawn never shows over what is selected after it: a
        // drawing, edited at once, or a picture. Drawings are drawn one at a time, so once the
        // next is shown the one left has been drawn, and dropped.
        ui.select(ui.row(QStringLiteral("plain.svg")));
        QTRY_COMPARE(centreOf(ui.preview()), QColor(Qt::red));
        seen.clear();
        ui.select(ui.row(QStringLiteral("slow.svg")));
        ui.select(ui.row(QStringLiteral("plain.svg")));
        ui.textArea()->setText(QString::fromUtf8(drawing("width=\"120\" height=\"80\"", "yellow")));
        QTRY_COMPARE_WITH_TIMEOUT(centreOf(ui.preview()), QColor(Qt::yellow), 30000);
        ui.select(ui.row(QStringLiteral("slow.svg")));
        ui.select(ui.row(QStringLiteral("picture.png")));
        QTRY_COMPARE(centreOf(ui.preview()), kPictureColour);
        ui.select(ui.row(QStringLiteral("plain.svg")));
        QTRY_COMPARE_WITH_TIMEOUT(centreOf(ui.preview()), QColor(Qt::yellow), 30000);
        QVERIFY(!seen.contains(QColor(Qt::green)));
    }

    // A drawing whose text is far beyond what can be drawn in good time (a path of megabytes,
    // which Qt took minutes to draw on the window's thread) is not drawn: a note says so at
    // once, and the window goes on. (The text area itself takes its time over a text of tens of
    // megabytes, so the path here is a few.)
    void aHugeDrawingIsNotDrawn()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral("plain.svg"), drawing("width=\"120\" height=\"80\"", "red"));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("plain.svg")));
        QTRY_COMPARE(centreOf(ui.preview()), QColor(Qt::red));

        QByteArray path = "M0 0";
        while (path.size() < 4 * 1024 * 1024)
            path += " l1 1 l-1 -1 l1 1 l-1 -1 l1 1 l-1 -1 l1 1 l-1 -1 l1 1 l-1 -1\n";
        ui.textArea()->setText(QString::fromUtf8(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"80\"><path d=\"" +
            path + "\"/></svg>"));
        path.clear();
        const QLabel* note = ui.preview()->findChild<QLabel*>();
        QTRY_VERIFY_WITH_TIMEOUT(note->isVisible(), 5000);
        QVERIFY(note->text().contains(QStringLiteral("too large")));
        QVERIFY(ui.preview()->image().isNull());

        // A drawing that can be drawn again is drawn in its place.
        ui.textArea()->setText(QString::fromUtf8(drawing("width=\"120\" height=\"80\"", "blue")));
        QTRY_COMPARE(centreOf(ui.preview()), QColor(Qt::blue));
        QVERIFY(!note->isVisible());
    }
};

QTEST_MAIN(TestDrawings)
#include "tst_drawings.moc"
