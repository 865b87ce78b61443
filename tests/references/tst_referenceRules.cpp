#include "ReferenceResolution.h"
#include "ReferenceScanner.h"

#include <QStandardPaths>
#include <QTest>

// Which references a style sheet or page holds, on which line, and where a browser would take
// each one in the theme at /t.
class TestReferenceRules : public QObject
{
    Q_OBJECT

    // "line:written>target" for each reference found, target relative to the theme ("-" when
    // it leads to no theme item).
    static QStringList found(const QString& holder, const QByteArray& text)
    {
        const QString theme = QStringLiteral("/t");
        const QString holderPath = theme + QLatin1Char('/') + holder;
        QStringList lines;
        for (const auto& at :
             References::scanReferences(text, References::languageOf(holderPath))) {
            const QByteArrayView written = QByteArrayView(text).sliced(at.offset, at.length);
            QString target = References::resolveReference(written, holderPath, theme);
            target = target.isEmpty() ? QStringLiteral("-") : target.mid(theme.size() + 1);
            lines.append(
                QStringLiteral("%1:%2>%3").arg(at.line).arg(QString::fromUtf8(written), target));
        }
        return lines;
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void referencesFoundAndResolved_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("expected");

        QTest::addRow("css: url forms, relative and ../")
            << "css/style.css"
            << QByteArray("a { background: url(a.png) }\n"
                          "b { background: URL( \"../images/b.png\" ) }\r\n"
                          "c { background: url('./c d.png') }\r"
                          "d { background: url(sub/../e.png) }\n")
            << QStringList{"1:a.png>css/a.png", "2:../images/b.png>images/b.png",
                           "3:./c d.png>css/c d.png", "4:sub/../e.png>css/e.png"};
        QTest::addRow("css: imports")
            << "style.css"
            << QByteArray("@import \"reset.css\";\n"
                          "@import url(print.css) print;\n"
                          "@IMPORT 'x/y.css' screen;\n")
            << QStringList{"1:reset.css>reset.css", "2:print.css>print.css", "3:x/y.css>x/y.css"};
        QTest::addRow("css: comments and strings are no references")
            << "style.css"
            << QByteArray("/* url(old.png)\n @import \"old.css\"; */\n"
                          "a::before { content: \"url(text.png)\" }\n"
                          "b { background: url(new.png) } /* end */\n"
                          "c { --my-url(x.png): 1 }\n")
            << QStringList{"4:new.png>new.png"};
        QTest::addRow("root-relative, query, fragment, percent-encoding")
            << "css/deep/style.css"
            << QByteArray("a { background: url(/images/a.png) }\n"
                          "b { background: url(b.png?v=2#x) }\n"
                          "c { background: url(%C3%A9t%C3%A9%20c.png) }\n"
                          "d { background: url(/../../d.png) }\n"
                          "e { background: url(../../../above.png) }\n")
            << QStringList{"1:/images/a.png>images/a.png", "2:b.png?v=2#x>css/deep/b.png",
                           QStringLiteral("3:%C3%A9t%C3%A9%20c.png>css/deep/\u00e9t\u00e9 c.png"),
                           "4:/../../d.png>d.png", "5:../../../above.png>above.png"};
        QTest::addRow("an escaped slash is part of a name")
            << "css/style.css"
            << QByteArray("a { background: url(img%2Fa.png) }\n"
                          "b { background: url(../img/x%2f..%2F..%2Fy.png) }\n")
            << QStringList{"1:img%2Fa.png>css/img%2Fa.png",
                           "2:../img/x%2f..%2F..%2Fy.png>img/x%2f..%2F..%2Fy.png"};
        QTest::addRow("addresses that name no theme item")
            << "style.css"
            << QByteArray("a { background: url(data:image/png;base64,iVBOR==) }\n"
                          "b { background: url(http://example.com/b.png) }\n"
                          "c { background: url(HTTPS://example.com/c.png) }\n"
                          "d { background: url(//cdn.example.com/d.png) }\n"
                          "e { behavior: url(#default#VML) }\n"
                          "f { background: url() }\n")
            << QStringList{"1:data:image/png;base64,iVBOR==>-", "2:http://example.com/b.png>-",
                           "3:HTTPS://example.com/c.png>-", "4://cdn.example.com/d.png>-",
                           "5:#default#VML>-"};
        QTest::addRow("html: attributes, style, srcset, comments, scripts")
            << "pages/index.html"
            << QByteArray("<!DOCTYPE html>\n"
                          "<link rel=\"stylesheet\" HREF='../css/site.css'>\n"
                          "<!-- <img src=\"old.png\"> -->\n"
                          "<img src=logo.png alt=\"src=no.png\"\n"
                          "     srcset=\"a.png 1x, b%20c.png 2x,d.png\">\n"
                          "<div style=\"background: url('bg.png')\"></div>\n"
                          "<style>\n/* url(no.png) */ p { background: url(/p.png) }\n</style>\n"
                          "<script src=\"app.js\">var s = '<img src=\"no.png\">';</script>\n"
                          "<a href=\"mailto:me@example.com\">m</a><a href=\"#top\">t</a>\n"
                          "<a href=\"?page=2\">n</a><a href=\"<?php echo $u ?>\">p</a>\n")
            << QStringList{"2:../css/site.css>css/site.css",
                           "4:logo.png>pages/logo.png",
                           "5:a.png>pages/a.png",
                           "5:b%20c.png>pages/b c.png",
                           "5:d.png>pages/d.png",
                           "6:bg.png>pages/bg.png",
                           "8:/p.png>p.png",
                           "10:app.js>pages/app.js",
                           "11:mailto:me@example.com>-",
                           "11:#top>-",
                           "12:?page=2>-",
                           "12:<?php echo $u ?>>-"};
        QTest::addRow("other files hold no references")
            << "app.js" << QByteArray("img.src = url('a.png');\n") << QStringList{};
    }

