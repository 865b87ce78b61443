// Browsing speed: expanding large folders in the theme tree, and previewing a large JPEG,
// each beside the least work the same result needs.
#include "CodeArea.h"
#include "MainWindow.h"
#include "PreviewCanvas.h"
#include "ThemeTree.h"
#include "support/PhotoLikePicture.h"
#include "support/ResidentMemory.h"
#include "support/RunningProgram.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <cstring>

namespace
{
void print(const char* name, double value, const char* unit)
{
    std::printf("%s: %.3f %s\n", name, value, unit);
}

// Calls malloc_trim first so free memory goes back to the system, then returns glibc's count of
// bytes held in allocated heap chunks.
size_t heapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

// Creates the given number of empty files named by a six-digit, zero-padded index, with the six
// suffixes taken in turn; for example i = 7 gives file-000007.html, since 7 % 6 = 1.
void makeFolder(const QString& path, int files)
{
    QDir().mkpath(path);
    static const char* const suffixes[] = {".css", ".html", ".js", ".png", ".plist", ".txt"};
    for (int i = 0; i < files; ++i) {
        QFile file(QStringLiteral("%1/file-%2%3")
                       .arg(path)
                       .arg(i, 6, 10, QLatin1Char('0'))
                       .arg(QLatin1String(suffixes[i % 6])));
        // Opening for writing is enough to create the empty file; the QFile closes it when it goes
        // out of scope at the end of each pass.
        file.open(QIODevice::WriteOnly);
    }
}

// The least work a listing needs: read the folder and every entry's file information.
double baselineMs(const QString& folder)
{
    QElapsedTimer timer;
    timer.start();
    qint64 total = 0;
    QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        // Adds each size and directory flag into total, so that every entry's file information is
        // actually read.
        total += info.size() + info.isDir();
    }
    // This test reads total, so the loop's work feeds into a result that is used.
    if (total < 0)
        std::puts("");
    return timer.nsecsElapsed() / 1e6;
}

// Lists the folder root/f<files> as a row of the tree, then times expanding that row and painting
// it. The best of three rounds is printed beside the best baseline listing of the same folder.
void benchExpand(MainWindow& window, const QString& root, int files)
{
    const QString folder = QStringLiteral("%1/f%2").arg(root).arg(files);
    makeFolder(folder, files);
    auto* tree = window.findChild<ThemeTree*>(QStringLiteral("ListBox2"));

    double best = 1e18, bestBase = 1e18;
    double bytesPerRow = 0;
    for (int round = 0; round < 3; ++round) {
        bestBase = std::min(bestBase, baselineMs(folder));
        // Clearing and listing the root again each round gives a fresh, collapsed row, so every
        // round expands it from scratch.
        tree->clear();
        tree->listFolder(root, nullptr);
        QTreeWidgetItem* row = nullptr;
        // Searches every top-level row for the one named like the folder, for example "f1000"; if
        // several match, the last one is kept.
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            if (tree->topLevelItem(i)->text(0) == QFileInfo(folder).fileName())
                row = tree->topLevelItem(i);
        }
        // Pending events are handled before the timer starts, so work left over from listing is
        // not counted in the expand time.
        QCoreApplication::processEvents();
        const size_t before = heapInUse();
        QElapsedTimer timer;
        timer.start();
        row->setExpanded(true);
        // A synchronous repaint puts the drawing of the new rows inside the timed span.
        tree->viewport()->repaint();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
        // Only the last round's value is kept. The heap growth is divided by the number of child
        // rows, so 2,000,000 bytes over 1000 rows gives 2000 B.
        bytesPerRow = double(heapInUse() - before) / row->childCount();
    }
    const QByteArray name = QByteArray::number(files);
    print(("expand_" + name + "_ms").constData(), best, "ms");
    print(("expand_" + name + "_baseline_ms").constData(), bestBase, "ms");
    // Converts the best time to microseconds per file; for example 50 ms over 1000 files gives 50
    // us.
    print(("expand_" + name + "_per_row_us").constData(), best * 1000 / files, "us");
    print(("expand_" + name + "_bytes_per_row").constData(), bytesPerRow, "B");
    // The ratio compares the best expand time with the best baseline; 50 ms against 5 ms prints
    // 10.00.
    std::printf("expand_%d_ratio: %.2f\n", files, best / bestBase);
    // Leaves the tree empty for the benchmark that follows.
    tree->clear();
}

