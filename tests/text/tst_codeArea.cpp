#include "CodeArea.h"
#include "CodeLexers.h"
#include "ColorSwatches.h"
#include "ColorValues.h"
#include "FileKinds.h"
#include "MainWindowFixture.h"
#include "TestTheme.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QTest>

using Notation = ColorValue::Notation;

Q_DECLARE_METATYPE(StyleRole)

using ChipsByLine = QHash<int, QColor>;

// The code editor under the main window's text area: colouring by kind, colours on light and
// dark desktops, colour values and the Colors command, what screen readers get.
class TestCodeArea : public QObject
{
    Q_OBJECT

    static CodeArea* area(MainWindowFixture& ui) { return ui.textArea(); }

    // The lexer's class and the modes it reads in.
    static QString lexerName(const QsciLexer* lexer)
    {
        if (!lexer)
            return QString();
        QString name = QString::fromLatin1(lexer->metaObject()->className());
        if (const auto* css = qobject_cast<const QsciLexerCSS*>(lexer)) {
            if (css->SCSSLanguage())
                name += QStringLiteral(" SCSS");
            if (css->LessLanguage())
                name += QStringLiteral(" Less");
        }
        if (const auto* html = qobject_cast<const QsciLexerHTML*>(lexer);
            html && html->djangoTemplates())
            name += QStringLiteral(" templates");
        return name;
    }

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
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<StyleRole>("role");
        QTest::addColumn<bool>("prose");
        using R = StyleRole;
        const auto row = [](const char* name, const char* lexer, const char* text,
                            const char* piece, StyleRole role, bool prose) {
            QTest::addRow("%s", name) << name << lexer << text << piece << role << prose;
        };
        const char* const page = "<p class=\"x\">Some text<!-- note --></p>";
        const char* const script = "var a = 1; // note\n";
        const char* const php = "<p><?php echo 'x'; // note ?></p>";
        // Template code is told from the page's text, whichever language writes it.
        const char* const templated = "<p>{{ title }} text</p>";
        row("a.css", "QsciLexerCSS", "/* note */ a { color: red; }", "note", R::Comment, true);
        // Sass's and Less's // comments read as comments only in their own modes.
        row("styles.scss", "QsciLexerCSS SCSS", "$brand: #c33; // note\n", "note", R::Comment,
            true);
        row("styles.less", "QsciLexerCSS Less", "@brand: #c33; // note\n", "note", R::Comment,
            true);
        // Past a megabyte the nesting modes would count braces from the start at every key:
        // such a sheet is read as CSS, its // notes not told from code.
        QTest::addRow("huge.scss")
            << "huge.scss"
            << "QsciLexerCSS" << QStringLiteral("$brand: #c33; // note\n").repeated(50'000)
            << "note" << R::Text << false;
        // No lexer reads Sass's indented syntax; the SCSS mode tells its comments from its code.
        row("theme.sass", "QsciLexerCSS SCSS", ".a\n  color: #c33 // note\n", "note", R::Comment,
            true);
        row("main.sass", "QsciLexerCSS SCSS", ".a\n  font-family: Segoe\n", "Segoe", R::Keyword,
            false);
        row("b.html", "QsciLexerHTML", page, "note", R::Comment, true);
        row("c.htm", "QsciLexerHTML", page, "Some", R::Text, true);
        row("functions.php", "QsciLexerHTML", php, "note", R::Comment, true);
        row("part.phtml", "QsciLexerHTML", php, "echo", R::Keyword, false);
        for (const char* name :
             {"single.twig", "post.liquid", "base.njk", "card.hbs", "list.tmpl", "baseof.gohtml"})
            row(name, "QsciLexerHTML templates", templated, "title", R::Name, false);
        for (const char* name : {"d.js", "app.ts", "menu.jsx", "App.tsx", "legacy.cjs"})
            row(name, "QsciLexerJavaScript", script, "note", R::Comment, true);
        row("e.plist", "QsciLexerXML", "<plist><key>a</key><!-- note --></plist>", "note",
            R::Comment, true);
        row("f.xml", "QsciLexerXML", "<a>x</a>", "a", R::Keyword, false);
        row("theme.json", "QsciLexerJSON", "{\"color\": \"#c33\"}", "color", R::Name, false);
        row("_config.yml", "QsciLexerYAML", "# note\ntitle: x\n", "note", R::Comment, true);
        row("data.yaml", "QsciLexerYAML", "title: x\n", "title", R::Name, false);
        row("hugo.toml", "QsciLexerProperties", "[params]\ntitle = 'x'\n", "params", R::Keyword,
            false);
        row("settings.ini", "QsciLexerProperties", "; note\nkey=x\n", "note", R::Comment, true);
        // Markdown is prose but for its code.
        row("README.md", "QsciLexerMarkdown", "# Title\n\nSome `code`\n", "Some", R::Text, true);
        row("post.markdown", "QsciLexerMarkdown", "Some `code`\n", "code", R::String, false);
        row("deploy.sh", "QsciLexerBash", "echo $HOME # note\n", "note", R::Comment, true);
        row("g.txt", "", "Some text", "text", R::Text, true);
    }

