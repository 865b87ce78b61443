// Save Copy of Theme on a 20,000-file theme, beside `cp -a` of the same folder in the same
// run, and the longest pause of the program's event loop while the copy runs.
#include "CommandHost.h"
#include "CopyCommands.h"
#include "DesktopDialogs.h"
#include "FreedesktopServices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
constexpr int kFiles = 20000;
constexpr int kRounds = 3;

void print(const char* name, double value, const char* unit)
{
    if (*unit)
        std::printf("%s: %.3f %s\n", name, value, unit);
    else
        std::printf("%s: %.3f\n", name, value);
    std::fflush(stdout);
}

// A theme as themes are: folders of style sheets, templates and scripts of a few kilobytes,
// pictures of a few dozen, and a few hidden files.
qint64 makeTheme(const QString& root)
{
    QRandomGenerator random(11);
    static const char* const kinds[] = {".css", ".html", ".js", ".png", ".plist", ".gif"};
    qint64 bytes = 0;
    QByteArray block(64 * 1024, 0);
    for (char& c : block)
        c = char(random.bounded(256));
    for (int i = 0; i < kFiles; ++i) {
        const int kind = i % 6;
        const QString folder =
            QStringLiteral("%1/section-%2/part-%3").arg(root).arg(i / 2000).arg((i / 100) % 20);
        if (i % 100 == 0)
            QDir().mkpath(folder);
        const bool picture = kind == 3 || kind == 5;
        const int size =
            picture ? 2048 + int(random.bounded(30 * 1024)) : 256 + int(random.bounded(6 * 1024));
        const QString name =
            i % 500 == 0 ? QStringLiteral("/.hidden-%1").arg(i)
                         : QStringLiteral("/file-%1%2").arg(i).arg(QLatin1String(kinds[kind]));
        QFile file(folder + name);
        file.open(QIODevice::WriteOnly);
        file.write(block.constData() + random.bounded(block.size() - size), size);
        bytes += size;
    }
    QFile plist(root + QStringLiteral("/Info.plist"));
    plist.open(QIODevice::WriteOnly);
    plist.write("<plist></plist>\n");
    return bytes;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double cpMs(const QString& theme, const QString& destination)
{
    QElapsedTimer timer;
    timer.start();
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), theme, destination});
    cp.waitForFinished(-1);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (cp.exitCode() != 0)
        std::fprintf(stderr, "cp -a failed: %s\n", cp.readAllStandardError().constData());
    return ms;
}

// The window as Save Copy of Theme sees it: the theme open, no text file shown.
class OpenTheme : public CommandHost
{
public:
    explicit OpenTheme(const QString& folder) : m_folder(folder) {}
    QString themeFolder() const override { return m_folder; }
    bool hasSelection() const override { return false; }
    QString selectedPath() const override { return {}; }
    QString selectedName() const override { return {}; }
    QString textFile() const override { return {}; }
    bool commitTextFile() override { return true; }
    void textFileRenamed(const QString&, const QString&) override {}
    const ReferenceIndex* freshReferenceIndex() override { return nullptr; }
    const ReferenceIndex* finishedReferenceIndex() override { return nullptr; }
    void themeChanged() override {}
    void showTheme(const QString&) override {}
    void reloadSelectedItem() override {}
    bool relistFolder(const QString&, const QString&) override { return false; }
    void selectedRenamed(const QString&, const QString&) override {}
    void selectedTrashed() override {}

private:
    QString m_folder;
};

struct OurCopy {
    double ms = 0;
    double longestPauseMs = 0;
};

// Times the program's own command, while a timer that wants to run every millisecond records
// the longest time the event loop was kept from it.
OurCopy ourCopy(CopyCommands& command, const QString& destination)
{
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    clock.start();
    ticker.start();
    // The pause before the first tick counts as well.
    const bool copied = command.saveThemeCopyTo(destination);
    const qint64 ended = clock.nsecsElapsed();
    longest = std::max(longest, ended - lastTick);
    ticker.stop();
    if (!copied)
        std::fprintf(stderr, "the copy failed\n");
    return {double(ended) / 1e6, double(longest) / 1e6};
}

void removeAll(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}
} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir root;
    const QString theme = root.filePath(QStringLiteral("BigTheme"));
    const qint64 bytes = makeTheme(theme);
    const QString ours = root.filePath(QStringLiteral("ours"));
    const QString theirs = root.filePath(QStringLiteral("cp"));

    OpenTheme openTheme(theme);
    DesktopDialogs dialogs;
    FreedesktopServices desktop;
    CopyCommands command(openTheme, dialogs, desktop, nullptr);

    std::vector<double> cpTimes;
    std::vector<double> ourTimes;
    double longestPause = 0;
    cpMs(theme, root.filePath(QStringLiteral("warm"))); // the first pass reads from disk
    for (int round = 0; round < kRounds; ++round) {
        removeAll(theirs);
        removeAll(ours);
        cpTimes.push_back(cpMs(theme, theirs));
        const OurCopy copy = ourCopy(command, ours);
        ourTimes.push_back(copy.ms);
        longestPause = std::max(longestPause, copy.longestPauseMs);
    }
    print("copy_theme_files", kFiles, "files");
    print("copy_theme_size", double(bytes) / (1024.0 * 1024.0), "MB");
    print("copy_theme_cp_a", median(cpTimes), "ms");
    print("copy_theme_vellumary", median(ourTimes), "ms");
    print("copy_theme_ratio", median(ourTimes) / median(cpTimes), "");
    print("copy_theme_longest_event_loop_pause", longestPause, "ms");
    return 0;
}
