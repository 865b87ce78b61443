// Showing a style sheet in the text area, coloured and spell checked, from reading the file
// until it is painted, against reading it and setting the same text into a bare
// QPlainTextEdit: a 5 MB sheet and a 2 MB minified one of a single line. Then the time per
// keystroke in each, against the same keys typed into a bare QsciScintilla with no colouring
// and no spell checking.

#include "CodeArea.h"
#include "DesktopDialogs.h"
#include "FreedesktopServices.h"
#include "GeneratedStyleSheet.h"
#include "SpellCheckHighlighter.h"
#include "TextFileCodec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace
{

constexpr int rounds = 3;
constexpr int keystrokes = 20;

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

// Lets the area finish what the new text started (colouring, checking, painting).
void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

double millisecondsSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Microseconds per key typed at the caret, each keystroke painted.
double microsecondsPerKeystroke(QsciScintilla& area)
{
    area.setFocus();
    settle();
    const QString typed = QStringLiteral("the wrold is round ");
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < keystrokes; ++i) {
        const QString key = typed.at(i % typed.size());
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, key);
        QApplication::sendEvent(&area, &press);
        QApplication::sendEvent(&area, &release);
        settle();
        area.viewport()->repaint();
    }
    return double(timer.nsecsElapsed()) / 1e3 / keystrokes;
}

struct Figures {
    double load = 0, loadBare = 0, keystroke = 0, keystrokeBare = 0;
};

// The caret goes to the end of the text, or to its middle.
Figures measure(const QString& path, bool middle)
{
    CodeArea checked;
    SpellCheckHighlighter highlighter(&checked);
    if (!highlighter.isActive())
        qFatal("no dictionary: spell checking would cost nothing");
    QPlainTextEdit bare;
    QsciScintilla bareEditor;
    for (QWidget* area : {static_cast<QWidget*>(&checked), static_cast<QWidget*>(&bare),
                          static_cast<QWidget*>(&bareEditor)}) {
        area->resize(800, 600);
        area->show();
    }
    settle();

    QList<double> ours, peer;
    for (int round = 0; round < rounds; ++round) {
        checked.loadText(QString());
        bare.clear();
        settle();

        QElapsedTimer timer;
        timer.start();
        const DecodedText decoded = decodeTextFile(readFile(path));
        checked.loadText(decoded.text, decoded.format.lineEnding, CodeLanguage::Css);
        settle();
        checked.viewport()->repaint();
        ours << millisecondsSince(timer);

        timer.start();
        bare.setPlainText(QString::fromUtf8(readFile(path)));
        settle();
        bare.viewport()->repaint();
        peer << millisecondsSince(timer);
    }

    bareEditor.setUtf8(true);
    bareEditor.setText(checked.text());
    for (QsciScintilla* area : {static_cast<QsciScintilla*>(&checked), &bareEditor}) {
        const long end = area->SendScintilla(QsciScintilla::SCI_GETLENGTH);
        area->SendScintilla(QsciScintilla::SCI_GOTOPOS,
                            static_cast<unsigned long>(middle ? end / 2 : end));
    }
    Figures figures;
    figures.load = median(ours);
    figures.loadBare = median(peer);
    figures.keystroke = microsecondsPerKeystroke(checked);
    figures.keystrokeBare = microsecondsPerKeystroke(bareEditor);
    return figures;
}

void print(QTextStream& out, const QString& name, const Figures& figures)
{
    out << name << "_load: " << figures.load << " ms\n";
    out << name << "_load_bare_plaintextedit: " << figures.loadBare << " ms\n";
    out << name << "_load_ratio: " << figures.load / figures.loadBare << '\n';
    out << name << "_keystroke: " << figures.keystroke << " us\n";
    out << name << "_keystroke_bare_qscintilla: " << figures.keystrokeBare << " us\n";
    out << name << "_keystroke_ratio: " << figures.keystroke / figures.keystrokeBare << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // As main() does: the windows show the desktop's dialogs.
    Dialogs::install(std::make_shared<DesktopDialogs>());
    DesktopServices::install(std::make_shared<FreedesktopServices>());
    QTemporaryDir folder;
    const QString sheet = folder.filePath(QStringLiteral("style.css"));
    writeFile(sheet, generatedStyleSheet(5 * 1024 * 1024));
    const QString minified = folder.filePath(QStringLiteral("style.min.css"));
    writeFile(minified, generatedStyleSheet(2 * 1024 * 1024).remove(u'\n'));

    QTextStream out(stdout);
    print(out, QStringLiteral("css_5mb"), measure(sheet, false));
    print(out, QStringLiteral("css_2mb_one_line"), measure(minified, true));
    return 0;
}