    void colouring_followsTheItemsKind()
    {
        QFETCH(QString, name);
        QFETCH(QString, lexer);
        QFETCH(QString, text);
        QFETCH(QString, piece);
        QFETCH(StyleRole, role);
        QFETCH(bool, prose);
        TestTheme theme;
        theme.addFile(name, text.toUtf8());
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(name));
        QCOMPARE(lexerName(area(ui)->lexer()), lexer);
        QVERIFY(area(ui)->marginWidth(0) > 0); // line numbers
        QCOMPARE(area(ui)->braceMatching(), CodeArea::SloppyBraceMatch);
        QCOMPARE(area(ui)->text(), text);

        area(ui)->SendScintilla(CodeArea::SCI_COLOURISE, 0UL, -1L);
        const int position = area(ui)->positionOf(int(text.indexOf(piece)));
        const int style =
            int(area(ui)->SendScintilla(CodeArea::SCI_GETSTYLEAT, CodeArea::messageArg(position)));
        const QsciLexer* shown = area(ui)->lexer();
        QCOMPARE(shown ? styleRoleOf(shown->description(style)) : StyleRole::Text, role);
        QCOMPARE(area(ui)->isProseAt(position), prose);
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
        // Every language the table of file kinds gives.
        QList<CodeLanguage> languages;
        for (const FileKinds::FileKind& kind : FileKinds::all()) {
            if (!languages.contains(kind.language))
                languages.append(kind.language);
        }
        QVERIFY(languages.size() > 10);
        for (CodeLanguage language : std::as_const(languages)) {
            std::unique_ptr<QsciLexer> lexer(makeLexer(language, nullptr));
            if (!lexer)
                continue;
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

    void swatchesAndColors_inEveryLanguageThatWritesColours_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caretAfter");
        QTest::addColumn<ChipsByLine>("chips");
        QTest::addColumn<QColor>("shown");
        QTest::addColumn<QString>("changed");
        const QColor brand(0xcc, 0x33, 0x33);
        const QColor none(Qt::black); // what the picker shows off a value
        // Variables named like colours are names, not values.
        QTest::addRow("SCSS") << "style.scss"
                              << "$brand: #c33;\n$red: $brand;\n"
                              << "#c" << ChipsByLine{{0, brand}} << brand
                              << "$brand: #00f;\n$red: $brand;\n";
        QTest::addRow("Less") << "style.less"
                              << "@brand: #c33;\n@red: darken(@brand, 10%);\n"
                              << "#c" << ChipsByLine{{0, brand}} << brand
                              << "@brand: #00f;\n@red: darken(@brand, 10%);\n";
        QTest::addRow("Sass") << "style.sass"
                              << ".a\n  color: #c33\n"
                              << "#c" << ChipsByLine{{1, brand}} << brand << ".a\n  color: #00f\n";
        // A palette's slug and name are words, not colours; its colour is.
        const QString palette = QStringLiteral("{\"slug\": \"black\",\n \"color\": \"#c33\"}\n");
        QTest::addRow("theme.json") << "theme.json" << palette << "#c" << ChipsByLine{{1, brand}}
                                    << brand << "{\"slug\": \"black\",\n \"color\": \"#00f\"}\n";
        QTest::addRow("JSON word")
            << "theme.json" << palette << "bla" << ChipsByLine{{1, brand}} << none << palette;
        QTest::addRow("template") << "single.twig"
                                  << "<p style=\"color: navy\">{{ x }}</p>"
                                  << "na" << ChipsByLine{{0, QColor(0, 0, 128)}}
                                  << QColor(0, 0, 128) << "<p style=\"color: blue\">{{ x }}</p>";
        QTest::addRow("YAML writes none") << "_config.yml"
                                          << "color: '#c33'\n"
                                          << "#c" << ChipsByLine{} << none << "color: '#c33'\n";
    }

    void swatchesAndColors_inEveryLanguageThatWritesColours()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, caretAfter);
        QFETCH(ChipsByLine, chips);
        QFETCH(QColor, shown);
        QFETCH(QString, changed);
        TestTheme theme;
        const QString path = theme.addFile(name, text.toUtf8());
        theme.addFile(QStringLiteral("other.txt"), "x");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(name));
        const ColorSwatches* swatches = area(ui)->findChild<ColorSwatches*>();
        QVERIFY(swatches);
        QTRY_COMPARE(swatches->chips(), chips);
        const int caret = int(text.indexOf(caretAfter) + caretAfter.size());
        area(ui)->selectOffsets(caret, caret);
        ui.platform.colorAnswers.enqueue(QColor(Qt::blue));
        ui.clickToolbar(QStringLiteral("Colors"));
        QCOMPARE(ui.platform.colorRequests, QList<QColor>{shown});
        QCOMPARE(area(ui)->text(), changed);
        ui.select(ui.row(QStringLiteral("other.txt")));
        QCOMPARE(fileContents(path), changed.toUtf8());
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
