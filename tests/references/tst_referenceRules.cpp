/*
 * Checks the reference readers and resolvers against a theme rooted at /t. Most slots pair a _data
 * table of rows with a body that fetches one row, runs a References function over the row's bytes
 * and compares a flat list of strings. Scanning yields an offset, length and line for each
 * reference. The helpers slice the written bytes out with these and, to resolve them, pass them
 * with the holder path and theme root to resolveReference or resolveImport, then trim the "/t/"
 * prefix from the result. The rename slots feed a written reference and a renamed item to
 * renameInReference or renameInImport and check the rewritten bytes, and the last two slots run
 * the markup, name and path readers over cut, damaged and multi-megabyte texts.
 */
#include "BlockMarkup.h"
#include "NameMentions.h"
#include "NamePatterns.h"
#include "PathMentions.h"
#include "ReferenceResolution.h"
#include "ReferenceScanner.h"
#include "StyleImports.h"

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
        // The root has no trailing slash, so resolved targets start with "/t/" and
        // mid(theme.size() + 1) drops exactly those three characters: "/t/css/a.png" becomes
        // "css/a.png".
        const QString theme = QStringLiteral("/t");
        const QString holderPath = theme + QLatin1Char('/') + holder;
        QStringList lines;
        // The language comes from the holder path, so a row's holder such as "css/style.css",
        // "pages/index.html" or "app.js" decides how its text is read; the app.js row expects no
        // references at all.
        for (const auto& at :
             References::scanReferences(text, References::languageOf(holderPath))) {
            // offset and length index the raw bytes of text, so the slice is the reference as
            // written, without url( or the quotes and before any percent-decoding; resolution is
            // handed these undecoded bytes.
            const QByteArrayView written = QByteArrayView(text).sliced(at.offset, at.length);
            QString target = References::resolveReference(written, holderPath, theme);
            // An empty target stands for a reference that leads to no theme item, such as a data:,
            // mailto: or scheme address, a //host address, a fragment or a query alone; it prints
            // as "-".
            target = target.isEmpty() ? QStringLiteral("-") : target.mid(theme.size() + 1);
            // at.line fills %1 first, then the two-string arg fills %2 and %3 in a single pass, so
            // a written value holding "%C3" or "%20" is never taken as a further placeholder.
            lines.append(
                QStringLiteral("%1:%2>%3").arg(at.line).arg(QString::fromUtf8(written), target));
        }
        return lines;
    }

    // "line:written" for each reference found, byte for byte as the file has it.
    static QByteArrayList written(const QString& holder, const QByteArray& text)
    {
        QByteArrayList lines;
        // languageOf gets the holder as the row gives it, without the /t root, because nothing is
        // resolved here; keeping QByteArray lets Latin-1 and NUL-bearing references compare byte
        // for byte.
        for (const auto& at : References::scanReferences(text, References::languageOf(holder)))
            lines.append(QByteArray::number(at.line) + ':' + text.mid(at.offset, at.length));
        return lines;
    }

    // The files of the theme at /t that the style import tests find.
    static QSet<QString> styleFiles()
    {
        // These nine absolute paths are the only files the import resolver sees: both rename and
        // resolve slots answer existence by membership here, so "bootstrap/scss/bootstrap" or
        // "~pkg/x" finds no file. Entries carry the /t root because that is the form of resolved
        // targets before the root is trimmed.
        QSet<QString> files;
        for (const char* file :
             {"scss/base/_variables.scss", "scss/_mixins.sass", "scss/components/_index.scss",
              "scss/components.txt", "scss/theme.css", "scss/print.css", "less/vars.less",
              "less/extra.css", "css/x.css"})
            files.insert(QStringLiteral("/t/") + QLatin1StringView(file));
        return files;
    }

