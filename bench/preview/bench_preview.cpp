// The page preview and drawings, through the real main window:
// - from a keystroke in a 100 KB style sheet that the previewed page uses to the preview
//   showing its result (read back from the page), median of the keystrokes;
// - the time the window takes to handle a keystroke in that sheet with the preview shown,
//   against the same keystrokes with the preview hidden, in alternating blocks;
// - what the window holds before the engine is first loaded and after, and whether it was
//   loaded before (it must not be);
// - a 1 MB SVG drawing from its text to its picture, against a bare QSvgRenderer rendering the
//   same file at the same size.

#include "Drawing.h"
#include "MainWindow.h"
#include "PagePreview.h"
#include "ThemeTree.h"
#include "support/Figures.h"
#include "support/ResidentMemory.h"
#include "support/RunningProgram.h"

#include "CodeArea.h"
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QVariant>

namespace
{

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// About 100 KB of rules, the probe's last.
QByteArray styleSheet()
{
    QByteArray sheet;
    for (int i = 0; sheet.size() < 100 * 1024; ++i)
        sheet += ".rule" + QByteArray::number(i) + " { margin: " + QByteArray::number(i % 17) +
                 "px; color: #" + QByteArray::number(0x100000 + i * 37 % 0xeffff, 16) + "; }\n";
    return sheet + "#probe { position: relative; z-index: 1; }\n";
}

// About 1 MB of paths.
QByteArray drawing()
{
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"600\">\n";
    for (int i = 0; svg.size() < 1024 * 1024; ++i) {
        const int x = i * 37 % 800, y = i * 53 % 600;
        svg += "<path d=\"M" + QByteArray::number(x) + " " + QByteArray::number(y) + " l20 5 l-8 " +
               QByteArray::number(10 + i % 13) + " z\" fill=\"#" +
               QByteArray::number(0x100000 + i * 91 % 0xeffff, 16) + "\" stroke=\"#333\"/>\n";
    }
    return svg + "</svg>\n";
}

void waitUntil(const std::function<bool()>& done, int timeoutMs = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            qFatal("timed out");
        QApplication::processEvents(QEventLoop::AllEvents, 2);
    }
}

QString evaluate(PagePreview& preview, const QString& script)
{
    QString answer;
    bool answered = false;
    preview.runScript(script, [&](const QVariant& value) {
        answer = value.toString();
        answered = true;
    });
    waitUntil([&] { return answered; });
    return answer;
}

