#include "SpellCheckHighlighter.h"

#include "CodeArea.h"

#include <QSignalSpy>
#include <QTest>

class SpellCheckHighlighterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void check_underlinesMisspeltWords_data();
    void check_underlinesMisspeltWords();
    void check_followsTyping();
    void check_coversOnlyTheShownLines();
    void check_leavesTheTextAlone();
    void missingDictionary_checksNothing();

private:
    QStringList underlined(int line) const;
    void settle() const;

    CodeArea* m_area = nullptr;
};

void SpellCheckHighlighterTest::init()
{
    m_area = new CodeArea;
    m_area->resize(400, 300);
}

void SpellCheckHighlighterTest::cleanup()
{
    delete m_area;
}

// The words of the line that carry the spell-check underline.
QStringList SpellCheckHighlighterTest::underlined(int line) const
{
    const int start = m_area->positionFromLineIndex(line, 0);
    const int end = static_cast<int>(m_area->SendScintilla(CodeArea::SCI_GETLINEENDPOSITION, line));
    QStringList words;
    int position = start;
    while (position < end) {
        const bool on =
            m_area->SendScintilla(CodeArea::SCI_INDICATORVALUEAT, SpellCheckHighlighter::indicator,
                                  static_cast<long>(position)) != 0;
        const int next = static_cast<int>(m_area->SendScintilla(CodeArea::SCI_INDICATOREND,
                                                                SpellCheckHighlighter::indicator,
                                                                static_cast<long>(position)));
        const int stop = next > position ? qMin(next, end) : end;
        if (on)
            words << m_area->textBetween(position, stop);
        position = stop;
    }
    return words;
}

void SpellCheckHighlighterTest::settle() const
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void SpellCheckHighlighterTest::check_underlinesMisspeltWords_data()
{
    QTest::addColumn<CodeLanguage>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("misspelt");

    const auto plain = [](const char* name, const QString& text, const QStringList& misspelt) {
        QTest::addRow("%s", name) << CodeLanguage::Plain << text << misspelt;
    };
    plain("correct prose", "The quick brown fox", {});
    plain("misspelt words", "Teh wrold is big", {"Teh", "wrold"});
    plain("apostrophes", "don't 'quote' it's", {});
    plain("names with digits or underscores", "h1 nav_bar wrold2", {});
    plain("accented letters stay in their word", QStringLiteral("a gem\u00FCtlich cafe"),
          {QStringLiteral("gem\u00FCtlich")});
    plain("hyphen splits words", "well-knwon", {"knwon"});
    plain("line too long to check",
          QString("wrold ").repeated(SpellCheckHighlighter::longestCheckedLine / 6 + 1), {});

    // Only prose is checked: the same letters as code are left alone.
    QTest::addRow("style sheet comment and string")
        << CodeLanguage::Css << "wrold { recieve: wrold; } /* a wrold */ p { content: \"agian\"; }"
        << QStringList{"wrold", "agian"};
    QTest::addRow("page text, not tags or attributes")
        << CodeLanguage::Html << "<wrold recieve=\"wrold\"><p>a wrold</p></wrold><!-- agian -->"
        << QStringList{"wrold", "agian"};
    QTest::addRow("script strings and comments, not identifiers")
        << CodeLanguage::JavaScript << "var wrold = 'a wrold'; // agian"
        << QStringList{"wrold", "agian"};
}

void SpellCheckHighlighterTest::check_underlinesMisspeltWords()
{
    QFETCH(CodeLanguage, language);
    QFETCH(QString, text);
    QFETCH(QStringList, misspelt);

    SpellCheckHighlighter highlighter(m_area);
    QVERIFY(highlighter.isActive());
    m_area->show();
    m_area->loadText("first line\n" + text, TextFileFormat::LineEnding::Lf, language);
    settle();
    QCOMPARE(underlined(1), misspelt);
}

