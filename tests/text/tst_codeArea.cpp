#include "CodeArea.h"
#include "CodeLexers.h"
#include "ColorSwatches.h"
#include "ColorValues.h"
#include "MainWindowFixture.h"
#include "TestTheme.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QTest>

using Notation = ColorValue::Notation;

// The code editor under the main window's text area: colouring by kind, colours on light and
// dark desktops, colour values and the Colors command, what screen readers get.
class TestCodeArea : public QObject
{
    Q_OBJECT

    static CodeArea* area(MainWindowFixture& ui) { return ui.textArea(); }

    // WCAG contrast ratio of two colours.
    static double contrast(const QColor& a, const QColor& b)
    {
        const auto luminance = [](const QColor& c) {
            const auto channel = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
                   0.0722 * channel(c.blueF());
        };
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }

private Q_SLOTS:
    void colouring_followsTheItemsKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lexer");
        QTest::addRow("style sheet") << "a.css"
                                     << "QsciLexerCSS";
        QTest::addRow("page") << "b.html"
                              << "QsciLexerHTML";
        QTest::addRow("short page name") << "c.htm"
                                         << "QsciLexerHTML";
        QTest::addRow("script") << "d.js"
                                << "QsciLexerJavaScript";
        QTest::addRow("property list") << "e.plist"
                                       << "QsciLexerXML";
        QTest::addRow("other XML") << "f.xml"
                                   << "QsciLexerXML";
        QTest::addRow("plain text") << "g.txt"
                                    << "";
    }

    void colouring_followsTheItemsKind()
    {
        QFETCH(QString, name);
        QFETCH(QString, lexer);
        TestTheme theme;
        theme.addFile(name, "a {}\n");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(name));
        QCOMPARE(area(ui)->lexer() ? QString(area(ui)->lexer()->metaObject()->className())
                                   : QString(),
                 lexer);
        QVERIFY(area(ui)->marginWidth(0) > 0); // line numbers
        QCOMPARE(area(ui)->braceMatching(), CodeArea::SloppyBraceMatch);
        QCOMPARE(area(ui)->text(), QStringLiteral("a {}\n"));
    }

    void colours_readOnLightAndDarkPaper_data()
    {
        QTest::addColumn<QColor>("paper");
        QTest::addColumn<QColor>("text");
        QTest::addRow("light") << QColor(Qt::white) << QColor(Qt::black);
        QTest::addRow("dark") << QColor(0x23, 0x26, 0x29) << QColor(0xef, 0xf0, 0xf1);
    }

    void colours_readOnLightAndDarkPaper()
    {
        QFETCH(QColor, paper);
        QFETCH(QColor, text);
        QPalette palette;
        palette.setColor(QPalette::Base, paper);
        palette.setColor(QPalette::Text, text);
        for (CodeLanguage language :
             {CodeLanguage::Css, CodeLanguage::Html, CodeLanguage::JavaScript, CodeLanguage::Xml}) {
            std::unique_ptr<QsciLexer> lexer(makeLexer(language, nullptr));
            colourLexer(*lexer, palette, QFont());
            for (int style = 0; style < 128; ++style) {
                if (lexer->description(style).isEmpty())
                    continue;
                QCOMPARE(lexer->paper(style), paper);
                QVERIFY2(contrast(lexer->color(style), paper) >= 4.5,
                         qPrintable(lexer->description(style)));
            }
        }
    }

    void colorValues_areFoundInEveryNotation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QList<QColor>>("colors");
        const auto row = [](const char* name, const QString& text, const QStringList& values,
                            const QList<QColor>& colors) {
            QTest::addRow("%s", name) << text << values << colors;
        };
        row("#rgb", "color: #fA0;", {"#fA0"}, {QColor(0xff, 0xaa, 0x00)});
        row("#rrggbb", "color:#336699}", {"#336699"}, {QColor(0x33, 0x66, 0x99)});
        row("#rrggbbaa", "#33669980", {"#33669980"}, {QColor(0x33, 0x66, 0x99, 0x80)});
        row("rgb()", "rgb(255, 0, 10)", {"rgb(255, 0, 10)"}, {QColor(255, 0, 10)});
        row("rgb() with blanks and percentages", "rgb(100% 0% 50%)", {"rgb(100% 0% 50%)"},
            {QColor(255, 0, 128)});
        row("rgba()", "rgba(0,0,255,0.5)", {"rgba(0,0,255,0.5)"}, {QColor(0, 0, 255, 128)});
        row("hsl()", "hsl(120, 100%, 50%)", {"hsl(120, 100%, 50%)"}, {QColor(0, 255, 0)});
        row("hsla()", "hsla(240deg, 100%, 50%, 0.25)", {"hsla(240deg, 100%, 50%, 0.25)"},
            {QColor::fromHslF(2.f / 3, 1, 0.5f, 0.25f)});
        row("named", "border: 1px solid Red; color: navy", {"Red", "navy"},
            {QColor(Qt::red), QColor(0, 0, 128)});
        row("several on a line", "a{color:#fff;background:black}", {"#fff", "black"},
            {QColor(Qt::white), QColor(Qt::black)});
        row("id selector with other letters", "#header { }", {}, {});
        row("five hex digits", "#12345;", {}, {});
        row("hex inside a word", "a#fff", {}, {});
        row("name inside longer names", "background-color: redish; .navy-bar; darkred-x", {}, {});
        row("rgb() with two numbers", "rgb(1, 2)", {}, {});
        row("rgba() without alpha", "rgba(1, 2, 3)", {}, {});
        row("hsl() without percentages", "hsl(1, 2, 3)", {}, {});
        row("not a number", "rgb(a, b, c)", {}, {});
        row("function called like a colour", "myrgb(1, 2, 3)", {}, {});
    }

    void colorValues_areFoundInEveryNotation()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, values);
        QFETCH(QList<QColor>, colors);
        QStringList found;
        QList<QColor> foundColors;
        for (const ColorValue& value : findColorValues(text)) {
            found << text.mid(value.start, value.length);
            foundColors << value.color;
        }
        QCOMPARE(found, values);
        for (qsizetype i = 0; i < colors.size(); ++i) {
            QCOMPARE(foundColors.at(i).rgb(), colors.at(i).rgb());
            QVERIFY(std::abs(foundColors.at(i).alpha() - colors.at(i).alpha()) <= 1);
        }
    }

    void colors_replacesTheValueUnderTheCaretInItsNotation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QColor>("chosen");
        QTest::addColumn<QColor>("shown");
        QTest::addColumn<QString>("changed");
        const QColor blue(0, 0, 255);
        QTest::addRow("#rgb stays short")
            << "a{color:#FFF}" << 9 << blue << QColor(Qt::white) << "a{color:#00F}";
        QTest::addRow("#rgb grows when it must") << "a{color:#fff}" << 8 << QColor(0x12, 0x34, 0x56)
                                                 << QColor(Qt::white) << "a{color:#123456}";
        QTest::addRow("#rrggbbaa keeps its alpha")
            << "a{color:#ffffff80}" << 17 << blue << QColor(255, 255, 255, 128)
            << "a{color:#0000ff80}";
        QTest::addRow("rgb()") << "a{color:rgb(1, 2, 3)}" << 12 << blue << QColor(1, 2, 3)
                               << "a{color:rgb(0, 0, 255)}";
        QTest::addRow("rgba() keeps its alpha")
            << "a{color:rgba(1 2 3 / 0.5)}" << 10 << blue << QColor(1, 2, 3, 128)
            << "a{color:rgba(0 0 255 / 0.5)}";
        QTest::addRow("hsl()") << "a{color:hsl(0, 100%, 50%)}" << 10 << blue << QColor(Qt::red)
                               << "a{color:hsl(240, 100%, 50%)}";
        QTest::addRow("name to name")
            << "a{color:red}" << 10 << blue << QColor(Qt::red) << "a{color:blue}";
        QTest::addRow("name without a name")
            << "a{color:red}" << 10 << QColor(1, 2, 3) << QColor(Qt::red) << "a{color:#010203}";
    }

    void colors_replacesTheValueUnderTheCaretInItsNotation()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QColor, chosen);
        QFETCH(QColor, shown);
        QFETCH(QString, changed);
        TestTheme theme;
        const QString path = theme.addFile(QStringLiteral("a.css"), text.toUtf8());
        theme.addFile(QStringLiteral("b.css"), "b");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("a.css")));
        area(ui)->selectOffsets(caret, caret);
        ui.platform.colorAnswers.enqueue(chosen);
        ui.clickToolbar(QStringLiteral("Colors"));
        QCOMPARE(ui.platform.colorRequests.size(), 1);
        QCOMPARE(ui.platform.colorRequests.constFirst().rgba(), shown.rgba());
        QCOMPARE(area(ui)->text(), changed);
        QVERIFY(ui.window->textEdited());
        ui.select(ui.row(QStringLiteral("b.css")));
        QCOMPARE(fileContents(path), changed.toUtf8());
    }

    void colors_elsewhereOnlyShowsThePicker_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("chip");
        QTest::addRow("caret off the value") << "a.css" << 0 << true;
        QTest::addRow("plain text has no colour values") << "a.txt" << 9 << false;
    }

    void colors_elsewhereOnlyShowsThePicker()
    {
        QFETCH(QString, name);
        QFETCH(int, caret);
        QFETCH(bool, chip);
        TestTheme theme;
        theme.addFile(name, "a{color:#fff}\nb{}");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(name));
        const ColorSwatches* swatches = area(ui)->findChild<ColorSwatches*>();
        QVERIFY(swatches);
        if (chip)
            QTRY_COMPARE(swatches->chips(), (QHash<int, QColor>{{0, QColor(Qt::white)}}));
        else
            QCOMPARE(swatches->chips(), (QHash<int, QColor>{}));
        area(ui)->selectOffsets(caret, caret);
        ui.platform.colorAnswers.enqueue(QColor(Qt::blue));
        ui.clickToolbar(QStringLiteral("Colors"));
        QCOMPARE(ui.platform.colorRequests, QList<QColor>{QColor(Qt::black)});
        QCOMPARE(area(ui)->text(), QStringLiteral("a{color:#fff}\nb{}"));
        QVERIFY(!ui.window->textEdited());
    }

    void screenReaders_getTheRoleAndTheText()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral("a.css"), "body { color: red; }\n");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("a.css")));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(area(ui));
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Text"));
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("body { color: red; }\n"));
    }
};

QTEST_MAIN(TestCodeArea)
#include "tst_codeArea.moc"
