// Showing a 5 MB style sheet in a text area with spell checking, from reading the file until
// the area accepts typing, against reading it and setting the same text into a bare
// QPlainTextEdit; then the time per keystroke typed at the end of that text.

#include "GeneratedStyleSheet.h"
#include "browser/text/SpellCheckHighlighter.h"
#include "browser/text/TextFileCodec.h"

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

constexpr qsizetype textSize = 5 * 1024 * 1024;
constexpr int rounds = 5;
constexpr int keystrokes = 200;

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// Lets the area finish what the new text started (layout, checking, painting).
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

// Microseconds per key typed at the end of the area's text, painting included.
double microsecondsPerKeystroke(QPlainTextEdit& area)
{
    area.setFocus();
    area.moveCursor(QTextCursor::End);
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
    }
    return double(timer.nsecsElapsed()) / 1e3 / keystrokes;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("style.css"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(generatedStyleSheet(textSize).toUtf8()) < 0)
            qFatal("cannot write %s", qPrintable(path));
    }

    QPlainTextEdit checked;
    SpellCheckHighlighter highlighter(&checked);
    QPlainTextEdit bare;
    for (QPlainTextEdit* area : {&checked, &bare}) {
        area->resize(800, 600);
        area->show();
    }
    settle();

    QList<double> ours, peer;
    for (int round = 0; round < rounds; ++round) {
        for (QPlainTextEdit* area : {&checked, &bare})
            area->clear();
        settle();

        QElapsedTimer timer;
        timer.start();
        checked.setPlainText(decodeTextFile(readFile(path)).text);
        settle();
        ours << millisecondsSince(timer);

        timer.start();
        bare.setPlainText(QString::fromUtf8(readFile(path)));
        settle();
        peer << millisecondsSince(timer);
    }

    const double keystrokeChecked = microsecondsPerKeystroke(checked);
    const double keystrokeBare = microsecondsPerKeystroke(bare);

    QTextStream out(stdout);
    out << "spellcheck_active: " << (highlighter.isActive() ? 1 : 0) << '\n';
    out << "load_spellcheck: " << median(ours) << " ms\n";
    out << "load_bare: " << median(peer) << " ms\n";
    out << "load_ratio: " << median(ours) / median(peer) << '\n';
    out << "keystroke_spellcheck: " << keystrokeChecked << " us\n";
    out << "keystroke_bare: " << keystrokeBare << " us\n";
    out << "keystroke_ratio: " << keystrokeChecked / keystrokeBare << '\n';
    return highlighter.isActive() ? 0 : 1;
}