private Q_SLOTS:
    // Test mode makes QStandardPaths return test-only locations, so any standard location asked
    // for during the run is kept apart from the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void referencesFoundAndResolved_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("expected");

        // Relative forms resolve from the holder's folder: from css/style.css, "../images/b.png"
        // climbs to images/b.png and "sub/../e.png" collapses to css/e.png. The space inside './c
        // d.png' is part of the name, while the spaces around the quoted value in URL( ... ) are
        // dropped.
        QTest::addRow("css: url forms, relative and ../")
            << "css/style.css"
            << QByteArray("a { background: url(a.png) }\n"
                          "b { background: URL( \"../images/b.png\" ) }\r\n"
                          "c { background: url('./c d.png') }\r"
                          "d { background: url(sub/../e.png) }\n")
            << QStringList{"1:a.png>css/a.png", "2:../images/b.png>images/b.png",
                           "3:./c d.png>css/c d.png", "4:sub/../e.png>css/e.png"};
        // @import takes a bare string or url(), in any case; the media list after it (print,
        // screen) is not part of the reference.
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
        // From css/deep/style.css, a leading slash means the theme root, query and fragment stay
        // in the written bytes but are cut before resolving, and percent escapes are decoded to
        // the name on disk. Climbing above /t stops there: "../../../above.png" goes css/deep,
        // css, /t, then stays at /t, giving above.png.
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
        // An encoded slash, %2F or %2f, is no separator: it stays encoded in the target, so the
        // ".." pieces between such slashes neither climb nor collapse; only the real "../" in the
        // second rule leaves css.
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
        // From pages/, attribute names match in any case and unquoted values end at whitespace or
        // >. Text inside another attribute's value (alt) is no reference. srcset splits on commas
        // and drops descriptors, and percent escapes decode in the target only. Style attributes
        // and <style> bodies are read as CSS, so their comment is skipped and /p.png goes to the
        // root. Comments and script bodies give nothing, but the script's own src does; mailto:,
        // #top, ?page=2 and the PHP value all resolve to "-".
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
        // A JavaScript holder yields no references, even for a call spelled url(...).
        QTest::addRow("other files hold no references")
            << "app.js" << QByteArray("img.src = url('a.png');\n") << QStringList{};
    }

    // The comparison covers order and count too, so an extra, missing or reordered reference fails
    // the row as surely as a wrong target.
    void referencesFoundAndResolved()
    {
        QFETCH(QString, holder);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, expected);
        QCOMPARE(found(holder, text), expected);
    }

    // These rows check only what is found and where, not where it leads, so expectations are raw
    // "line:written" bytes probing where url(, @import, strings and attributes start and end and
    // what the scanner must skip.
    void notationsFound_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArrayList>("expected");

        // url( is found at the start of the text and after a colon, comma, parenthesis, brace,
        // semicolon or space, including inside another function's arguments such as
        // cross-fade(...).
        QTest::addRow("css: url( after any character")
            << "style.css"
            << QByteArray("url(start.png)\n"
                          "a{background:url(colon.png)}\n"
                          "b{background:url(one.png),url(comma.png)}\n"
                          "c{mask:cross-fade(url(paren.png),url(x.png))}\n"
                          "d{url(brace.png)}\n"
                          "e{color:red;url(semicolon.png)}\n"
                          "f{background:#fff url(space.png)}\n")
            << QByteArrayList{"1:start.png", "2:colon.png",     "3:one.png",
                              "3:comma.png", "4:paren.png",     "4:x.png",
                              "5:brace.png", "6:semicolon.png", "7:space.png"};
        QTest::addRow("css: quoted, unquoted, any case, escaped name")
            << "style.css"
            << QByteArray("a{background:url(\"double.png\")}"
                          "b{background:url('single.png')}\n"
                          "c{background:URL(upper.png);d:Url( 'mixed.png' )}\n"
                          "e{background:u\\72 l(escaped.png)}"
                          "f{background:\\75RL(\"hex.png\")}\n"
                          "g{background:url(  spaced.png\t)}"
                          "h{background:url(a\\)b.png)}\n")
            << QByteArrayList{"1:double.png",  "1:single.png", "2:upper.png",  "2:mixed.png",
                              "3:escaped.png", "3:hex.png",    "4:spaced.png", "4:a\\)b.png"};
        // url must be the whole name before the parenthesis: longer names ending in url, names
        // started by _, a digit or #, and a space between url and ( all give nothing.
        QTest::addRow("css: names that only end in url")
            << "style.css"
            << QByteArray("a{--my-url(x.png):1;b:myurl(y.png);c:-webkit-url(z.png)}\n"
                          "d{e:_url(u.png);f:1url(n.png);g:#url(h.png);h:url (s.png)}\n")
            << QByteArrayList{};
        // format(...) after a font source is not a reference, and both comma-separated sources on
        // one minified line are found.
        QTest::addRow("css: font sources with formats")
            << "css/all.min.css"
            << QByteArray("@font-face{font-family:\"FA\";src:url(../webfonts/fa.woff2) "
                          "format(\"woff2\"),url(../webfonts/fa.woff) format(\"woff\")}")
            << QByteArrayList{"1:../webfonts/fa.woff2", "1:../webfonts/fa.woff"};
        // @import needs no space before its string, may be parted from it by comments and a
        // newline (the string is then reported on its own line, 4), and must end its name there:
        // @importer and @import-x are other at-rules.
        QTest::addRow("css: imports written tightly, with comments between")
            << "style.css"
            << QByteArray("@import\"tight.css\";@import'single.css'screen;\n"
                          "@IMPORT url(url.css);@import/* c */\"comment.css\";\n"
                          "@import /* a */ /* b */\n  'lines.css';\n"
                          "@importer \"no.css\";@import-x 'no.css';\n")
            << QByteArrayList{"1:tight.css", "1:single.css", "2:url.css", "2:comment.css",
                              "4:lines.css"};
        QTest::addRow("css: comments and other strings name nothing")
            << "style.css"
            << QByteArray("a{background:/* url(no.png) */url(yes.png)}\n"
                          "b::before{content:\"url(no.png)\";c:attr(x,\"no.png\")}\n"
                          "c::before{content:\"line \\\nurl(no.png)\"}\n"
                          "d{e:'it\\'s url(no.png)'}/* url(no.png)")
            << QByteArrayList{"1:yes.png"};
        // An unquoted url meeting a space before its ), a (, a quote or a control byte is bad: it
        // is dropped, escaped parentheses are passed over, and scanning resumes after the real
        // closing parenthesis, so the next url on the line is still found.
        QTest::addRow("css: a bad url is passed over to its parenthesis")
            << "style.css"
            << QByteArray("a{b:url(two words.png);c:url(after1.png)}\n"
                          "d{e:url(bad(x).png);f:url(after2.png)}\n"
                          "g{h:url(quo\"te.png) url(after3.png)}\n"
                          "i{j:url(a b\\).png) url(after4.png)}\n"
                          "k{l:url(x\x01.png) url(after5.png)}\n")
            << QByteArrayList{"1:after1.png", "2:after2.png", "3:after3.png", "4:after4.png",
                              "5:after5.png"};
        // Inside image-set or its prefixed form, in any case, a bare string is an image reference
        // like url(); strings inside type(...) and the 1x or 2x descriptors are not.
        QTest::addRow("css: image-set strings")
            << "style.css"
            << QByteArray("a{background:image-set(\"a.png\" 1x,'b.png' 2x)}\n"
                          "b{background:-webkit-image-set(url(c.png) 1x,\"d.png\" 2x)}\n"
                          "c{background:IMAGE-SET(\"e.avif\" type(\"image/avif\"),\"f.png\")}\n")
            << QByteArrayList{"1:a.png", "1:b.png", "2:c.png", "2:d.png", "3:e.avif", "3:f.png"};
        // A backslash before a newline is no valid escape, so it does not join the next line to
        // the hash or the name, and url( on the following line starts a function of its own.
        QTest::addRow("css: broken escapes after a hash and in a name")
            << "style.css" << QByteArray("a{b:#\\\nurl(hash.png)}\nc{d:e\\\nurl(name.png)}\n")
            << QByteArrayList{"2:hash.png", "4:name.png"};
        // The <!-- and --> marks do not hide what they surround in a sheet, and an unclosed url(
        // at the end of the text still yields its name.
        QTest::addRow("css: markup comment marks, unclosed at the end")
            << "style.css"
            << QByteArray("<!--a{background:url(cdo.png)}-->\n"
                          "b{background:url(end.png")
            << QByteArrayList{"1:cdo.png", "2:end.png"};

        // Values may be double-quoted, single-quoted or bare, with whitespace around =; names
        // match in any case; spaces inside quotes are trimmed from the written bytes; attributes
        // without a value or with an empty one yield nothing.
        QTest::addRow("html: quoted, unquoted, single-quoted, any case")
            << "index.html"
            << QByteArray("<img src=\"double.png\"><img src='single.png'><img src=bare.png>\n"
                          "<IMG SRC=\"upper.png\"><A Href=\"page.html\">x</A>\n"
                          "<a href=\" spaced.html \"></a><img src><a href=\"\"></a><img alt src>\n"
                          "<img src = \"around.png\" srcset = 'set.png 2x'><p style>\n")
            << QByteArrayList{"1:double.png", "1:single.png",  "1:bare.png",   "2:upper.png",
                              "2:page.html",  "3:spaced.html", "4:around.png", "4:set.png"};
        // Style attributes and <style> bodies are read as CSS in place, and &quot; in an attribute
        // counts as a quote, so the written bytes are just the name between the two references.
        QTest::addRow("html: style attributes and style elements")
            << "index.html"
            << QByteArray("<div style=\"background-image:url(a.jpg)\"></div>\n"
                          "<p STYLE='background:url(\"b.jpg\"),url(c.jpg)'>\n"
                          "<p style=\"background:url(&quot;saved.jpg&quot;)\">\n"
                          "<style>@import\"t.css\";a{background:url(s.png)}b{src:url(f.woff2)"
                          "format(\"woff2\")}</style>\n"
                          "<STYLE type=text/css>\n/* url(no.png) */\nc{background:url(u.png)}"
                          "\n</STYLE>\n")
            << QByteArrayList{"1:a.jpg", "2:b.jpg", "2:c.jpg",   "3:saved.jpg",
                              "4:t.css", "4:s.png", "4:f.woff2", "7:u.png"};
        // srcset candidates split on commas; descriptors, a parenthesised one too, are dropped,
        // empty candidates skipped, and a candidate after a newline gets its own line. poster and
        // a video src count as well.
        QTest::addRow("html: srcset and poster")
            << "index.html"
            << QByteArray("<img srcset=\"a.png 1x,b.png 2x\">\n"
                          "<source srcset=\"s1.webp, s2.webp 2x,\n s3.webp 480w\">"
                          "<img srcset=\"c.png,, d.png (x, y) 2x, e.png\">\n"
                          "<video poster=poster.jpg src=\"movie.mp4\"></video>\n")
            << QByteArrayList{"1:a.png", "1:b.png", "2:s1.webp", "2:s2.webp",    "3:s3.webp",
                              "3:c.png", "3:d.png", "3:e.png",   "4:poster.jpg", "4:movie.mp4"};
        // Comments, script bodies of any type, plain text and the contents of textarea and title
        // give nothing; only the last line's img counts.
        QTest::addRow("html: comments, scripts and text name nothing")
            << "index.html"
            << QByteArray("<!-- <img src=\"comment.png\"> -->\n"
                          "<script>document.write('<img src=\"script.png\">')</script>\n"
                          "<script type=text/template><img src=\"tpl.png\"></script>\n"
                          "<p>src=\"text.png\" url(text.png)</p>\n"
                          "<textarea><img src=\"area.png\"></textarea><title>url(t.png)</title>\n"
                          "<img src=\"real.png\">\n")
            << QByteArrayList{"6:real.png"};
        // Template contents, SVG image and use hrefs (xlink:href included, fragment kept), an SVG
        // style body and noscript contents are all read; url(#g) is reported here, as resolving is
        // a separate step.
        QTest::addRow("html: templates, SVG, noscript")
            << "index.html"
            << QByteArray("<template><img src=\"in-template.png\"></template>\n"
                          "<svg><image href=\"image.png\"/><use xlink:href=\"sprite.svg#icon\"/>"
                          "<style>.x{fill:url(#g)}</style></svg>\n"
                          "<noscript><img src=ns.png></noscript>\n")
            << QByteArrayList{"1:in-template.png", "2:image.png", "2:sprite.svg#icon", "2:#g",
                              "3:ns.png"};
        // A > inside a quoted value, a comment or a script string does not end a tag, and in CSS
        // the > child combinator is plain CSS, neither hiding nor ending the references after it.
        QTest::addRow("html: '>' inside values, comments and scripts")
            << "index.html"
            << QByteArray("<a title=\"a>b\" href=\"c d.html\">x</a>"
                          "<img alt='x>y \"z' src=q.png>\n"
                          "<!-- a > b <img src=\"no.png\"> -- c -->"
                          "<script>if (a > b) s = \"<img src='no.png'>\";</script>\n"
                          "<style>p>a{background:url(child.png)}</style>"
                          "<p style=\"a:b>c;background:url(after.png)\">\n")
            << QByteArrayList{"1:c d.html", "1:q.png", "3:child.png", "3:after.png"};
        // Misnested b and i elements are reopened by the HTML tree rules, which would repeat their
        // style attributes; each style is still reported once, on its source line.
        QTest::addRow("html: elements the parser copies are read once")
            << "index.html"
            << QByteArray("<b style=\"background:url(b.png)\"><p>x</b>y</p>\n"
                          "<p><i style=\"background:url(i.png)\">x<p>y<p>z\n")
            << QByteArrayList{"1:b.png", "2:i.png"};
        // Bytes that are not UTF-8 still make references whose written bytes are the raw bytes,
        // and the scan goes on after them.
        QTest::addRow("html: a Latin-1 page")
            << "index.html"
            << QByteArray("<p>caf\xe9 cr\xe8me</p>\n<img src=\"\xe9t\xe9.png\" alt=\"\xe0\">"
                          "<img src=after.png>\n<div style=\"background:url(\xe9.png)\">\n")
            << QByteArrayList{"2:\xe9t\xe9.png", "2:after.png", "3:\xe9.png"};
        // Multi-byte UTF-8 names are reported as they are, and the line count after them is
        // unchanged.
        QTest::addRow("html: a UTF-8 page")
            << "index.html"
            << QByteArray("<p>caf\xc3\xa9</p><img src=\"\xc3\xa9t\xc3\xa9.png\">\n"
                          "<img src=after.png>\n")
            << QByteArrayList{"1:\xc3\xa9t\xc3\xa9.png", "2:after.png"};
        // The text is built by concatenation because a literal would end at the first NUL. NULs in
        // text, in a value and between attributes do not stop the scan; one inside a value stays
        // in the written bytes.
        QTest::addRow("html: NUL bytes")
            << "index.html"
            << QByteArray("<p>a") + '\0' + QByteArray("b</p><img src=\"n") + '\0' +
                   QByteArray(".png\">\n<img ") + '\0' + QByteArray(" src=after.png>\n")
            << QByteArrayList{QByteArray("1:n") + '\0' + QByteArray(".png"), "2:after.png"};
        // <!--> and <!---> close at once, --!> closes, and ---> closes after extra dashes. A
        // <?...> bogus comment runs to its first >, hiding the img written inside it. Attributes
        // on an end tag are ignored, and the doctype yields nothing.
        QTest::addRow("html: how comments, bogus comments and end tags end")
            << "index.html"
            << QByteArray("<!--><img src=a.png><!---><img src=b.png>\n"
                          "<!-- x --!><img src=c.png><!-- <img src=no.png> --->"
                          "<img src=d.png>\n"
                          "<?php echo '<img src=\"no2.png\">' ?><img src=e.png>"
                          "</p src=no3.png><!DOCTYPE html><img src=f.png>\n")
            << QByteArrayList{"1:a.png", "1:b.png", "2:c.png", "2:d.png", "3:e.png", "3:f.png"};
        // A repeated attribute keeps its first value, iframe contents are raw text, and plaintext
        // makes the rest of the page text.
        QTest::addRow("html: a repeated attribute, a cut-off tag, plaintext")
            << "index.html"
            << QByteArray("<img src=first.png SRC=second.png>\n"
                          "<iframe src=frame.html><img src=no.png></iframe>\n"
                          "<plaintext><img src=no2.png>\n")
            << QByteArrayList{"1:first.png", "2:frame.html"};
        // A tag still open at the end of the text is dropped whole, so b.png is not reported
        // although its value is complete.
        QTest::addRow("html: a tag cut off by the end of the page")
            << "index.html" << QByteArray("<img src=a.png>\n<img src=\"b.png\" alt=")
            << QByteArrayList{"1:a.png"};
        // Without any tag, url(...) and src= are page text.
        QTest::addRow("html: no tags")
            << "index.html" << QByteArray("url(a.png) src=b.png\n") << QByteArrayList{};
    }

    // QByteArrayList compares byte for byte, which the Latin-1 and NUL rows rely on.
    void notationsFound()
    {
        QFETCH(QString, holder);
        QFETCH(QByteArray, text);
        QFETCH(QByteArrayList, expected);
        QCOMPARE(written(holder, text), expected);
    }

    // A minified sheet is one long line: every reference on it is found, in place.
    void longMinifiedLine()
    {
        const QByteArray rule(".a{background:url(img/a.png)}");
        const QByteArray repeated = rule.repeated(3600);
        const QByteArray sheet = "/* minified */\n@import\"start.css\";" + repeated +
                                 ".m{src:url(\"mid.woff2\")format(\"woff2\"),url(mid.woff)}" +
                                 repeated + ".e{background:image-set('end.png'1x)}\n" +
                                 ".z{background:url(z.png)}\n";
        // Keeps the sheet above 200 KiB if the rule or the count is changed.
        QVERIFY(sheet.size() > 200 * 1024);
        const auto found = References::scanReferences(sheet, References::Language::Css);
        // 2 × 3600 repeated urls plus five others: start.css, mid.woff2, mid.woff, end.png and
        // z.png; format("woff2") and 1x add none.
        QCOMPARE(found.size(), std::size_t(2 * 3600 + 5));

        // "line:offset:written" of the references placed once each.
        QByteArrayList placed;
        for (const auto& at : found) {
            const QByteArray written = sheet.mid(at.offset, at.length);
            if (written == "img/a.png") {
                QCOMPARE(at.line, 2);
                QCOMPARE(sheet.mid(at.offset - 4, at.length + 5), "url(" + written + ')');
            } else {
                // The five others are kept with their exact offsets in scan order, to be compared
                // with offsets computed independently below.
                placed.append(QByteArray::number(at.line) + ':' + QByteArray::number(at.offset) +
                              ':' + written);
            }
        }
        // place finds the first occurrence of the context and adds the name's position inside it;
        // each context occurs once in the sheet, so for "(mid.woff)" the offset is that match plus
        // 1.
        const auto place = [&sheet](int line, const char* context, const char* written) {
            const qsizetype offset = sheet.indexOf(context) + QByteArray(context).indexOf(written);
            return QByteArray::number(line) + ':' + QByteArray::number(offset) + ':' + written;
        };
        QCOMPARE(placed,
                 (QByteArrayList{place(2, "\"start.css\"", "start.css"),
                                 place(2, "\"mid.woff2\"", "mid.woff2"),
                                 place(2, "(mid.woff)", "mid.woff"),
                                 place(2, "'end.png'", "end.png"), place(3, "(z.png)", "z.png")}));
    }

    // Each row renames the item renamed (relative to /t) to newName in the same folder and gives
    // what a reference written in /t/css/style.css must become; a reference not leading through
    // that item is returned unchanged.
    void renamedInPlace_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("renamed"); // relative to the theme
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("utf8File"); // the holding file's bytes are UTF-8
        QTest::addColumn<QByteArray>("expected");

        // Only the item's segment changes; the query and fragment after it are carried over as
        // written.
        QTest::addRow("file") << QByteArray("../images/a.png?v=2#x") << "images/a.png"
                              << "b.png" << true << QByteArray("../images/b.png?v=2#x");
        QTest::addRow("folder, root-relative") << QByteArray("/images/a.png") << "images"
                                               << "pics" << true << QByteArray("/pics/a.png");
        // From css/, "../css/x.png" leaves and re-enters the renamed folder, so the segment after
        // .. is rewritten.
        QTest::addRow("folder passed through on the way back")
            << QByteArray("../css/x.png") << "css"
            << "styles" << true << QByteArray("../styles/x.png");
        // Each segment naming the renamed folder on the way is rewritten, so both img segments
        // change.
        QTest::addRow("folder named again after leaving it")
            << QByteArray("../img/../img/a.png") << "img"
            << "pics" << true << QByteArray("../pics/../pics/a.png");
        // Here the way ends in img2, so nothing leads through img and the bytes stay.
        QTest::addRow("folder left for another")
            << QByteArray("../img/../img2/a.png") << "img"
            << "pics" << true << QByteArray("../img/../img2/a.png");
        // The surplus .. is held at /t, so img after it is still /t/img and is renamed while the
        // .. pieces stay as written.
        QTest::addRow("climbing above the theme stops at its root")
            << QByteArray("../../img/a.png") << "img"
            << "pics" << true << QByteArray("../../pics/a.png");
        // img%2Fa.png names one file in the theme root, not a.png inside img, so renaming
        // img/a.png leaves it alone.
        QTest::addRow("escaped slash: no folder in between")
            << QByteArray("../img%2Fa.png") << "img/a.png"
            << "b.png" << true << QByteArray("../img%2Fa.png");
        // Renaming the file literally named img%2Fa.png rewrites that whole segment.
        QTest::addRow("escaped slash: the file so named")
            << QByteArray("../img%2Fa.png") << "img%2Fa.png"
            << "b.png" << true << QByteArray("../b.png");
        // Characters the new name cannot hold unescaped in a URL are percent-encoded: space as %20
        // and the parentheses as %28 and %29.
        QTest::addRow("escaped where the name needs it")
            << QByteArray("../images/a.png") << "images/a.png"
            << "my (1).png" << true << QByteArray("../images/my%20%281%29.png");
        // Non-ASCII names are written as raw UTF-8 only when the holder's bytes are UTF-8; the
        // next row, with false, gets the same bytes percent-encoded.
        QTest::addRow("non-ASCII name in a UTF-8 file")
            << QByteArray("../images/a.png") << "images/a.png"
            << QStringLiteral("\u00e9t\u00e9.png") << true
            << QByteArray("../images/\xc3\xa9t\xc3\xa9.png");
        QTest::addRow("non-ASCII name in a file of another encoding")
            << QByteArray("../images/a.png") << "images/a.png"
            << QStringLiteral("\u00e9t\u00e9.png") << false
            << QByteArray("../images/%C3%A9t%C3%A9.png");
        // ab.png merely begins like a.png; only a whole segment matches, so it stays.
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
        // All rows are written from /t/css/style.css, which is why the relative rows begin with ..
        // to reach images or img.
        const QString holder = QStringLiteral("/t/css/style.css");
        const QString item = theme + QLatin1Char('/') + renamed;
        const QByteArray result =
            References::renameInReference(written, holder, theme, item, newName, utf8File);
        QCOMPARE(result, expected);
        // A changed reference leads to the same item under its new name.
        if (result != written) {
            const QString before = References::resolveReference(written, holder, theme);
            // Swaps item's last segment for newName, keeping the slash: /t/images/a.png becomes
            // /t/images/b.png.
            const QString renamedItem = item.left(item.lastIndexOf(QLatin1Char('/')) + 1) + newName;
            QCOMPARE(References::resolveReference(result, holder, theme),
                     renamedItem + before.mid(item.size()));
        }
    }

    // What a Sass or Less sheet's imports lead to, found as the compilers find partials, in a
    // theme at /t holding these files.
    void styleImportsResolved_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("expected"); // line:written>target, "-" for none

        // Sass names may drop the leading _ and the .scss or .sass ending, a folder name reaches
        // its _index partial, one @import may list several names, and @use and @forward count;
        // sass:math, a built-in module, leads to no file, and options after the string are not
        // part of it.
        QTest::addRow("sass: partials without _ or ending, lists, @use and @forward")
            << "scss/main.scss"
            << QByteArray("@use \"sass:math\";\n"
                          "@import 'base/variables', \"mixins\";\n"
                          "@use \"components\" as c;\n"
                          "@forward 'theme.css' show x;\n"
                          "@import url(print.css);\n")
            << QStringList{"1:sass:math>-",
                           "2:base/variables>scss/base/_variables.scss",
                           "2:mixins>scss/_mixins.sass",
                           "3:components>scss/components/_index.scss",
                           "4:theme.css>scss/theme.css",
                           "5:print.css>scss/print.css"};
        // A name written with _ and ending resolves as written; a path missing from styleFiles and
        // a ~ package path both give "-".
        QTest::addRow("sass: written with _ and ending, and what leads to no file")
            << "scss/main.scss"
            << QByteArray("@import \"base/_variables.scss\";\n"
                          "@import \"bootstrap/scss/bootstrap\";\n"
                          "@import \"~pkg/x\";\n")
            << QStringList{"1:base/_variables.scss>scss/base/_variables.scss",
                           "2:bootstrap/scss/bootstrap>-", "3:~pkg/x>-"};
        // Sass line comments run to the line's end, so a quote inside them opens no string, and
        // @import inside a string or url() is text.
        QTest::addRow("sass: comments of both kinds, strings and url() are no imports")
            << "scss/main.scss"
            << QByteArray("// @import \"mixins\"; it's old\n"
                          "/* @use \"mixins\"; */\n"
                          "a { background: url(\"../img/a.png\"); content: \"@import 'x'\"; }\n"
                          "@import \"mixins\"; // and a comment's 'quote\n")
            << QStringList{"4:mixins>scss/_mixins.sass"};
        // Less options in parentheses are passed over and .less is added to a bare name; a //
        // comment after a variable hides the @import in it.
        QTest::addRow("less: .less added, options passed over")
            << "less/site.less"
            << QByteArray("@import (reference) \"vars\";\n"
                          "@import (css, optional) url(\"extra.css\");\n"
                          "@import \"vars.less\";\n"
                          "@brand: #c33; // @import \"gone\";\n")
            << QStringList{"1:vars>less/vars.less", "2:extra.css>less/extra.css",
                           "3:vars.less>less/vars.less"};
        // A plain .css holder has no style source, so the row goes through resolveReference and
        // @use is no import.
        QTest::addRow("plain css: @use is no import of a browser's")
            << "css/style.css" << QByteArray("@use \"x.css\";\n@import \"x.css\";\n")
            << QStringList{"2:x.css>css/x.css"};
    }

    void styleImportsResolved()
    {
        QFETCH(QString, holder);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, expected);
        const QString theme = QStringLiteral("/t");
        const QSet<QString> files = styleFiles();
        const QString holderPath = theme + QLatin1Char('/') + holder;
        // StyleSource::None sends a row through the browser rules below; any other source goes
        // through resolveImport.
        const References::StyleSource source = References::styleSourceOf(holderPath);
        QStringList lines;
        // Unlike found(), scanning here is given the full holder path rather than a language.
        for (const auto& at : References::scanFileReferences(text, holderPath)) {
            const QByteArrayView written = QByteArrayView(text).sliced(at.offset, at.length);
            // Only resolveImport asks about files: the lambda answers by membership in styleFiles,
            // so a name resolves to a file only when a path it may mean is in that set.
            QString target = source == References::StyleSource::None
                                 ? References::resolveReference(written, holderPath, theme)
                                 : References::resolveImport(
                                       written, holderPath, theme, source,
                                       [&](const QString& f) { return files.contains(f); });
            target = target.isEmpty() ? QStringLiteral("-") : target.mid(theme.size() + 1);
            lines.append(
                QStringLiteral("%1:%2>%3").arg(at.line).arg(QString::fromUtf8(written), target));
        }
        QCOMPARE(lines, expected);
    }

    // A renamed partial is written in the import the way the import wrote it.
    void styleImportsRenamed_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("renamed");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QByteArray>("expected");

        // The rewritten import keeps the written form: without _ and ending it stays without them.
        QTest::addRow("without _ and ending")
            << "scss/main.scss" << QByteArray("base/variables") << "scss/base/_variables.scss"
            << "_colors.scss" << QByteArray("base/colors");
        // Written with _ and ending, it keeps both.
        QTest::addRow("with _ and ending")
            << "scss/main.scss" << QByteArray("base/_variables.scss") << "scss/base/_variables.scss"
            << "_colors.scss" << QByteArray("base/_colors.scss");
        // A new name that is no partial any more, with no _ and a foreign ending, is written in
        // full.
        QTest::addRow("a partial no more: the whole name")
            << "scss/main.scss" << QByteArray("base/variables") << "scss/base/_variables.scss"
            << "colors.txt" << QByteArray("base/colors.txt");
        // Renaming a folder on the way rewrites just that segment.
        QTest::addRow("the folder on the way")
            << "scss/main.scss" << QByteArray("base/variables") << "scss/base"
            << "core" << QByteArray("core/variables");
        // An import of a folder reaches its _index partial; renaming the index keeps the folder's
        // name, so the bytes do not change.
        QTest::addRow("a folder's index keeps the folder's name")
            << "scss/main.scss" << QByteArray("components") << "scss/components/_index.scss"
            << "_all.scss" << QByteArray("components");
        // An import that resolves to another file stays as it was.
        QTest::addRow("another partial")
            << "scss/main.scss" << QByteArray("mixins") << "scss/base/_variables.scss"
            << "_colors.scss" << QByteArray("mixins");
        // Less drops the .less ending again when the written name had none.
        QTest::addRow("less without ending")
            << "less/site.less" << QByteArray("vars") << "less/vars.less"
            << "settings.less" << QByteArray("settings");
    }

    void styleImportsRenamed()
    {
        QFETCH(QString, holder);
        QFETCH(QByteArray, written);
        QFETCH(QString, renamed);
        QFETCH(QString, newName);
        QFETCH(QByteArray, expected);
        const QString theme = QStringLiteral("/t");
        const QString holderPath = theme + QLatin1Char('/') + holder;
        const QSet<QString> files = styleFiles();
        // true marks the holder's bytes as UTF-8, as in renameInReference; the same membership
        // lambda lets the written name be resolved against the same nine files.
        const QByteArray result = References::renameInImport(
            written, holderPath, theme, References::styleSourceOf(holderPath),
            theme + QLatin1Char('/') + renamed, newName, true,
            [&](const QString& f) { return files.contains(f); });
        QCOMPARE(result, expected);
    }

    // The readers of a block theme's markup and of names in strings take any bytes a download
    // holds: cut, damaged or huge, they find what is whole and read each byte a bounded number
    // of times.
    void damagedOrHugeTextsAreReadSafely_data()
    {
        // Each row is read by four readers: slug uses in block markup comments, a pattern header's
        // slug, mentions of a fixed name table in strings, and name patterns. Empty expectations
        // mean the reader must find nothing and return.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArrayList>("slugs"); // "line:slug" of each use
        QTest::addColumn<QByteArray>("patternSlug");
        QTest::addColumn<QByteArrayList>("stringNames"); // names of the table the text names

        // 31 bytes opening a comment that never closes, 200 000 times over: about 6.2 MB in which
        // each copy starts a comment and none ends.
        const QByteArray unclosed =
            QByteArray("<!-- wp:pattern {\"slug\":\"a/b\"} ").repeated(200000);
        // Slugs are JSON strings, so the escaped \/ reads as /; template-part and core/pattern
        // comments both count.
        QTest::addRow("whole") << QByteArray("<!-- wp:template-part {\"slug\":\"header\"} /-->\n"
                                             "<!-- wp:core/pattern {\"slug\":\"t\\/hero\"} /-->\n")
                               << QByteArrayList{"1:header", "2:t/hero"} << QByteArray()
                               << QByteArrayList{};
        // A comment cut by the end of the text yields no slug.
        QTest::addRow("cut comment") << QByteArray("<!-- wp:pattern {\"slug\":\"a/b\"")
                                     << QByteArrayList{} << QByteArray() << QByteArrayList{};
        // A slug string that never closes yields none either.
        QTest::addRow("cut string") << QByteArray("<!-- wp:pattern {\"slug\":\"a/b} -->")
                                    << QByteArrayList{} << QByteArray() << QByteArrayList{};
        QTest::addRow("damaged escape")
            << QByteArray("<!-- wp:pattern {\"slug\":\"a\\u12\"} -->\n"
                          "<!-- wp:pattern {\"slug\":3} -->\n<!-- wp:pattern {\"slug\":\"ok\"} -->")
            << QByteArrayList{"3:ok"} << QByteArray() << QByteArrayList{};
        // A comment opener inside the attributes leaves nothing to read.
        QTest::addRow("another comment inside")
            << QByteArray("<!-- wp:pattern {\"slug\": <!-- x --> \"a\"} -->") << QByteArrayList{}
            << QByteArray() << QByteArrayList{};
        // The length 35 keeps both NULs the literal holds, which a plain C string would cut; the
        // slug keeps its NUL byte.
        QTest::addRow("NUL bytes")
            << QByteArray("<!-- wp:pattern {\"slug\":\"a\0b\"} -->\0", 35)
            << QByteArrayList{QByteArray("1:a\0b", 5)} << QByteArray() << QByteArrayList{};
        QTest::addRow("huge: unclosed comments")
            << unclosed << QByteArrayList{} << QByteArray() << QByteArrayList{};
        // With a 70 000-byte value ahead of it, the slug is not reported.
        QTest::addRow("huge: attributes")
            << "<!-- wp:pattern {\"x\":\"" + QByteArray(70000, 'a') + "\",\"slug\":\"a\"} -->"
            << QByteArrayList{} << QByteArray() << QByteArrayList{};
        QTest::addRow("pattern header")
            << QByteArray("<?php\r\n/**\r\n * Title: X\r\n * Slug: t/hero */\r\n")
            << QByteArrayList{} << QByteArray("t/hero") << QByteArrayList{};
        // A header cut right after Slug: gives an empty slug.
        QTest::addRow("pattern header cut") << QByteArray("<?php\n/**\n * Slug:")
                                            << QByteArrayList{} << QByteArray() << QByteArrayList{};
        // 8192 spaces push the Slug: line past the first 8 KiB, and the slug is not found.
        QTest::addRow("pattern header past 8 KiB")
            << "<?php\n/**\n" + QByteArray(8192, ' ') + "\n * Slug: late\n */" << QByteArrayList{}
            << QByteArray() << QByteArrayList{};
        // Table names are found in single- or double-quoted strings, after a file:./ prefix, and
        // with brackets, spaces, parentheses, an apostrophe or = in them; the same name in prose
        // or at the end of an address string is not reported.
        QTest::addRow("names in strings")
            << QByteArray("\"file:./f/Inter[wght].woff2\" 'photo (1).jpg' \"it's=x.png\"\n"
                          "photo (1).jpg in prose, 'https://cdn.example/photo (1).jpg'")
            << QByteArrayList{} << QByteArray()
            << QByteArrayList{"Inter[wght].woff2", "photo (1).jpg", "it's=x.png"};
        // 2 MiB of "a." outside any string: no mention and no pattern.
        QTest::addRow("huge: dots without a string")
            << QByteArray("a.").repeated(1 << 20) << QByteArrayList{} << QByteArray()
            << QByteArrayList{};
        // One 4 MiB string of ".x": the table's x.x occurs inside it again and again, yet no
        // mention is reported.
        QTest::addRow("huge: a string of dots")
            << "'" + QByteArray(".x").repeated(1 << 20) + "'" << QByteArrayList{} << QByteArray()
            << QByteArrayList{};
        // A 2^18-fold path of folders holding %s; the pattern count must still keep to the bound
        // checked below.
        QTest::addRow("huge: name patterns")
            << "'/" + QByteArray("a%s.png/b%s.").repeated(1 << 18) + "'" << QByteArrayList{}
            << QByteArray() << QByteArrayList{};
        // A string cut by the end of the text still yields its name.
        QTest::addRow("cut string name") << QByteArray("x = 'photo (1).jpg") << QByteArrayList{}
                                         << QByteArray() << QByteArrayList{"photo (1).jpg"};
    }

    void damagedOrHugeTextsAreReadSafely()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArrayList, slugs);
        QFETCH(QByteArray, patternSlug);
        QFETCH(QByteArrayList, stringNames);
        QByteArrayList found;
        // Each use gives its line and the slug bytes already unescaped, as t/hero in the whole row
        // shows.
        for (const References::SlugUse& use : References::slugUsesIn(text))
            found.append(QByteArray::number(use.line) + ':' + use.slug);
        QCOMPARE(found, slugs);
        QCOMPARE(References::patternSlugOf(text), patternSlug);

        References::NameTable names;
        for (const char* name : {"Inter[wght].woff2", "photo (1).jpg", "it's=x.png", "x.x"})
            names.add(name);
        QByteArrayList named;
        // mention.name is an index into names, and name() maps it back to the bytes added above.
        for (const References::NameMention& mention : References::mentionsIn(text, names, false))
            named.append(names.name(mention.name));
        QCOMPARE(named, stringNames);
        // Folders are at most 1 KiB long, so a path that runs on makes a few patterns only; the
        // others of the row make none or one.
        const std::vector<References::NamePattern> patterns = References::namePatternsIn(text);
        // 1024 / 6 + 1 is 171 in integer arithmetic.
        QVERIFY(patterns.size() <= 1024 / 6 + 1);
    }

    // The paths a text writes, read from cut, damaged or huge texts in one pass: "line:path",
    // with "whole" or "templated" after it when it is.
    void writtenPathsOfDamagedOrHugeTexts_data()
    {
        // Each path is marked whole when it fills its quoted string, templated when a PHP
        // concatenation follows it, and example when it lies in a fenced block of a content page.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("contentPage");
        QTest::addColumn<QByteArrayList>("paths");

        // x/y. loses its final dot and is not whole, a path after ?> runs to the quote, addresses
        // with a scheme or a //host are not paths, and file: is stripped to leave ./k/l.
        QTest::addRow("kinds") << QByteArray("'/a/b.png' ?>/c/d.png\" x/y. 'e/' . $f\n"
                                             "https://h/g/i.png //h/j \"file:./k/l\"")
                               << false
                               << QByteArrayList{"1:/a/b.png whole", "1:/c/d.png whole", "1:x/y",
                                                 "1:e/ whole templated", "2:./k/l whole"};
        // Inside a string, commas, brackets, spaces and parentheses stay in the path, but < ends
        // it, so d/e is not whole.
        QTest::addRow("a string's path with other bytes")
            << QByteArray("\"file:./f/In,ter[w] (1).woff2\" 'a/b, c' 'd/e <f' ?>/g/h (1).png\"")
            << false
            << QByteArrayList{"1:./f/In,ter[w] (1).woff2 whole", "1:a/b, c whole", "1:d/e",
                              "1:/g/h (1).png whole"};
        // A string cut by the end gives its path without whole.
        QTest::addRow("cut") << QByteArray("'a/b") << false << QByteArrayList{"1:a/b"};
        QTest::addRow("cut scheme") << QByteArray("x file:") << false << QByteArrayList{};
        // The length 9 keeps the NUL, which splits the path in two; neither half is whole.
        QTest::addRow("NUL bytes")
            << QByteArray("'a/\0b/c'", 9) << false << QByteArrayList{"1:a/", "1:b/c"};
        // In a content page the fence opens an example and, never closed, lasts to the end.
        QTest::addRow("fenced example, left open")
            << QByteArray("'a/b'\n```\n'c/d'\n") << true
            << QByteArrayList{"1:a/b whole", "3:c/d example"};
        // 4 MiB of slashes make no path.
        QTest::addRow("huge: slashes") << QByteArray(1 << 22, '/') << false << QByteArrayList{};
        // One unquoted 4 MiB path is reported once, and not as whole.
        QTest::addRow("huge: one path")
            << QByteArray("a/").repeated(1 << 21) << false
            << QByteArrayList{"1:" + QByteArray("a/").repeated(1 << 21)};
        QTest::addRow("huge: fences") << QByteArray("```\n").repeated(1 << 20) + "'a/b'" << true
                                      << QByteArrayList{"1048577:a/b whole"};
    }

    void writtenPathsOfDamagedOrHugeTexts()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, contentPage);
        QFETCH(QByteArrayList, paths);
        QByteArrayList found;
        // Flags are added in the order whole, templated, example, so expected strings must list
        // them that way.
        for (const References::WrittenPath& path : References::writtenPathsIn(text, contentPage)) {
            QByteArray line =
                QByteArray::number(path.line) + ':' + text.mid(path.offset, path.length);
            if (path.whole)
                line += " whole";
            if (path.templated)
                line += " templated";
            if (path.example)
                line += " example";
            found.append(line);
        }
        QCOMPARE(found, paths);
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, and the moc include supplies the
// Q_OBJECT code for a class declared in a .cpp.
QTEST_GUILESS_MAIN(TestReferenceRules)
#include "tst_referenceRules.moc"