void benchLargeJpeg(MainWindow& window, const QString& root)
{
    const QString folder = root + QStringLiteral("/pictures");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/large.jpg");
    savePhotoLikePicture(path, QSize(6000, 4000));
    auto* tree = window.findChild<ThemeTree*>(QStringLiteral("ListBox2"));
    auto* preview = window.findChild<PreviewCanvas*>(QStringLiteral("Canvas1"));
    tree->clear();
    tree->listFolder(folder, nullptr);
    // The pictures folder holds only the JPEG, so the first top-level row is that picture.
    QTreeWidgetItem* row = tree->topLevelItem(0);

    double best = 1e18, bestFull = 1e18, bestReturn = 1e18;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        // A plain full decode of the file is the reference that both preview figures are divided
        // by.
        const QImage full = QImageReader(path).read();
        bestFull = std::min(bestFull, timer.nsecsElapsed() / 1e6);
        if (full.size() != QSize(6000, 4000))
            std::puts("full decode failed");

        // Clearing the selection and handling the events it posts makes setCurrentItem a real
        // change of row in every round.
        tree->clearSelection();
        QCoreApplication::processEvents();
        timer.restart();
        tree->setCurrentItem(row);
        // This figure covers only the time until setCurrentItem returns, before the decode has
        // finished.
        bestReturn = std::min(bestReturn, timer.nsecsElapsed() / 1e6);
        // The picture is decoded away from the window; it is previewed once it is shown.
        while (preview->isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        preview->repaint();
        // The timer is not restarted, so this figure runs from the selection through the wait to
        // the finished repaint.
        best = std::min(best, timer.nsecsElapsed() / 1e6);
        if (preview->image().isNull() || preview->actualSize() != QSize(6000, 4000))
            std::puts("preview failed");
    }
    print("preview_6000x4000_jpeg_ms", best, "ms");
    print("full_decode_6000x4000_jpeg_ms", bestFull, "ms");
    print("select_6000x4000_jpeg_returns_ms", bestReturn, "ms");
    std::printf("select_6000x4000_jpeg_returns_ratio: %.2f\n", bestReturn / bestFull);
    std::printf("preview_6000x4000_jpeg_ratio: %.2f\n", best / bestFull);
}
// Appends numbered rules until the text reaches the given size, so the result can pass it by up to
// one rule. Each rule is well under the extra 200 bytes reserved, so the buffer does not grow
// while the text is built.
QByteArray styleSheet(qsizetype bytes)
{
    QByteArray text;
    text.reserve(bytes + 200);
    for (int rule = 0; text.size() < bytes; ++rule)
        text += ".theme-block-" + QByteArray::number(rule) +
                " a:hover {\n\tcolor: #336699;\n\tbackground: url(images/header.png) no-repeat;"
                "\n\tmargin: 0 auto; /* keep the header centred */\n}\n";
    return text;
}

// The same rules written as SCSS, with a variable and nesting in each and // comments.
QByteArray scssSheet(qsizetype bytes)
{
    QByteArray text;
    text.reserve(bytes + 200);
    for (int rule = 0; text.size() < bytes; ++rule) {
        const QByteArray n = QByteArray::number(rule);
        text += "$brand-" + n + ": #336699;\n.theme-block-" + n +
                " {\n\t&:hover a {\n\t\tcolor: $brand-" + n +
                ";\n\t\tbackground: url(images/header.png) no-repeat;\n\t\tmargin: 0 auto; " +
                "// keep the header centred\n\t}\n}\n";
    }
    return text;
}

