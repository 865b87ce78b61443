#include "TextSearch.h"

#include <QTest>

class TextSearchTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void find_ignoresCaseAndCountsCharacters_data();
    void find_ignoresCaseAndCountsCharacters();
    void replaceFirst_changesTheFirstOccurrenceOfTheWholeText_data();
    void replaceFirst_changesTheFirstOccurrenceOfTheWholeText();
    void replaceAll_replacesInOnePassFromLeftToRight_data();
    void replaceAll_replacesInOnePassFromLeftToRight();
};

void TextSearchTest::find_ignoresCaseAndCountsCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("position");

    QTest::addRow("ignores case") << "xABCx"
                                  << "abc" << 0 << 2;
    QTest::addRow("start 0 is the beginning") << "a-b-a-b"
                                              << "a" << 0 << 1;
    QTest::addRow("start 1 is the beginning too") << "a-b-a-b"
                                                  << "a" << 1 << 1;
    QTest::addRow("from after the first match") << "a-b-a-b"
                                                << "a" << 2 << 5;
    QTest::addRow("match at the start position") << "a-b-a-b"
                                                 << "a" << 5 << 5;
    QTest::addRow("after the last match") << "a-b-a-b"
                                          << "a" << 6 << 0;
    QTest::addRow("start past the end") << "abc"
                                        << "c" << 9 << 0;
    QTest::addRow("not there") << "abc"
                               << "d" << 0 << 0;
    QTest::addRow("empty text to find") << "abc"
                                        << "" << 0 << 0;
    QTest::addRow("characters, not bytes") << QStringLiteral("\u00E9\u20ACx") << "X" << 0 << 3;
    QTest::addRow("accented letters ignore case")
        << QStringLiteral("caf\u00C9") << QStringLiteral("\u00E9") << 0 << 4;
}

void TextSearchTest::find_ignoresCaseAndCountsCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(int, start);
    QFETCH(int, position);
    QCOMPARE(TextSearch::find(text, what, start), position);
}

void TextSearchTest::replaceFirst_changesTheFirstOccurrenceOfTheWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");

    QTest::addRow("first of two") << "cat cat"
                                  << "cat"
                                  << "dog"
                                  << "dog cat";
    QTest::addRow("ignores case") << "xABCx abc"
                                  << "abc"
                                  << "q"
                                  << "xqx abc";
    QTest::addRow("longer replacement") << "a-b"
                                        << "b"
                                        << "bbb"
                                        << "a-bbb";
    QTest::addRow("not there") << "cat"
                               << "dog"
                               << "cow"
                               << "cat";
    QTest::addRow("empty text to find") << "cat"
                                        << ""
                                        << "dog"
                                        << "cat";
}

void TextSearchTest::replaceFirst_changesTheFirstOccurrenceOfTheWholeText()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    QCOMPARE(TextSearch::replaceFirst(text, what, replacement), result);
}

void TextSearchTest::replaceAll_replacesInOnePassFromLeftToRight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");

    QTest::addRow("replacement holds the text") << "aba"
                                                << "a"
                                                << "aa"
                                                << "aabaa";
    QTest::addRow("occurrences do not overlap") << "aaa"
                                                << "aa"
                                                << "b"
                                                << "ba";
    QTest::addRow("replaced text is not searched again") << "abab"
                                                         << "ab"
                                                         << "ba"
                                                         << "baba";
    QTest::addRow("ignores case") << "Cat cAT"
                                  << "cat"
                                  << "dog"
                                  << "dog dog";
    QTest::addRow("not there") << "cat"
                               << "dog"
                               << "cow"
                               << "cat";
    QTest::addRow("empty text to find") << "cat"
                                        << ""
                                        << "-"
                                        << "cat";
}

void TextSearchTest::replaceAll_replacesInOnePassFromLeftToRight()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    QCOMPARE(TextSearch::replaceAll(text, what, replacement), result);
}

QTEST_GUILESS_MAIN(TextSearchTest)
#include "tst_textSearch.moc"
