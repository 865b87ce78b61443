// Theme search benchmark: a Contents search for a case-insensitive text with a
// handful of hits in a generated theme, timed for the engine alone, through the real search
// window, and for `grep -rilF` and single-threaded ripgrep on the same folder.
//
//   bench_search [file count]     (default 20000)
//
// Prints one figure per line as "name: value unit".
#include "DesktopDialogs.h"
#include "FreedesktopServices.h"
#include "SearchResultsWindow.h"
#include "SearchWindow.h"
#include "ThemeSearch.h"
#include "ThemeWalk.h"
#include "support/Figures.h"
#include "support/GeneratedTheme.h"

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

using GeneratedTheme::generateTheme;
using GeneratedTheme::searchText;
using GeneratedTheme::Theme;

// Counts hit callbacks from the engine for the shared search text, with no window involved.
int engineSearch(const QString& root)
{
    int hits = 0;
    ThemeSearch::SearchCallbacks callbacks;
    QString examined;
    callbacks.entryExamined = [&](const QString& name) { examined = name; };
    callbacks.hit = [&](const QString&, const QString&) { ++hits; };
    // Never asks to cancel, so every timed run searches the whole theme.
    callbacks.cancelled = [] { return false; };
    ThemeSearch::searchTheme(root, searchText, ThemeSearch::SearchMode::Contents, callbacks);
    return hits;
}

// Runs an external searcher and counts the lines it prints; with the list-files flags, that is one
// line per matching file.
int toolSearch(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // The same Unicode-aware case rule as the engine's, whatever the caller's locale.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Ten minutes at most; a tool that runs longer reports -1 hits instead of a count.
    if (!process.waitForFinished(600000))
        return -1;
    return int(process.readAllStandardOutput().count('\n'));
}

// Drives the search window as a user would: it types the text into the field and clicks the
// button, then reads the row count from the results window, if there is one.
int windowSearch(const QString& root)
{
    SearchWindow* window = SearchWindow::openFor(root);
    window->findChild<QLineEdit*>(QStringLiteral("EditField1"))->setText(searchText);
    QCoreApplication::processEvents();
    window->findChild<QPushButton*>(QStringLiteral("PushButton2"))->click();
    // No results window gives 0 hits. Closing it afterwards keeps the next round from finding the
    // same window.
    SearchResultsWindow* results = SearchResultsWindow::existing();
    const int hits = results ? results->rowCount() : 0;
    if (results)
        results->close();
    return hits;
}

} // namespace

using Figures::median;
using Figures::print;
using Figures::printRatio;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // As main() does: the windows show the desktop's dialogs.
    Dialogs::install(std::make_shared<DesktopDialogs>());
    DesktopServices::install(std::make_shared<FreedesktopServices>());
    // Keeps debug and warning messages off the output, so that only figures and serious messages
    // are printed.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtWarningMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    // A count that is not a number, or is below 1, becomes 1.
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

    // Recursive, case-insensitive, fixed-string search that lists only the names of matching
    // files.
    const QStringList grepArguments{"-rilF", searchText, root};
    // ripgrep skips what the engine does not read.
    const QString contentsLimit = QString::number(ThemeWalk::ContentsLimit);
    // -uuu turns off ripgrep's ignore files and its hidden-file and binary filters, and -j1 keeps
    // it to one thread.
    const QStringList rgArguments{"-uuu",           "-i",          "-l",       "-F", "-j1",
                                  "--max-filesize", contentsLimit, searchText, root};
    // Holds one searcher's timed rounds; hits keeps the count from its last run.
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
    // More than 100,000 files gets 3 timed rounds instead of 7, so the median is the 2nd fastest
    // rather than the 4th.
    const int rounds = fileCount > 100000 ? 3 : 7;
    for (int round = -1; round < rounds; ++round) { // round -1 warms the page cache
        // Each round runs all four searchers in turn, so each one meets the same state of the
        // machine.
        for (Measure& measure : measures) {
            clock.restart();
            measure.hits = measure.run();
            const double elapsed = double(clock.nsecsElapsed()) / 1e6;
            if (round >= 0)
                measure.times.push_back(elapsed);
        }
    }
    // The hits lines can be checked against this count of files that hold the text.
    print("planted_hits", theme.planted, "files");
    for (const Measure& measure : measures)
        print((QByteArray("hits_") + measure.name).constData(), measure.hits, "files");
    for (const Measure& measure : measures)
        print(measure.name, median(measure.times), "ms");
    const double engine = median(measures[0].times);
    // Below 1 means the engine was faster than the tool.
    printRatio("engine_vs_grep_ratio", engine / median(measures[1].times));
    printRatio("engine_vs_rg_ratio", engine / median(measures[2].times));
    // Shows how much the window adds to the engine's time.
    printRatio("window_vs_engine_ratio", median(measures[3].times) / engine);
    return 0;
}
