#include "browser/text/SpellCheckHighlighter.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

class SpellCheckHighlighterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void check_underlinesMisspeltWords_data();
    void check_underlinesMisspeltWords();
    void check_followsTyping();
    void check_coversOnlyTheShownBlocks();
    void check_leavesTheDocumentAlone();
    void missingDictionary_checksNothing();

private:
    QStringList underlined(const QTextBlock& block) const;

    QPlainTextEdit* m_area = nullptr;
};

void SpellCheckHighlighterTest::init()
{
    m_area = new QPlainTextEdit;
    m_area->resize(400, 300);
}

void SpellCheckHighlighterTest::cleanup()
{
    delete m_area;
}

// The words of the block that carry the red spell-check underline.
QStringList SpellCheckHighlighterTest::underlined(const QTextBlock& block) const
{
    QStringList words;
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline &&
            range.format.underlineColor() == QColor(Qt::red))
            words << block.text().mid(range.start, range.length);
    }
    return words;
}

void SpellCheckHighlighterTest::check_underlinesMisspeltWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("misspelt");

    QTest::addRow("correct prose") << "The quick brown fox" << QStringList();
    QTest::addRow("misspelt words") << "Teh wrold is big" << QStringList{"Teh", "wrold"};
    QTest::addRow("style sheet") << "body { color: red; recieve: 0; }" << QStringList{"recieve"};
    QTest::addRow("apostrophes") << "don't 'quote' it's" << QStringList();
    QTest::addRow("names with digits or underscores") << "h1 nav_bar wrold2" << QStringList();
    QTest::addRow("accented letters stay in their word")
        << QStringLiteral("a gem\u00FCtlich cafe") << QStringList{QStringLiteral("gem\u00FCtlich")};
    QTest::addRow("hyphen splits words") << "well-knwon" << QStringList{"knwon"};
    QTest::addRow("block too long to check")
        << QString("wrold ").repeated(SpellCheckHighlighter::longestCheckedBlock / 6 + 1)
        << QStringList();
}

void SpellCheckHighlighterTest::check_underlinesMisspeltWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, misspelt);

    SpellCheckHighlighter highlighter(m_area);
    QVERIFY(highlighter.isActive());
    m_area->show();
    m_area->setPlainText("first line\n" + text);
    QCoreApplication::processEvents();
    QCOMPARE(underlined(m_area->document()->findBlockByNumber(1)), misspelt);
}

void SpellCheckHighlighterTest::check_followsTyping()
{
    SpellCheckHighlighter highlighter(m_area);
    m_area->show();
    QSignalSpy textChanged(m_area, &QPlainTextEdit::textChanged);
    const auto line = [this] { return underlined(m_area->textCursor().block()); };

    // Each keystroke is checked at once, before the area paints it; the word being typed
    // is judged once it is finished.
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
    QCoreApplication::processEvents();
    QCOMPARE(line(), QStringList{"Teh"});
    QCOMPARE(underlined(m_area->document()->firstBlock()), QStringList());

    QCOMPARE(textChanged.size(), 9 + 1 + 1 + 4 + 7 + 1 + 3); // one per key, none of our own
}

void SpellCheckHighlighterTest::check_coversOnlyTheShownBlocks()
{
    SpellCheckHighlighter highlighter(m_area);
    m_area->show();
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << QStringLiteral("line %1 has a wrold in it").arg(i);
    m_area->setPlainText(lines.join('\n'));
    QCoreApplication::processEvents();

    QTextDocument* document = m_area->document();
    QCOMPARE(underlined(document->firstBlock()), QStringList{"wrold"});
    QCOMPARE(underlined(document->findBlockByNumber(1500)), QStringList());
    QCOMPARE(underlined(document->lastBlock()), QStringList());

    m_area->verticalScrollBar()->setValue(m_area->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    QCOMPARE(underlined(document->lastBlock()), QStringList{"wrold"});
    QCOMPARE(underlined(document->findBlockByNumber(1500)), QStringList());

    // A bigger view shows more blocks, and they are checked too.
    m_area->verticalScrollBar()->setValue(0);
    const int lastShown =
        m_area->cursorForPosition(m_area->viewport()->rect().bottomLeft()).blockNumber();
    m_area->resize(400, 600);
    QCoreApplication::processEvents();
    const int nowShown =
        m_area->cursorForPosition(m_area->viewport()->rect().bottomLeft()).blockNumber();
    QVERIFY(nowShown > lastShown + 1);
    QCOMPARE(underlined(document->findBlockByNumber(nowShown)), QStringList{"wrold"});
}

void SpellCheckHighlighterTest::check_leavesTheDocumentAlone()
{
    SpellCheckHighlighter highlighter(m_area);
    const QString text = QString("Teh wrold\n").repeated(200);
    m_area->setPlainText(text);
    m_area->document()->setModified(false);
    const int undoSteps = m_area->document()->availableUndoSteps();
    QSignalSpy textChanged(m_area, &QPlainTextEdit::textChanged);
    QSignalSpy contentsChanged(m_area->document(), &QTextDocument::contentsChanged);
    QSignalSpy contentsChange(m_area->document(), &QTextDocument::contentsChange);

    m_area->show();
    QCoreApplication::processEvents();
    m_area->verticalScrollBar()->setValue(100);
    QCoreApplication::processEvents();

    QCOMPARE(underlined(m_area->document()->findBlockByNumber(100)), (QStringList{"Teh", "wrold"}));
    QCOMPARE(m_area->toPlainText(), text);
    QCOMPARE(textChanged.size(), 0);
    QCOMPARE(contentsChanged.size(), 0);
    QCOMPARE(contentsChange.size(), 0);
    QVERIFY(!m_area->document()->isModified());
    QCOMPARE(m_area->document()->availableUndoSteps(), undoSteps);
}

void SpellCheckHighlighterTest::missingDictionary_checksNothing()
{
    SpellCheckHighlighter highlighter(m_area, "/nonexistent/en_US.aff", "/nonexistent/en_US.dic");
    QVERIFY(!highlighter.isActive());
    m_area->show();
    m_area->setPlainText("Teh wrold");
    m_area->moveCursor(QTextCursor::End);
    QTest::keyClicks(m_area, " agian");
    QCoreApplication::processEvents();
    QCOMPARE(m_area->toPlainText(), QString("Teh wrold agian"));
    QCOMPARE(underlined(m_area->document()->firstBlock()), QStringList());
}

QTEST_MAIN(SpellCheckHighlighterTest)
#include "SpellCheckHighlighterTest.moc"
