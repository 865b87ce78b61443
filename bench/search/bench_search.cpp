// Theme search benchmark: a Contents search for a case-insensitive text with a
// handful of hits in a generated theme, timed for the engine alone, through the real search
// window, and for `grep -rilF` and single-threaded ripgrep on the same folder.
//
//   bench_search [file count]     (default 20000)
//
// Prints one figure per line as "name: value unit".
#include "search/FSGlobals.h"
#include "search/folderSearchWindow.h"
#include "search/resultsWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace
{

const QString searchText = QStringLiteral("Zephyr-Gallery");

struct Theme {
    qint64 files = 0;
    qint64 folders = 0;
    qint64 bytes = 0;
    qint64 large = 0; // files of 100,000 bytes or more: style sheets and pictures of a real theme
    int planted = 0;  // files that hold the text
};

// Lines of the kinds of text a theme holds; none contains the search text.
std::vector<QByteArray> linePool(std::mt19937_64& random)
{
    const char* words[] = {
        "header",     "footer",  "sidebar", "content",  "wrapper",  "nav",      "menu",    "Item",
        "Title",      "gallery", "photo",   "thumb",    "Border",   "Margin",   "padding", "color",
        "Background", "font",    "Verdana", "Lucida",   "Grande",   "widget",   "entry",   "Post",
        "comment",    "archive", "Search",  "Box",      "link",     "visited",  "hover",   "Active",
        "float",      "left",    "right",   "clear",    "display",  "block",    "none",    "inline",
        "Width",      "height",  "z-index", "position", "absolute", "relative", "top",     "bottom",
        "opacity",    "image"};
    const int wordCount = int(std::size(words));
    auto word = [&] { return QByteArray(words[random() % wordCount]); };
    std::vector<QByteArray> pool;
    for (int i = 0; i < 4096; ++i) {
        QByteArray line;
        switch (i % 4) {
        case 0:
            line = "." + word() + "-" + word() + " { " + word() + ": " +
                   QByteArray::number(int(random() % 900)) + "px; " + word() + ": #" +
                   QByteArray::number(qulonglong(random() % 0xffffff), 16) + "; }\n";
            break;
        case 1:
            line = "<div class=\"" + word() + " " + word() + "\"><a href=\"/" + word() + "/" +
                   word() + ".html\">" + word() + " " + word() + "</a></div>\n";
            break;
        case 2:
            line = "    var " + word() + word() + " = document.getElementById('" + word() +
                   "').style." + word() + "; // " + word() + "\n";
            break;
        default:
            line = "<p>" + word() + " " + word() + " " + word() + ", " + word() + " " + word() +
                   ".</p>\n";
            break;
        }
        pool.push_back(line);
    }
    return pool;
}

// Writes the theme: style sheets, HTML, scripts, property lists and pictures, nested up to
// five levels, a few large files of 100 to 400 kB, and a handful of files holding the search
// text in mixed case (one of them a picture, one large). Every file is under the engine's
// contents limit, so all three searches read the same files.
Theme generateTheme(const QString& root, int fileCount)
{
    std::mt19937_64 random(20260101);
    const std::vector<QByteArray> pool = linePool(random);
    Theme theme;
    QDir().mkpath(root);
    const int plantEvery = std::max(1, fileCount / 7);
    QByteArray bytes;
    for (int i = 0; i < fileCount; ++i) {
        const unsigned kindRoll = unsigned(random() % 100);
        const char* kind;
        const char* extension;
        int maxSize;
        bool picture = false;
        if (kindRoll < 25) {
            kind = "css", extension = "css", maxSize = 16000;
        } else if (kindRoll < 50) {
            kind = "html", extension = "html", maxSize = 12000;
        } else if (kindRoll < 70) {
            kind = "scripts", extension = "js", maxSize = 24000;
        } else if (kindRoll < 72) {
            kind = "settings", extension = "plist", maxSize = 4000;
        } else {
            kind = "images", extension = (kindRoll % 3 == 0   ? "gif"
                                          : kindRoll % 3 == 1 ? "png"
                                                              : "jpg");
            maxSize = 24000, picture = true;
        }
        qint64 size = 300 + qint64(random() % unsigned(maxSize));
        const bool large = random() % 200 == 0;
        if (large)
            size = 100000 + qint64(random() % 300000);

        QString folder = root + u'/' + QLatin1String(kind);
        const int depth = int(random() % 5); // the file lies 1 to 5 levels below the theme
        for (int level = 1; level <= depth; ++level)
            folder += QStringLiteral("/level%1-%2").arg(level).arg(random() % 4);
        if (!QDir(folder).exists()) {
            QDir().mkpath(folder);
        }

        bytes.clear();
        if (picture) {
            bytes.resize(size);
            for (qint64 k = 0; k < size; k += 8) {
                const quint64 r = random();
                memcpy(bytes.data() + k, &r, size_t(std::min<qint64>(8, size - k)));
            }
            bytes.replace(0, 8, "\x89PNG\r\n\x1a\n");
        } else {
            while (bytes.size() < size)
                bytes += pool[random() % pool.size()];
            bytes.truncate(size);
        }
        if (i % plantEvery == plantEvery / 2) {
            const char* variants[] = {"zephyr-gallery", "ZEPHYR-GALLERY", "Zephyr-Gallery"};
            const QByteArray planted = variants[theme.planted % 3];
            bytes.replace(qsizetype(random() % quint64(bytes.size() - planted.size())),
                          planted.size(), planted);
            ++theme.planted;
        }
        QFile file(QStringLiteral("%1/%2-%3.%4")
                       .arg(folder, QLatin1String(kind))
                       .arg(i)
                       .arg(QLatin1String(extension)));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        ++theme.files;
        theme.bytes += bytes.size();
        theme.large += large;
    }
    std::function<void(const QString&)> countFolders = [&](const QString& path) {
        for (const QString& sub : QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            ++theme.folders;
            countFolders(path + u'/' + sub);
        }
    };
    countFolders(root);
    return theme;
}

int engineSearch(const QString& root)
{
    int hits = 0;
    FSGlobals::SearchCallbacks callbacks;
    QString examined;
    callbacks.entryExamined = [&](const QString& name) { examined = name; };
    callbacks.hit = [&](const QString&, const QString&) { ++hits; };
    callbacks.cancelled = [] { return false; };
    FSGlobals::gSearchAllFolders(root, searchText, FSGlobals::SearchMode::Contents, callbacks);
    return hits;
}

int toolSearch(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // The same Unicode-aware case rule as the engine's, whatever the caller's locale.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(600000))
        return -1;
    return int(process.readAllStandardOutput().count('\n'));
}

int windowSearch(const QString& root)
{
    folderSearchWindow* window = folderSearchWindow::openFor(root);
    window->findChild<QLineEdit*>(QStringLiteral("EditField1"))->setText(searchText);
    QCoreApplication::processEvents();
    window->findChild<QPushButton*>(QStringLiteral("PushButton2"))->click();
    resultsWindow* results = resultsWindow::existing();
    const int hits = results ? results->rowCount() : 0;
    if (results)
        results->close();
    return hits;
}

// Median wall time in milliseconds of runs of each measured search, interleaved.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void print(const char* name, double value, const char* unit)
{
    std::printf("%s: %.*f %s\n", name, value == double(qint64(value)) ? 0 : 2, value, unit);
    std::fflush(stdout);
}

void printRatio(const char* name, double ratio)
{
    std::printf("%s: %.2f\n", name, ratio);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtWarningMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    const int fileCount = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;

    QTemporaryDir temporary;
    const QString root = temporary.path() + QStringLiteral("/Theme");
    QElapsedTimer clock;
    clock.start();
    const Theme theme = generateTheme(root, fileCount);
    print("files", double(theme.files), "files");
    print("folders", double(theme.folders), "folders");
    print("bytes", double(theme.bytes) / 1e6, "MB");
    print("files_large", double(theme.large), "files");
    print("generation", double(clock.elapsed()), "ms");

    const QStringList grepArguments{"-rilF", searchText, root};
    // ripgrep skips what the engine does not read.
    const QString contentsLimit = QString::number(FSGlobals::ContentsLimit);
    const QStringList rgArguments{"-uuu",           "-i",          "-l",       "-F", "-j1",
                                  "--max-filesize", contentsLimit, searchText, root};
    struct Measure {
        const char* name;
        std::function<int()> run;
        std::vector<double> times;
        int hits = 0;
    };
    std::vector<Measure> measures{
        {"engine", [&] { return engineSearch(root); }, {}},
        {"grep", [&] { return toolSearch("grep", grepArguments); }, {}},
        {"rg", [&] { return toolSearch("rg", rgArguments); }, {}},
        {"window", [&] { return windowSearch(root); }, {}},
    };
    const int rounds = fileCount > 100000 ? 3 : 7;
    for (int round = -1; round < rounds; ++round) { // round -1 warms the page cache
        for (Measure& measure : measures) {
            clock.restart();
            measure.hits = measure.run();
            const double elapsed = double(clock.nsecsElapsed()) / 1e6;
            if (round >= 0)
                measure.times.push_back(elapsed);
        }
    }
    print("planted_hits", theme.planted, "files");
    for (const Measure& measure : measures)
        print((QByteArray("hits_") + measure.name).constData(), measure.hits, "files");
    for (const Measure& measure : measures)
        print(measure.name, median(measure.times), "ms");
    const double engine = median(measures[0].times);
    printRatio("engine_vs_grep_ratio", engine / median(measures[1].times));
    printRatio("engine_vs_rg_ratio", engine / median(measures[2].times));
    printRatio("window_vs_engine_ratio", median(measures[3].times) / engine);
    return 0;
}
