#include "CodeLanguage.h"
#include "FileKinds.h"
#include "FileTypes.h"
#include "ItemKind.h"
#include "NameMentions.h"
#include "ReferenceScanner.h"
#include "ThemeConventions.h"

#include <QImageReader>
#include <QTest>

using FileKinds::Loaded;
using Reader = FileKinds::ReferenceLanguage;

Q_DECLARE_METATYPE(CodeLanguage)
Q_DECLARE_METATYPE(FileKinds::ReferenceLanguage)
Q_DECLARE_METATYPE(FileKinds::Loaded)

// What a file is by its name, as the editors, the code area, the reference reader, the
// unused-files rule and the reading of names each see it: they all ask one table, so a name is
// the same kind to every one of them.
class TestFileKinds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyPartSeesTheSameKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("editorKind");
        QTest::addColumn<CodeLanguage>("language");
        QTest::addColumn<Reader>("reader");
        QTest::addColumn<Loaded>("loaded");
        QTest::addColumn<bool>("readForNames");
        QTest::addColumn<bool>("readsModules");

        using L = CodeLanguage;
        auto row = [](const char* name, const char* editorKind, L language, Reader reader,
                      Loaded loaded, bool readForNames, bool readsModules) {
            QTest::addRow("%s", name)
                << QString::fromUtf8(name) << QString::fromUtf8(editorKind) << language << reader
                << loaded << readForNames << readsModules;
        };
        // Pages, by every ending a server serves as HTML, in any case.
        row("index.html", "html", L::Html, Reader::Html, Loaded::None, true, false);
        row("page.htm", "html", L::Html, Reader::Html, Loaded::None, true, false);
        row("Page.XHTML", "html", L::Html, Reader::Html, Loaded::None, true, false);
        row("footer.shtml", "html", L::Html, Reader::Html, Loaded::None, true, false);
        // Style sheets; Sass and Less are coloured in their own languages and their imports
        // follow their own rules, so the reference reader leaves them.
        row("style.css", "css", L::Css, Reader::Css, Loaded::StyleSheet, true, false);
        row("STYLE.CSS", "css", L::Css, Reader::Css, Loaded::StyleSheet, true, false);
        row("theme.scss", "", L::Scss, Reader::None, Loaded::None, true, false);
        row("theme.sass", "", L::Sass, Reader::None, Loaded::None, true, false);
        row("theme.less", "", L::Less, Reader::None, Loaded::None, true, false);
        // The rest of a theme's text: PHP pages, templates, settings, notes and scripts, each
        // coloured in its language, none an editor's kind nor read as a page.
        row("functions.php", "", L::Html, Reader::None, Loaded::None, true, false);
        row("single.Twig", "", L::Template, Reader::None, Loaded::None, true, false);
        row("baseof.gohtml", "", L::Template, Reader::None, Loaded::None, true, false);
        row("theme.json", "", L::Json, Reader::None, Loaded::None, true, false);
        row("_config.yml", "", L::Yaml, Reader::None, Loaded::None, true, false);
        row("hugo.toml", "", L::Settings, Reader::None, Loaded::None, true, false);
        row(".editorconfig", "", L::Settings, Reader::None, Loaded::None, true, false);
        row("README.md", "", L::Markdown, Reader::None, Loaded::None, true, false);
        row("deploy.sh", "", L::Shell, Reader::None, Loaded::None, true, false);
        // Scripts of every module system; other languages that load modules are read for them.
        row("app.js", "java", L::JavaScript, Reader::None, Loaded::Script, true, true);
        row("menu.MJS", "java", L::JavaScript, Reader::None, Loaded::Script, true, true);
        row("legacy.cjs", "java", L::JavaScript, Reader::None, Loaded::Script, true, true);
        row("jquery.min.js", "java", L::JavaScript, Reader::None, Loaded::Script, true, true);
        row("App.tsx", "", L::JavaScript, Reader::None, Loaded::None, true, true);
        row("app.js.map", "", L::Plain, Reader::None, Loaded::None, false, false);
        // XML and pictures; a drawing is text, read like any other.
        row("Info.plist", "plist", L::Xml, Reader::None, Loaded::None, true, false);
        row("feed.xml", "", L::Xml, Reader::None, Loaded::None, true, false);
        row("logo.svg", "", L::Xml, Reader::None, Loaded::Picture, true, false);
        row("logo.svgz", "", L::Plain, Reader::None, Loaded::Picture, false, false);
        row("photo.JPEG", "", L::Plain, Reader::None, Loaded::Picture, false, false);
        row("hero.webp", "", L::Plain, Reader::None, Loaded::Picture, false, false);
        row("old.pict", "", L::Plain, Reader::None, Loaded::Picture, false, false);
        row("café.png", "", L::Plain, Reader::None, Loaded::Picture, false, false);
        row("font.woff2", "", L::Plain, Reader::None, Loaded::Font, false, false);
        row("archive.tar.gz", "", L::Plain, Reader::None, Loaded::None, false, false);
        row("source.psd", "", L::Plain, Reader::None, Loaded::None, false, false);
        // Names whose last ending is none of the table's, or that have none.
        row("page.html.bak", "", L::Plain, Reader::None, Loaded::None, true, false);
        row("notes.txt", "", L::Plain, Reader::None, Loaded::None, true, false);
        row("Makefile", "", L::Plain, Reader::None, Loaded::None, true, false);
        row("trailing.", "", L::Plain, Reader::None, Loaded::None, true, false);
        row("odd.p\u00F1g", "", L::Plain, Reader::None, Loaded::None, true, false);
        row("x.averyveryverylongending", "", L::Plain, Reader::None, Loaded::None, true, false);
        // Dotfiles: what follows the dot is their ending, as it always was.
        row(".htaccess", "", L::Plain, Reader::None, Loaded::None, true, false);
        row(".css", "css", L::Css, Reader::Css, Loaded::StyleSheet, true, false);
        row(".eslintrc.cjs", "java", L::JavaScript, Reader::None, Loaded::Script, true, true);
        // A path: only its file's name counts, not the dots of its folders.
        row("/theme/v1.2/style.css", "css", L::Css, Reader::Css, Loaded::StyleSheet, true, false);
        row("/theme/pages.html/README", "", L::Plain, Reader::None, Loaded::None, true, false);
    }

    void everyPartSeesTheSameKind()
    {
        QFETCH(QString, name);
        QFETCH(QString, editorKind);
        QFETCH(CodeLanguage, language);
        QFETCH(Reader, reader);
        QFETCH(Loaded, loaded);
        QFETCH(bool, readForNames);
        QFETCH(bool, readsModules);

        const FileKinds::FileKind& kind = FileKinds::ofName(name);
        QCOMPARE(QString::fromLatin1(kind.editorKind.data(), qsizetype(kind.editorKind.size())),
                 editorKind);
        QCOMPARE(kind.language, language);
        QCOMPARE(kind.references, reader);
        QCOMPARE(FileKinds::loadedAs(name), loaded);
        QCOMPARE(!kind.has(FileKinds::NotReadForNames), readForNames);
        QCOMPARE(kind.has(FileKinds::ReadsModules), readsModules);

        // The places that decide by a name all answer from the same row.
        const QString fileName = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
        QCOMPARE(kindOfName(fileName), editorKind);
        QCOMPARE(codeLanguageOf(name), language);
        QCOMPARE(References::languageOf(name), reader);
        QCOMPARE(References::isReadForNames(fileName), readForNames);
        QCOMPARE(References::readsModules(fileName), readsModules);
        QCOMPARE(FileTypes::pImage().matches(fileName), loaded == Loaded::Picture);
    }

    void endingAsWritten()
    {
        // Hugo matches an ending as written; every other part in any case.
        QCOMPARE(FileKinds::ofSuffix(u"md").has(FileKinds::HugoPage), true);
        QCOMPARE(FileKinds::ofSuffix(u"MD").has(FileKinds::HugoPage), false);
        QCOMPARE(FileKinds::ofName(u"index.MD").has(FileKinds::HugoPage), true);
        QCOMPARE(FileKinds::ofSuffix(u"css").references, Reader::Css);
        QCOMPARE(FileKinds::ofSuffix(u"CSS").references, Reader::None);
        QCOMPARE(FileKinds::ofSuffix(u"").references, Reader::None);
        QCOMPARE(References::isHugoBundlePage(QStringLiteral("index.htm")), true);
        QCOMPARE(References::isHugoBundlePage(QStringLiteral("index.xhtml")), false);
        QCOMPARE(References::isHugoBundlePage(QStringLiteral("index.HTML")), false);
    }

    void suffixes_data()
    {
        QTest::addColumn<QString>("nameOrPath");
        QTest::addColumn<QString>("suffix");
        QTest::addRow("plain") << "style.css"
                               << "css";
        QTest::addRow("several dots") << "jquery.min.JS"
                                      << "JS";
        QTest::addRow("none") << "Makefile"
                              << "";
        QTest::addRow("trailing dot") << "name."
                                      << "";
        QTest::addRow("dotfile") << ".htaccess"
                                 << "htaccess";
        QTest::addRow("dotted folder") << "/a/v1.2/README"
                                       << "";
        QTest::addRow("empty") << ""
                               << "";
    }

    void suffixes()
    {
        QFETCH(QString, nameOrPath);
        QFETCH(QString, suffix);
        QCOMPARE(FileKinds::suffixOf(nameOrPath).toString(), suffix);
    }

    void buildScripts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("builds");
        for (const char* name :
             {"package.json", "Makefile", "GNUmakefile", "gulpfile.js", "Gruntfile.coffee",
              "deploy.sh", "BUILD.SH", "rules.mk", "vite.config.ts", "webpack.config.js",
              "postcss.config.cjs", "astro.config.mjs", ".config.js"})
            QTest::addRow("%s", name) << name << true;
        for (const char* name : {"config.js", "app.js", "vite.config.json", "vite.config.ts.map",
                                 "notes.txt", "shell", "config", ""})
            QTest::addRow("%s", *name ? name : "(empty)") << name << false;
    }

    void buildScripts()
    {
        QFETCH(QString, name);
        QFETCH(bool, builds);
        QCOMPARE(References::isBuildScript(name), builds);
    }

    void tableRowsAreOrderedLowerCaseEndings()
    {
        // The lookup lowers a name's ending and searches by halves: a row out of order or
        // written in capitals would never be found.
        const auto rows = FileKinds::all();
        QVERIFY(rows.size() > 0);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const QString suffix =
                QString::fromLatin1(rows[i].suffix.data(), qsizetype(rows[i].suffix.size()));
            QVERIFY2(!suffix.isEmpty() && suffix == suffix.toLower(), qPrintable(suffix));
            QVERIFY2(&FileKinds::ofName(QStringLiteral("a.") + suffix.toUpper()) == &rows[i],
                     qPrintable(suffix));
        }
    }

    void picturesOfEveryFormatQtReads()
    {
        // Those Qt reads though browsers may not (XPM, TGA) are pictures a theme may hold.
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            QVERIFY2(FileKinds::loadedAs(QStringLiteral("picture.") +
                                         QString::fromLatin1(format).toUpper()) == Loaded::Picture,
                     format.constData());
    }

    void pictureChooserOffersWebPictures()
    {
        // What the chooser always offered, and the pictures browsers show that it did not.
        const QString filter = FileTypes::pImage().filter();
        QVERIFY2(filter.startsWith(QLatin1String("image (")) && filter.endsWith(QLatin1Char(')')),
                 qPrintable(filter));
        const QStringList offered =
            filter.sliced(7, filter.size() - 8).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const char* pattern : {"*.png", "*.jpg", "*.tif", "*.gif", "*.tiff", "*.jpeg", "*.bmp",
                                    "*.pict", "*.svg", "*.webp", "*.avif", "*.ico", "*.svgz"})
            QVERIFY2(offered.contains(QLatin1String(pattern)), qPrintable(filter));
        for (const char* pattern : {"*.css", "*.html", "*.psd", "*.woff2"})
            QVERIFY2(!offered.contains(QLatin1String(pattern)), qPrintable(filter));
    }
};

QTEST_GUILESS_MAIN(TestFileKinds)
#include "tst_fileKinds.moc"