void SpellCheckHighlighterTest::check_followsTyping()
{
    SpellCheckHighlighter highlighter(m_area);
    m_area->show();
    m_area->setFocus();
    QSignalSpy textChanged(m_area, &CodeArea::textChanged);
    const auto line = [this] {
        settle();
        int current = 0, index = 0;
        m_area->getCursorPosition(&current, &index);
        return underlined(current);
    };

    // The word being typed is judged once it is finished.
    QTest::keyClicks(m_area, "the wrold");
    QCOMPARE(line(), QStringList());
    QTest::keyClick(m_area, Qt::Key_Space);
    QCOMPARE(line(), QStringList{"wrold"});
    QTest::keyClick(m_area, Qt::Key_Backspace);
    QCOMPARE(line(), QStringList());
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(m_area, Qt::Key_Backspace);
    QTest::keyClicks(m_area, "orld is");
    QCOMPARE(line(), QStringList());

    QTest::keyClick(m_area, Qt::Key_Return);
    QTest::keyClicks(m_area, "Teh");
    QCOMPARE(line(), QStringList());
    QTest::keyClick(m_area, Qt::Key_Home); // leaving the word finishes it
    QCOMPARE(line(), QStringList{"Teh"});
    QCOMPARE(underlined(0), QStringList());

    QCOMPARE(textChanged.size(), 9 + 1 + 1 + 4 + 7 + 1 + 3); // one per key, none of our own
}

void SpellCheckHighlighterTest::check_coversOnlyTheShownLines()
{
    SpellCheckHighlighter highlighter(m_area);
    m_area->show();
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << QStringLiteral("line %1 has a wrold in it").arg(i);
    m_area->loadText(lines.join('\n'));
    settle();

    QCOMPARE(underlined(0), QStringList{"wrold"});
    QCOMPARE(underlined(1500), QStringList());
    QCOMPARE(underlined(2999), QStringList());

    m_area->SendScintilla(CodeArea::SCI_DOCUMENTEND);
    settle();
    QCOMPARE(underlined(2999), QStringList{"wrold"});
    QCOMPARE(underlined(1500), QStringList());

    // A bigger view shows more lines, and they are checked too.
    m_area->SendScintilla(CodeArea::SCI_DOCUMENTSTART);
    settle();
    const int lastShown = m_area->shownLines().second;
    m_area->resize(400, 600);
    settle();
    const int nowShown = m_area->shownLines().second;
    QVERIFY(nowShown > lastShown + 1);
    QCOMPARE(underlined(nowShown), QStringList{"wrold"});
}

void SpellCheckHighlighterTest::check_leavesTheTextAlone()
{
    SpellCheckHighlighter highlighter(m_area);
    const QString text = QString("Teh wrold\n").repeated(200);
    m_area->loadText(text);
    QSignalSpy textChanged(m_area, &CodeArea::textChanged);
    QSignalSpy modified(m_area, &CodeArea::modificationChanged);

    m_area->show();
    settle();
    m_area->SendScintilla(CodeArea::SCI_SETFIRSTVISIBLELINE, 100UL);
    settle();

    QCOMPARE(underlined(100), (QStringList{"Teh", "wrold"}));
    QCOMPARE(m_area->text(), text);
    QCOMPARE(textChanged.size(), 0);
    QCOMPARE(modified.size(), 0);
    QVERIFY(!m_area->isModified());
    QVERIFY(!m_area->isUndoAvailable());
}

void SpellCheckHighlighterTest::missingDictionary_checksNothing()
{
    SpellCheckHighlighter highlighter(m_area, "/nonexistent/en_US.aff", "/nonexistent/en_US.dic");
    QVERIFY(!highlighter.isActive());
    m_area->show();
    m_area->loadText("Teh wrold");
    m_area->SendScintilla(CodeArea::SCI_DOCUMENTEND);
    QTest::keyClicks(m_area, " agian");
    settle();
    QCOMPARE(m_area->text(), QString("Teh wrold agian"));
    QCOMPARE(underlined(0), QStringList());
}

QTEST_MAIN(SpellCheckHighlighterTest)
#include "tst_spellCheckHighlighter.moc"