    void referencesFoundAndResolved()
    {
        QFETCH(QString, holder);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, expected);
        QCOMPARE(found(holder, text), expected);
    }

    void renamedInPlace_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("renamed"); // relative to the theme
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("utf8File"); // the holding file's bytes are UTF-8
        QTest::addColumn<QByteArray>("expected");

        QTest::addRow("file") << QByteArray("../images/a.png?v=2#x") << "images/a.png"
                              << "b.png" << true << QByteArray("../images/b.png?v=2#x");
        QTest::addRow("folder, root-relative") << QByteArray("/images/a.png") << "images"
                                               << "pics" << true << QByteArray("/pics/a.png");
        QTest::addRow("folder passed through on the way back")
            << QByteArray("../css/x.png") << "css"
            << "styles" << true << QByteArray("../styles/x.png");
        QTest::addRow("folder named again after leaving it")
            << QByteArray("../img/../img/a.png") << "img"
            << "pics" << true << QByteArray("../pics/../pics/a.png");
        QTest::addRow("folder left for another")
            << QByteArray("../img/../img2/a.png") << "img"
            << "pics" << true << QByteArray("../img/../img2/a.png");
        QTest::addRow("climbing above the theme stops at its root")
            << QByteArray("../../img/a.png") << "img"
            << "pics" << true << QByteArray("../../pics/a.png");
        QTest::addRow("escaped slash: no folder in between")
            << QByteArray("../img%2Fa.png") << "img/a.png"
            << "b.png" << true << QByteArray("../img%2Fa.png");
        QTest::addRow("escaped slash: the file so named")
            << QByteArray("../img%2Fa.png") << "img%2Fa.png"
            << "b.png" << true << QByteArray("../b.png");
        QTest::addRow("escaped where the name needs it")
            << QByteArray("../images/a.png") << "images/a.png"
            << "my (1).png" << true << QByteArray("../images/my%20%281%29.png");
        QTest::addRow("non-ASCII name in a UTF-8 file")
            << QByteArray("../images/a.png") << "images/a.png"
            << QStringLiteral("\u00e9t\u00e9.png") << true
            << QByteArray("../images/\xc3\xa9t\xc3\xa9.png");
        QTest::addRow("non-ASCII name in a file of another encoding")
            << QByteArray("../images/a.png") << "images/a.png"
            << QStringLiteral("\u00e9t\u00e9.png") << false
            << QByteArray("../images/%C3%A9t%C3%A9.png");
        QTest::addRow("another item") << QByteArray("../images/ab.png") << "images/a.png"
                                      << "b.png" << true << QByteArray("../images/ab.png");
    }

    void renamedInPlace()
    {
        QFETCH(QByteArray, written);
        QFETCH(QString, renamed);
        QFETCH(QString, newName);
        QFETCH(bool, utf8File);
        QFETCH(QByteArray, expected);
        const QString theme = QStringLiteral("/t");
        const QString holder = QStringLiteral("/t/css/style.css");
        const QString item = theme + QLatin1Char('/') + renamed;
        const QByteArray result =
            References::renameInReference(written, holder, theme, item, newName, utf8File);
        QCOMPARE(result, expected);
        // A changed reference leads to the same item under its new name.
        if (result != written) {
            const QString before = References::resolveReference(written, holder, theme);
            const QString renamedItem = item.left(item.lastIndexOf(QLatin1Char('/')) + 1) + newName;
            QCOMPARE(References::resolveReference(result, holder, theme),
                     renamedItem + before.mid(item.size()));
        }
    }
};

QTEST_GUILESS_MAIN(TestReferenceRules)
#include "tst_referenceRules.moc"