// Selecting a 5 MB sheet of the given ending and typing at its end; the time per keystroke. The
// figures are named by the label, those of the CSS sheet as they always were.
double benchLargeStyleSheet(MainWindow& window, const QString& root, const QByteArray& label,
                            const QString& suffix, const QByteArray& sheet)
{
    // Each label gets its own folder, so the tree lists only that one sheet.
    const QString folder = root + QStringLiteral("/sheets-") + QString::fromLatin1(label);
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/large.") + suffix;
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(sheet);
    }
    auto* tree = window.findChild<ThemeTree*>(QStringLiteral("ListBox2"));
    auto* area = window.findChild<CodeArea*>(QStringLiteral("EditField1"));
    tree->clear();
    tree->listFolder(folder, nullptr);
    QTreeWidgetItem* row = tree->topLevelItem(0);

    double best = 1e18, bestBare = 1e18;
    // A bare editor of the same size is kept for all rounds. Its time covers reading the file,
    // decoding UTF-8, setting the text and painting it.
    QPlainTextEdit bare;
    bare.resize(area->size());
    bare.show();
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            bare.setPlainText(QString::fromUtf8(file.readAll()));
            bare.repaint();
        }
        bestBare = std::min(bestBare, timer.nsecsElapsed() / 1e6);

        tree->clearSelection();
        QCoreApplication::processEvents();
        timer.restart();
        tree->setCurrentItem(row);
        area->repaint();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    // For the CSS sheet the ending is empty, so its names stay as before, for example
    // bare_plaintextedit_5mb_ms; other sheets get "_" plus the label, such as "_scss".
    const QByteArray ending = label == "css" ? QByteArray() : "_" + label;
    print(("select_5mb_" + label + "_ms").constData(), best, "ms");
    print(("bare_plaintextedit_5mb" + ending + "_ms").constData(), bestBare, "ms");
    std::printf("select_5mb_%s_ratio: %.2f\n", label.constData(), best / bestBare);

    // Typing at the end of the text, spell checking on, each keystroke painted; the best of
    // seven rounds, so that the two sheets' figures compare on a busy machine.
    area->setFocus();
    // Moves the caret to the end of the document before typing.
    area->SendScintilla(CodeArea::SCI_DOCUMENTEND);
    const QString typed = QStringLiteral("body { colr: red; } ");
    double keystroke = 1e18;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (const QChar c : typed) {
            // Each character is sent as a key press carrying its text and Qt::Key_unknown; no
            // release event is sent.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(area, &press);
            QCoreApplication::processEvents();
            area->viewport()->repaint();
        }
        // The round's time is divided by the 20 typed characters, and the smallest such value over
        // the rounds is kept.
        keystroke = std::min(keystroke, timer.nsecsElapsed() / 1e6 / typed.size());
    }
    print(("keystroke_at_end_of_5mb" + ending + "_ms").constData(), keystroke, "ms");
    return keystroke;
}
// Memory that showing a large text takes, at its peak and once shown, beside a bare
// QPlainTextEdit given the same file.
void benchTextMemory(MainWindow& window, const QString& root)
{
    const QString folder = root + QStringLiteral("/large");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/large.css");
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(styleSheet(32 * 1024 * 1024));
    out.close();
    const double size = double(QFileInfo(path).size());

    auto* tree = window.findChild<ThemeTree*>(QStringLiteral("ListBox2"));
    tree->clear();
    tree->listFolder(folder, nullptr);
    QCoreApplication::processEvents();
    // Resets the peak so that VmHWM reflects only what follows. The returned value is the baseline
    // that both the peak and the held figures subtract.
    qint64 before = ResidentMemory::resetPeak();
    tree->setCurrentItem(tree->topLevelItem(0));
    QCoreApplication::processEvents();
    const double peak = double(ResidentMemory::statusBytes("VmHWM:") - before);
    // Trimming before reading VmRSS returns freed heap to the system, so the held figure counts
    // only memory still in use.
    malloc_trim(0);
    const double held = double(ResidentMemory::statusBytes("VmRSS:") - before);
    tree->clearSelection();
    {
        // The bare editor lives in this block, so its memory is released at the block's end.
        QPlainTextEdit bare;
        before = ResidentMemory::resetPeak();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        bare.setPlainText(QString::fromUtf8(file.readAll()));
        file.close();
        const double barePeak = double(ResidentMemory::statusBytes("VmHWM:") - before);
        print("show_32mb_css_peak_per_byte", peak / size, "bytes");
        print("show_32mb_css_held_per_byte", held / size, "bytes");
        print("bare_plaintextedit_32mb_peak_per_byte", barePeak / size, "bytes");
        std::printf("show_32mb_css_peak_ratio: %.2f\n", peak / barePeak);
    }
}
} // namespace

int main(int argc, char* argv[])
{
    // The offscreen platform must be set before QApplication is built, so the benchmark runs
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The temporary directory and everything created in it are removed when root is destroyed at
    // the end of main.
    QTemporaryDir root;
    const RunningProgram program;
    MainWindow& window = program.window();
    for (int files : {1000, 10000, 100000})
        benchExpand(window, root.path(), files);
    benchLargeJpeg(window, root.path());
    const QString css = QStringLiteral("css");
    const double cssKeystroke =
        benchLargeStyleSheet(window, root.path(), "css", css, styleSheet(5 * 1024 * 1024));
    const double scssKeystroke = benchLargeStyleSheet(window, root.path(), "scss",
                                                      QStringLiteral("scss"), scssSheet(5 << 20));
    // The SCSS text under a .css name: the same lines, coloured as CSS.
    const double sameTextKeystroke =
        benchLargeStyleSheet(window, root.path(), "scss_text_as_css", css, scssSheet(5 << 20));
    // A ratio above 1 means typing in the SCSS sheet is slower than in the CSS one.
    std::printf("keystroke_5mb_scss_to_css_ratio: %.2f\n", scssKeystroke / cssKeystroke);
    std::printf("keystroke_5mb_scss_to_same_text_as_css_ratio: %.2f\n",
                scssKeystroke / sameTextKeystroke);
    benchTextMemory(window, root.path());
    return 0;
}