// One keystroke, as the window handles it: the events it sends and what they post at once.
double keystroke(CodeArea* area, int key, const QString& text)
{
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(area, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(area, &release);
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Puts the caret right after the probe's z-index value.
void caretAfterProbe(CodeArea* area)
{
    const QString text = area->text();
    const int at = text.lastIndexOf(QStringLiteral("; }"));
    area->setFocus();
    area->SendScintilla(CodeArea::SCI_GOTOPOS, at);
}

// Typing '2' after the value and taking it back, in turn: each keystroke changes the z-index.
std::vector<double> typeAtProbe(CodeArea* area, int keys, int pauseMs,
                                const std::function<void(const QString&)>& shown = {})
{
    std::vector<double> times;
    for (int i = 0; i < keys; ++i) {
        const bool adding = i % 2 == 0;
        QElapsedTimer timer;
        timer.start();
        const double handled = adding ? keystroke(area, Qt::Key_2, QStringLiteral("2"))
                                      : keystroke(area, Qt::Key_Backspace, QString());
        if (shown) {
            shown(adding ? QStringLiteral("12") : QStringLiteral("1"));
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        } else {
            times.push_back(handled);
            waitUntil([&] { return timer.elapsed() >= pauseMs; });
        }
    }
    return times;
}

void benchPagePreview(MainWindow& window, const QString& root)
{
    const QString theme = root + QStringLiteral("/page");
    QDir().mkpath(theme);
    writeFile(theme + QStringLiteral("/style.css"), styleSheet());
    writeFile(theme + QStringLiteral("/index.html"),
              "<!DOCTYPE html><html><head><link rel=\"stylesheet\" href=\"style.css\"></head>"
              "<body><p id=\"probe\">Probe</p></body></html>\n");
    window.showTheme(theme, theme + QStringLiteral("/index.html"));
    auto* tree = window.findChild<ThemeTree*>(QStringLiteral("ListBox2"));
    auto* area = window.findChild<CodeArea*>(QStringLiteral("EditField1"));
    auto* preview = window.findChild<PagePreview*>();
    auto* toggle = window.findChild<QAction*>(QStringLiteral("ViewPagePreview"));

    tree->selectPath(theme + QStringLiteral("/index.html"));
    QFile maps(QStringLiteral("/proc/self/maps"));
    const bool mappedBefore =
        maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
    const double residentBefore = double(ResidentMemory::statusBytes("VmRSS:")) / (1 << 20);
    bool loaded = false;
    QObject::connect(preview, &PagePreview::pageLoaded, preview, [&] { loaded = true; });
    QElapsedTimer start;
    start.start();
    toggle->trigger();
    waitUntil([&] { return loaded; });
    Figures::print("preview_first_show", double(start.elapsed()), "ms");
    std::printf("engine_loaded_before_first_preview: %d\n", mappedBefore ? 1 : 0);
    Figures::print("resident_before_first_preview", residentBefore, "MB");
    Figures::print("resident_with_preview",
                   double(ResidentMemory::statusBytes("VmRSS:")) / (1 << 20), "MB");

    tree->selectPath(theme + QStringLiteral("/style.css"));
    caretAfterProbe(area);
    const QString probe =
        QStringLiteral("getComputedStyle(document.getElementById('probe')).zIndex");
    const double followed = Figures::median(typeAtProbe(area, 20, 0, [&](const QString& value) {
        waitUntil([&] { return evaluate(*preview, probe) == value; });
    }));
    // The keystroke with the preview shown and hidden, in turn, keys 200 ms apart as a user
    // types with the pauses that let the preview follow.
    std::vector<double> with, without;
    for (int block = 0; block < 6; ++block) {
        const bool shown = block % 2 == 0;
        if (shown != preview->isShown()) {
            loaded = false;
            toggle->trigger();
            if (shown)
                waitUntil([&] { return loaded; });
        }
        caretAfterProbe(area);
        for (double time : typeAtProbe(area, 10, 200))
            (shown ? with : without).push_back(time);
    }
    const double withPreview = Figures::median(with);
    const double bare = Figures::median(without);

    Figures::print("keystroke_to_preview_100kb_css", followed, "ms");
    Figures::print("keystroke_with_preview", withPreview, "ms");
    Figures::print("keystroke_without_preview", bare, "ms");
    Figures::printRatio("keystroke_with_preview_ratio", withPreview / bare);
    if (preview->isShown())
        toggle->trigger();
}

void benchDrawing(MainWindow& window, const QString& root)
{
    const QString path = root + QStringLiteral("/drawing.svg");
    const QByteArray svg = drawing();
    writeFile(path, svg);
    auto* area = window.findChild<CodeArea*>(QStringLiteral("EditField1"));
    window.showTheme(root, path);
    const QSize fit = window.findChild<QWidget*>(QStringLiteral("Canvas1"))->size();

    std::vector<double> ours, bare;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer timer;
        timer.start();
        const Drawing::Rendered rendered = Drawing::render(area->text().toUtf8(), fit);
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (rendered.image.isNull())
            qFatal("the drawing did not render");

        timer.restart();
        QSvgRenderer renderer(path);
        QImage image(renderer.defaultSize().scaled(fit, Qt::KeepAspectRatio),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        bare.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    Figures::print("svg_1mb_preview", Figures::median(ours), "ms");
    Figures::print("svg_1mb_bare_qsvgrenderer", Figures::median(bare), "ms");
    Figures::printRatio("svg_1mb_preview_ratio", Figures::median(ours) / Figures::median(bare));
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true); // the user's settings stay as they are
    QApplication application(argc, argv);
    QTemporaryDir root;
    const RunningProgram program;
    MainWindow& window = program.window();
    if (PagePreview::isBuiltIn())
        benchPagePreview(window, root.path());
    benchDrawing(window, root.path());
    return 0;
}
