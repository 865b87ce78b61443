#include "CodeArea.h"
#include "CodeLexers.h"
#include "MainWindowFixture.h"
#include "PagePreview.h"
#include "TestTheme.h"

#include <QTest>

// The kinds of file as the main window acts on them: a page of any ending a server serves as
// HTML can be previewed and is coloured as HTML; other files cannot be previewed.
class TestKindsInWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagesOfEveryEndingArePreviewed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isPage");
        QTest::addColumn<QString>("lexer");
        QTest::addRow("page.html") << "page.html" << true << "QsciLexerHTML";
        QTest::addRow("page.htm") << "page.htm" << true << "QsciLexerHTML";
        QTest::addRow("PAGE.HTM") << "PAGE.HTM" << true << "QsciLexerHTML";
        QTest::addRow("page.xhtml") << "page.xhtml" << true << "QsciLexerHTML";
        QTest::addRow("page.shtml") << "page.shtml" << true << "QsciLexerHTML";
        QTest::addRow("page.html.bak") << "page.html.bak" << false << "";
        QTest::addRow("style.scss") << "style.scss" << false << "QsciLexerCSS";
        QTest::addRow("functions.php") << "functions.php" << false << "QsciLexerHTML";
        QTest::addRow("theme.json") << "theme.json" << false << "QsciLexerJSON";
        QTest::addRow("menu.cjs") << "menu.cjs" << false << "QsciLexerJavaScript";
    }

    void pagesOfEveryEndingArePreviewed()
    {
        QFETCH(QString, name);
        QFETCH(bool, isPage);
        QFETCH(QString, lexer);
        if (!PagePreview::isBuiltIn())
            QSKIP("this build has no page preview");
        TestTheme theme;
        theme.addFile(name, "<p>a</p>\n");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        // Nothing previewed yet: only the selected file can make the preview available.
        QVERIFY(!ui.menuEnabled(QStringLiteral("ViewPagePreview")));
        ui.select(ui.row(name));
        QCOMPARE(ui.menuEnabled(QStringLiteral("ViewPagePreview")), isPage);
        QsciLexer* shownLexer = ui.textArea()->lexer();
        QCOMPARE(shownLexer ? QString::fromLatin1(shownLexer->metaObject()->className())
                            : QString(),
                 lexer);
    }
};

QTEST_MAIN(TestKindsInWindow)
#include "tst_kindsInWindow.moc"
