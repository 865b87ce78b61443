#include "TextAreaFinder.h"

#include "ScriptedPlatform.h"

#include "CodeArea.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

class TextAreaFinderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void searchText_selectsTheNextMatchOrBeeps_data();
    void searchText_selectsTheNextMatchOrBeeps();
    void searchText_givesTheAreaTheFocus();
    void searchText_continuesInAReplacedText();
    void searchText_putsTheLineAboveTheMatchAtTheTop_data();
    void searchText_putsTheLineAboveTheMatchAtTheTop();

private:
    ScriptedPlatform* m_platform = nullptr;
    QWidget* m_window = nullptr;
    QLineEdit* m_field = nullptr;
    CodeArea* m_area = nullptr;
};

void TextAreaFinderTest::init()
{
    m_platform = &ScriptedPlatform::install();
    m_window = new QWidget;
    m_field = new QLineEdit(m_window);
    m_area = new CodeArea(m_window);
    auto* layout = new QVBoxLayout(m_window);
    layout->addWidget(m_field);
    layout->addWidget(m_area);
    m_window->resize(400, 300);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TextAreaFinderTest::cleanup()
{
    delete m_window;
}

void TextAreaFinderTest::searchText_selectsTheNextMatchOrBeeps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("searches");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<int>("startSearch");
    QTest::addColumn<int>("beeps");

    QTest::addRow("ignores case") << "xABCx"
                                  << "abc" << 1 << 1 << 4 << 5 << 0;
    QTest::addRow("first match") << "a-b-a-b"
                                 << "a" << 1 << 0 << 1 << 2 << 0;
    QTest::addRow("next match") << "a-b-a-b"
                                << "a" << 2 << 4 << 5 << 6 << 0;
    QTest::addRow("past the last match: beep, selection stays") << "a-b-a-b"
                                                                << "a" << 3 << 4 << 5 << 6 << 1;
    QTest::addRow("no wrap-around") << "a-b-a-b"
                                    << "a" << 5 << 4 << 5 << 6 << 3;
    QTest::addRow("leading blank is selected") << "ax x"
                                               << " x" << 1 << 2 << 4 << 5 << 0;
    QTest::addRow("without its blanks when only that occurs") << "x-y"
                                                              << " x " << 1 << 0 << 1 << 2 << 0;
    QTest::addRow("not there: beep only") << "abc"
                                          << "z" << 1 << 0 << 0 << 0 << 1;
    QTest::addRow("nothing searched yet: beep only") << "abc"
                                                     << "" << 1 << 0 << 0 << 0 << 1;
    QTest::addRow("blanks only: beep only") << "a b"
                                            << " " << 1 << 0 << 0 << 0 << 1;
    QTest::addRow("positions count characters")
        << QStringLiteral("\u00E9\u20AC\nx") << "X" << 1 << 3 << 4 << 5 << 0;
    QTest::addRow("characters beyond the first plane count twice")
        << QStringLiteral("\U0001F600\r\n\u00E9x") << "X" << 1 << 5 << 6 << 7 << 0;
}

void TextAreaFinderTest::searchText_selectsTheNextMatchOrBeeps()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(int, searches);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(int, startSearch);
    QFETCH(int, beeps);

    m_area->loadText(text);
    TextAreaFinder finder;
    for (int i = 0; i < searches; ++i)
        finder.searchText(m_area, search);

    QCOMPARE(m_area->selectionStartOffset(), selectionStart);
    QCOMPARE(m_area->selectionEndOffset(), selectionEnd);
    QCOMPARE(finder.startSearch, startSearch);
    QCOMPARE(m_platform->beeps, beeps);
    QCOMPARE(m_area->text(), text);
}

void TextAreaFinderTest::searchText_givesTheAreaTheFocus()
{
    m_area->loadText("abc");
    m_field->setFocus();
    TextAreaFinder finder;

    finder.searchText(m_area, "z");
    QVERIFY(m_field->hasFocus());
    finder.searchText(m_area, "b");
    QVERIFY(m_area->hasFocus());
}

void TextAreaFinderTest::searchText_continuesInAReplacedText()
{
    // Find Next goes on from where it was, also in the next file shown; the text it searches
    // must be the one shown now.
    TextAreaFinder finder;
    m_area->loadText("aaaaa-x");
    finder.searchText(m_area, "x");
    QCOMPARE(finder.startSearch, 8);

    m_area->loadText("x------xx");
    finder.searchText(m_area, "x");
    QCOMPARE(m_area->selectionStartOffset(), 7);
    QCOMPARE(finder.startSearch, 9);

    m_area->SendScintilla(CodeArea::SCI_DOCUMENTSTART);
    QTest::keyClicks(m_area, "--");
    finder.searchText(m_area, "x");
    QCOMPARE(m_area->selectionStartOffset(), 9);
    QCOMPARE(m_platform->beeps, 0);
}

void TextAreaFinderTest::searchText_putsTheLineAboveTheMatchAtTheTop_data()
{
    QTest::addColumn<int>("topBefore");
    QTest::addColumn<int>("matchLine");
    QTest::addColumn<int>("topLine");

    QTest::addRow("first line") << 200 << 0 << 0;
    QTest::addRow("second line") << 200 << 1 << 0;
    QTest::addRow("down") << 0 << 150 << 149;
    QTest::addRow("up") << 200 << 20 << 19;
}

void TextAreaFinderTest::searchText_putsTheLineAboveTheMatchAtTheTop()
{
    QFETCH(int, topBefore);
    QFETCH(int, matchLine);
    QFETCH(int, topLine);

    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("line %1 ends here").arg(i, 3, 10, QLatin1Char('0'));
    m_area->loadText(lines.join('\n'));
    m_area->SendScintilla(CodeArea::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(topBefore));

    TextAreaFinder finder;
    finder.searchText(m_area, QStringLiteral("line %1").arg(matchLine, 3, 10, QLatin1Char('0')));
    int line = 0, index = 0;
    m_area->getCursorPosition(&line, &index);
    QCOMPARE(line, matchLine);
    QCOMPARE(m_area->SendScintilla(CodeArea::SCI_GETFIRSTVISIBLELINE), long(topLine));
}

QTEST_MAIN(TextAreaFinderTest)
#include "tst_textAreaFinder.moc"
