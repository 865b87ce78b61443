#include "SpellCheckHighlighter.h"

#include "CodeArea.h"
#include "CodeLexers.h"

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
    void check_stringsOnlyWhenTheyReadAsSentences_data();
    void check_stringsOnlyWhenTheyReadAsSentences();
    void check_realThemeSheetOnlyInComments();
    void check_followsTyping();
    void check_coversOnlyTheShownLines();
    void check_leavesTheTextAlone();
    void missingDictionary_checksNothing();

private:
    QStringList underlined(int line) const;
    QStringList underlinedEverywhere();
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

// The underlined words of every line, in an area tall enough to show them all.
QStringList SpellCheckHighlighterTest::underlinedEverywhere()
{
    const int lines = m_area->lines();
    m_area->resize(1000, lines * m_area->textHeight(0) + 200);
    settle();
    if (m_area->shownLines().second < lines - 1)
        return {QStringLiteral("(not every line shown)")};
    QStringList words;
    for (int line = 0; line < lines; ++line)
        words += underlined(line);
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
    // Addresses, paths, file names and doc tags are names even in prose; a full stop ends a word.
    plain("names in prose",
          "See https://developer.wordpress.org/themse, editor-style.css and img/wrold.png, "
          "@subpackage Twenty. A wrold.",
          {"wrold"});
    plain("line too long to check",
          QString("wrold ").repeated(SpellCheckHighlighter::longestCheckedLine / 6 + 1), {});

    // Only prose is checked: the same letters as code are left alone.
    QTest::addRow("style sheet comment and string")
        << CodeLanguage::Css
        << "wrold { recieve: wrold; } /* a wrold */ p { content: \"read agian\"; }"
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

// A string is prose only when it reads as a sentence, and not when it is the value of what names
// fonts, files and places.
void SpellCheckHighlighterTest::check_stringsOnlyWhenTheyReadAsSentences_data()
{
    QTest::addColumn<CodeLanguage>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("misspelt");

    const auto css = [](const char* name, const QString& text, const QStringList& misspelt) {
        QTest::addRow("%s", name) << CodeLanguage::Css << text << misspelt;
    };
    css("a sentence in content", "a::after { content: \"Raed more\"; }", {"Raed"});
    css("one word is a name", "a::after { content: \"agian\"; }", {});
    css("font names", "body { font-family: \"Segoe UI\", 'Helvetica Neue', Noto; }", {});
    css("font list of a variable, over lines",
        ":root {\n  --bs-font-sans-serif: system-ui,\n    \"Segoe UI\", \"Noto Sans\";\n}", {});
    css("font shorthand", "p { font: 12px/1.5 \"Segoe UI\", serif; }", {});
    css("a font face's sources",
        "@font-face { src: local(\"Segoe UI\"), url(\"wrold agian\") format(\"woff two\"); }", {});
    css("import", "@import \"wrold agian\";", {});
    css("url", "a { background: url(\"wrold agian\"); }", {});
    css("path separator", "a::after { content: \"wrold/agian here\"; }", {});
    css("file ending", "a::after { content: \"see wrold.css now\"; }", {});
    css("attribute selector", "a[title=\"wrold agian\"] { color: red; }", {});
    css("grid areas", "main { grid-template-areas: \"hedaer hedaer\" \"sidbar main\"; }", {});
    css("comment beside them, as before", "body { font-family: \"Segoe UI\"; } /* Teh font */",
        {"Teh"});
    const auto script = [](const char* name, const QString& text, const QStringList& misspelt) {
        QTest::addRow("%s", name) << CodeLanguage::JavaScript << text << misspelt;
    };
    script("a message", "alert(\"Teh end is near\");", {"Teh"});
    script("a src", "img.src = 'wrold agian';", {});
    script("an href", "link.href = \"wrold agian\";", {});
    script("a module", "import x from \"wrold agian\";", {});
    script("an identifier in a string", "el.classList.add('wrold');", {});
}

void SpellCheckHighlighterTest::check_stringsOnlyWhenTheyReadAsSentences()
{
    QFETCH(CodeLanguage, language);
    QFETCH(QString, text);
    QFETCH(QStringList, misspelt);

    SpellCheckHighlighter highlighter(m_area);
    QVERIFY(highlighter.isActive());
    m_area->show();
    m_area->loadText(text, TextFileFormat::LineEnding::Lf, language);
    QCOMPARE(underlinedEverywhere(), misspelt);
}

// A real theme's sheet (an excerpt of Start Bootstrap's Agency, MIT licence, with the Bootstrap
// it is built on): its strings are fonts, addresses, selectors and marks, none underlined; only
// a misspelt comment is.
void SpellCheckHighlighterTest::check_realThemeSheetOnlyInComments()
{
    static const char* const sheet = R"css(@charset "UTF-8";
/*!
* Start Bootstrap - Agency v7.0.12 (https://startbootstrap.com/theme/agency)
* Copyright 2013-2023 Start Bootstrap
* Licensed under MIT (https://github.com/StartBootstrap/startbootstrap-agency/blob/master/LICENSE)
*/
/*!
 * Bootstrap  v5.2.3 (https://getbootstrap.com/)
 * Copyright 2011-2022 The Bootstrap Authors
 * Copyright 2011-2022 Twitter, Inc.
 * Licensed under MIT (https://github.com/twbs/bootstrap/blob/main/LICENSE)
 */
:root {
  --bs-font-sans-serif: system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", "Noto Sans", "Liberation Sans", Arial, sans-serif, "Apple Color Emoji", "Segoe UI Emoji", "Segoe UI Symbol", "Noto Color Emoji";
  --bs-font-monospace: SFMono-Regular, Menlo, Monaco, Consolas, "Liberation Mono", "Courier New", monospace;
  --bs-body-font-family: Roboto Slab, -apple-system, BlinkMacSystemFont, Segoe UI, Roboto, Helvetica Neue, Arial, sans-serif, Apple Color Emoji, Segoe UI Emoji, Segoe UI Symbol, Noto Color Emoji;
  --bs-body-font-size: 1rem;
  --bs-body-font-weight: 400;
}
h6, .h6, h5, .h5, h4, .h4, h3, .h3, h2, .h2, h1, .h1 {
  margin-top: 0;
  margin-bottom: 0.5rem;
  font-family: "Montserrat", -apple-system, BlinkMacSystemFont, "Segoe UI", Roboto, "Helvetica Neue", Arial, sans-serif, "Apple Color Emoji", "Segoe UI Emoji", "Segoe UI Symbol", "Noto Color Emoji";
  font-weight: 700;
  line-height: 1.2;
}
/* rtl:raw:
[type="tel"],
[type="url"],
[type="email"],
[type="number"] {
  direction: ltr;
}
*/
.blockquote-footer::before {
  content: "— ";
}
.form-select {
  display: block;
  width: 100%;
  padding: 0.375rem 2.25rem 0.375rem 0.75rem;
  -moz-padding-start: calc(0.75rem - 3px);
  font-size: 1rem;
  font-weight: 400;
  line-height: 1.5;
  color: #212529;
  background-color: #fff;
  background-image: url("data:image/svg+xml,%3csvg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'%3e%3cpath fill='none' stroke='%23343a40' stroke-linecap='round' stroke-linejoin='round' stroke-width='2' d='m2 5 6 6 6-6'/%3e%3c/svg%3e");
  background-repeat: no-repeat;
  background-position: right 0.75rem center;
  background-size: 16px 12px;
  border: 1px solid #ced4da;
  border-radius: 0.375rem;
  transition: border-color 0.15s ease-in-out, box-shadow 0.15s ease-in-out;
  -webkit-appearance: none;
     -moz-appearance: none;
          appearance: none;
}
.breadcrumb-item + .breadcrumb-item::before {
  float: left;
  padding-right: var(--bs-breadcrumb-item-padding-x);
  color: var(--bs-breadcrumb-divider-color);
  content: var(--bs-breadcrumb-divider, "/") /* rtl: var(--bs-breadcrumb-divider, "/") */;
}
.list-group-numbered > .list-group-item::before {
  content: counters(section, ".") ". ";
  counter-increment: section;
}
/* rtl:options: {
  "autoRename": true,
  "stringMap":[ {
    "name"    : "prev-next",
    "search"  : "prev",
    "replace" : "next"
  } ]
} */
.carousel-control-prev-icon {
  background-image: url("data:image/svg+xml,%3csvg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16' fill='%23fff'%3e%3cpath d='M11.354 1.646a.5.5 0 0 1 0 .708L5.707 8l5.647 5.646a.5.5 0 0 1-.708.708l-6-6a.5.5 0 0 1 0-.708l6-6a.5.5 0 0 1 .708 0z'/%3e%3c/svg%3e");
}
header.masthead {
  padding-top: 10.5rem;
  padding-bottom: 6rem;
  text-align: center;
  color: #fff;
  background-image: url("../assets/img/header-bg.jpg");
  background-repeat: no-repeat;
  background-attachment: scroll;
  background-position: center center;
  background-size: cover;
}
)css";
    SpellCheckHighlighter highlighter(m_area);
    m_area->show();
    m_area->loadText(QString::fromUtf8(sheet) + "/* Teh end */\n", TextFileFormat::LineEnding::Lf,
                     CodeLanguage::Css);
    const QStringList words = underlinedEverywhere();
    // The comments of the sheet hold names too (a tool's settings, "rtl"); what is underlined is
    // all in comments, and the misspelt one is among them.
    QVERIFY2(words.contains("Teh"), qPrintable(words.join(' ')));
    for (const char* const word :
         {"Segoe", "Montserrat", "svg", "xmlns", "assets", "jpg", "UTF", "Noto", "Consolas"})
        QVERIFY2(!words.contains(QLatin1StringView(word)), word);
    for (int position = 0; position < m_area->length(); ++position) {
        if (m_area->SendScintilla(CodeArea::SCI_INDICATORVALUEAT, SpellCheckHighlighter::indicator,
                                  static_cast<long>(position)) == 0)
            continue;
        const int style = static_cast<int>(
            m_area->SendScintilla(CodeArea::SCI_GETSTYLEAT, static_cast<unsigned long>(position)));
        QVERIFY2(styleRoleOf(m_area->lexer()->description(style)) == StyleRole::Comment,
                 qPrintable(QStringLiteral("at %1").arg(position)));
    }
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
