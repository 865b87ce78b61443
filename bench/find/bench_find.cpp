// Find Next through a 5 MB style sheet, every match of a word, against QString::indexOf
// finding the same matches in the same text: a common word (a match every few lines, where
// the area's own work of selecting and scrolling dominates) and a rare one (where the
// search does). Then Replace All of the common word against QString::replace with the
// result set into a bare QsciScintilla.

#include "CodeArea.h"
#include "DesktopDialogs.h"
#include "FreedesktopServices.h"
#include "TextAreaFinder.h"
#include "text/GeneratedStyleSheet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace
{

constexpr qsizetype textSize = 5 * 1024 * 1024;

// Nanoseconds per match of the fastest of a few runs; matches is set to the count found.
template <typename Run> double nanosecondsPerMatch(Run run, int& matches)
{
    double best = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        matches = run();
        const double perMatch = double(timer.nsecsElapsed()) / std::max(matches, 1);
        if (round == 0 || perMatch < best)
            best = perMatch;
    }
    return best;
}

// Prints the figures for one word; false when the two disagree on the matches.
bool measure(CodeArea& area, const QString& text, const QString& word, const QString& prefix,
             QTextStream& out)
{
    int indexOfMatches = 0;
    const double indexOf = nanosecondsPerMatch(
        [&] {
            int found = 0;
            for (qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
                 at = text.indexOf(word, at + word.size(), Qt::CaseInsensitive))
                ++found;
            return found;
        },
        indexOfMatches);

    // One finder for the whole run, as the main window has: the first search copies the
    // area's text, timed on its own; each pass then starts over like Find does.
    TextAreaFinder finder;
    QElapsedTimer firstSearch;
    firstSearch.start();
    finder.searchText(&area, word);
    const double firstSearchTime = double(firstSearch.nsecsElapsed());

    int findNextMatches = 0;
    const double findNext = nanosecondsPerMatch(
        [&] {
            finder.startSearch = 0;
            int found = 0;
            for (;;) {
                const int before = finder.startSearch;
                finder.searchText(&area, word);
                if (finder.startSearch == before)
                    return found; // past the last match: the beep
                ++found;
            }
        },
        findNextMatches);

    if (findNextMatches != indexOfMatches) {
        out << "error: Find Next found " << findNextMatches << " matches of " << word
            << ", indexOf " << indexOfMatches << '\n';
        return false;
    }
    out << prefix << "matches: " << indexOfMatches << '\n';
    out << prefix << "findnext_per_match: " << findNext / 1000 << " us\n";
    out << prefix << "indexof_per_match: " << indexOf / 1000 << " us\n";
    out << prefix << "findnext_ratio: " << findNext / indexOf << '\n';
    out << prefix << "first_search: " << firstSearchTime / 1e6 << " ms\n";
    return true;
}

// Replace All of a common word, as the window runs it, against QString::replace plus setting
// the result into a bare editor; both start from the same text each round.
void measureReplaceAll(const QString& text, QTextStream& out)
{
    const QString word = QStringLiteral("color");
    const QString replacement = QStringLiteral("colour");
    CodeArea area;
    QsciScintilla bare;
    bare.setUtf8(true);
    for (QsciScintilla* editor : {static_cast<QsciScintilla*>(&area), &bare}) {
        editor->resize(800, 600);
        editor->show();
    }
    TextAreaFinder finder;
    double ours = 0, peer = 0;
    for (int round = 0; round < 3; ++round) {
        area.loadText(text, TextFileFormat::LineEnding::Lf, CodeLanguage::Css);
        area.SendScintilla(CodeArea::SCI_GOTOPOS, 1000UL);
        bare.setText(text);
        QApplication::processEvents();

        QElapsedTimer timer;
        timer.start();
        finder.replaceAll(&area, word, replacement);
        QApplication::processEvents();
        area.viewport()->repaint();
        const double replaceAll = double(timer.nsecsElapsed()) / 1e6;

        timer.start();
        QString replaced = text;
        replaced.replace(word, replacement, Qt::CaseInsensitive);
        bare.setText(replaced);
        QApplication::processEvents();
        bare.viewport()->repaint();
        const double plain = double(timer.nsecsElapsed()) / 1e6;
        if (area.text() != bare.text())
            qFatal("Replace All and QString::replace disagree");
        if (round == 0 || replaceAll < ours)
            ours = replaceAll;
        if (round == 0 || plain < peer)
            peer = plain;
    }
    out << "replaceall_matches: " << text.count(word, Qt::CaseInsensitive) << '\n';
    out << "replaceall: " << ours << " ms\n";
    out << "replace_and_set_bare_qscintilla: " << peer << " ms\n";
    out << "replaceall_ratio: " << ours / peer << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // As main() does: the windows show the desktop's dialogs.
    Dialogs::install(std::make_shared<DesktopDialogs>());
    DesktopServices::install(std::make_shared<FreedesktopServices>());
    const QString text = generatedStyleSheet(textSize);

    CodeArea area;
    area.resize(800, 600);
    area.loadText(text, TextFileFormat::LineEnding::Lf, CodeLanguage::Css);
    area.show();
    QApplication::processEvents();

    QTextStream out(stdout);
    const bool common = measure(area, text, QStringLiteral("color"), QString(), out);
    const bool rare = measure(area, text, QStringLiteral("print"), QStringLiteral("rare_"), out);
    measureReplaceAll(text, out);
    return common && rare ? 0 : 1;
}
