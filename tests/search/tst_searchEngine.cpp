// The theme search engine and its text matching, without any window.
#include "FolderListing.h"
#include "TextMatcher.h"
#include "ThemeSearch.h"

#include "TestTheme.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using ThemeSearch::SearchMode;
using ThemeWalk::EntryKind;

namespace
{

// Files up to this size have their contents searched; every file has its name tested.
constexpr qint64 contentsLimit = 16 * 1024 * 1024;

// bytes of filler with the marker at the very end, so that only a whole read finds it.
QByteArray endingWith(qint64 bytes, const QByteArray& marker)
{
    return QByteArray(bytes - marker.size(), 'x') + marker;
}

struct Hit {
    QString name;
    QString path;
};

struct Run {
    QList<Hit> hits;
    QStringList examined;
};

Run search(const QString& folder, const QString& text, SearchMode mode,
           std::function<bool()> cancelled = {})
{
    Run run;
    ThemeSearch::SearchCallbacks callbacks;
    callbacks.entryExamined = [&](const QString& name) { run.examined.append(name); };
    callbacks.hit = [&](const QString& name, const QString& path) {
        run.hits.append({name, path});
    };
    callbacks.cancelled = std::move(cancelled);
    ThemeSearch::searchTheme(folder, text, mode, callbacks);
    return run;
}

// The hits as paths relative to root, checking that each hit's name is its path's last part.
QStringList relativeHits(const Run& run, const QString& root)
{
    QStringList paths;
    for (const Hit& hit : run.hits) {
        if (QFileInfo(hit.path).fileName() != hit.name)
            paths.append(QStringLiteral("name %1 differs from path %2").arg(hit.name, hit.path));
        else
            paths.append(QDir(root).relativeFilePath(hit.path));
    }
    return paths;
}

QByteArray pngWithComment(const QString& comment)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.setText(QStringLiteral("Comment"), comment);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestSearchEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void search_data();
    void search();
    void matcher_data();
    void matcher();
    void walk_reportsEveryEntryInNameOrder();
    void cancel_onceInsideSubfolder_endsThatFolderOnly();
    void cancel_thatStaysSet_endsWholeSearch();
    void walk_passesOverLinksPipesAndVanishedFiles();
    void entryKind_sameWhetherOrNotTheFileSystemTellsIt_data();
    void entryKind_sameWhetherOrNotTheFileSystemTellsIt();
    void walk_skipsNamesThatAreNotUtf8AsTheTreeDoes_data();
    void walk_skipsNamesThatAreNotUtf8AsTheTreeDoes();

private:
    TestTheme m_theme;
    TestTheme m_empty;
};

void TestSearchEngine::initTestCase()
{
    m_theme.addFile("Header.CSS", "#header { color: red }");
    m_theme.addFile("hero.jpg", QByteArray(150 * 1024, 'x'));
    m_theme.addFile("large.css", endingWith(150 * 1024, "large-marker"));
    m_theme.addFile("limit-at.txt", endingWith(contentsLimit, "limit-marker"));
    m_theme.addFile("limit-over.txt", endingWith(contentsLimit + 1, "limit-marker"));
    m_theme.addFile(".DS_Store", "cache-marker");
    m_theme.addFile(".cache/a.css", "/* cache-marker */");
    m_theme.addFile("Gallery/photo.css", ".photo { }");
    m_theme.addFile("Gallery/gallery.js", "var photos = [];");
    m_theme.addFile("pictures/logo.png", pngWithComment("png-only-marker"));
    m_theme.addFile(QStringLiteral("notes/café.html"), "<p>CRÈME BRÛLÉE</p>");
    for (const char* name : {"order/b.css", "order/A/z.css", "order/C.css", "order/a.css"})
        m_theme.addFile(name, "order-marker");
    QCOMPARE(QFileInfo(m_theme.pathOf("limit-over.txt")).size(), contentsLimit + 1);
}

void TestSearchEngine::search_data()
{
    QTest::addColumn<bool>("emptyTheme");
    QTest::addColumn<SearchMode>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    const auto names = SearchMode::Names, contents = SearchMode::Contents, both = SearchMode::Both;
    QTest::addRow("empty theme") << true << both << "a" << QStringList();
    QTest::addRow("names ignore case, contents not read")
        << false << names << "header" << QStringList{"Header.CSS"};
    QTest::addRow("both: name row, then contents row")
        << false << both << "header" << QStringList{"Header.CSS", "Header.CSS"};
    QTest::addRow("contents only") << false << contents << "HEADER" << QStringList{"Header.CSS"};
    QTest::addRow("names of large files") << false << names << "HERO" << QStringList{"hero.jpg"};
    QTest::addRow("names of files too large for contents")
        << false << names << "limit-" << QStringList{"limit-at.txt", "limit-over.txt"};
    QTest::addRow("contents of a large style sheet")
        << false << contents << "large-marker" << QStringList{"large.css"};
    QTest::addRow("contents up to 16 MiB, not beyond")
        << false << contents << "limit-marker" << QStringList{"limit-at.txt"};
    QTest::addRow("hidden files and folders left out, as the tree hides them")
        << false << contents << "cache-marker" << QStringList();
    QTest::addRow("dot file not listed by name") << false << names << "ds_store" << QStringList();
    QTest::addRow("folder names not tested")
        << false << names << "gallery" << QStringList{"Gallery/gallery.js"};
    QTest::addRow("text only in a PNG's bytes")
        << false << contents << "PNG-ONLY-MARKER" << QStringList{"pictures/logo.png"};
    QTest::addRow("non-ASCII contents ignore case")
        << false << contents << QStringLiteral("crème brûlée")
        << QStringList{QStringLiteral("notes/café.html")};
    QTest::addRow("non-ASCII names ignore case") << false << names << QStringLiteral("CAFÉ")
                                                 << QStringList{QStringLiteral("notes/café.html")};
    QTest::addRow("depth first in name order ignoring case")
        << false << contents << "order-marker"
        << QStringList{"order/A/z.css", "order/a.css", "order/b.css", "order/C.css"};
    QTest::addRow("no match") << false << both << "nowhere-to-be-found" << QStringList();
}

void TestSearchEngine::search()
{
    QFETCH(bool, emptyTheme);
    QFETCH(SearchMode, mode);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const QString root = emptyTheme ? m_empty.path() : m_theme.path();
    QCOMPARE(relativeHits(::search(root, text, mode), root), expected);
}

void TestSearchEngine::matcher_data()
{
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QByteArray>("haystack");
    QTest::addColumn<bool>("found");

    const QByteArray filler(40, '-');
    QTest::addRow("same case") << "logo" << QByteArray("a logo here") << true;
    QTest::addRow("other case") << "logo" << QByteArray("MYLOGO.GIF") << true;
    QTest::addRow("at the start") << "Ab" << QByteArray("aBcdef") << true;
    QTest::addRow("at the end") << "EF" << QByteArray("abcdef") << true;
    QTest::addRow("past a 16-byte block") << "needle" << filler + "NeEdLe" + filler << true;
    QTest::addRow("at the very end of a long text") << "needle" << filler + "NEEDLE" << true;
    QTest::addRow("one character") << "q" << filler + "Q" << true;
    QTest::addRow("longer than the text") << "abcdef" << QByteArray("abc") << false;
    QTest::addRow("first and last only") << "abcd" << filler + "axxd" + filler << false;
    QTest::addRow("punctuation is not a letter") << "@x" << QByteArray("`x `X") << false;
    QTest::addRow("bytes with NUL") << "marker" << QByteArray("\x89PNG\0\0MaRkEr\xff", 13) << true;
    QTest::addRow("accented capital finds small")
        << QStringLiteral("É") << QByteArray("caf\xc3\xa9") << true;
    QTest::addRow("accented small finds capital")
        << QStringLiteral("éT") << QByteArray("\xc3\x89t\xc3\xa9") << true;
    QTest::addRow("accented letter is not its base")
        << QStringLiteral("é") << QByteArray("e E") << false;
    QTest::addRow("non-ASCII among invalid UTF-8")
        << QStringLiteral("Ü") << QByteArray("\xff\xfe\xc3\xbc") << true;
    QTest::addRow("KELVIN SIGN folds to k") << "ok" << QByteArray("o\xe2\x84\xaa") << true;
    QTest::addRow("LONG S folds to s") << "ss" << QByteArray("S\xc5\xbf") << true;
    QTest::addRow("empty text is everywhere") << "" << QByteArray() << true;
}

void TestSearchEngine::matcher()
{
    QFETCH(QString, needle);
    QFETCH(QByteArray, haystack);
    QFETCH(bool, found);
    QCOMPARE(TextMatcher(needle).foundIn(haystack), found);
    // The same rule as QString's, wherever the bytes are text.
    if (QString::fromUtf8(haystack).toUtf8() == haystack)
        QCOMPARE(QString::fromUtf8(haystack).contains(needle, Qt::CaseInsensitive), found);
}

void TestSearchEngine::walk_reportsEveryEntryInNameOrder()
{
    TestTheme theme;
    theme.addFile("big.txt", QByteArray(200 * 1024, 'x'));
    theme.addFile(".hidden", "x");
    theme.addFile("sub/Y.css", "x");
    theme.addFile("sub/x.css", "x");
    theme.addFile("Z.css", "x");
    const Run run = ::search(theme.path(), "x", SearchMode::Both);
    QCOMPARE(run.examined, (QStringList{"big.txt", "sub", "x.css", "Y.css", "Z.css"}));
}

void TestSearchEngine::cancel_onceInsideSubfolder_endsThatFolderOnly()
{
    TestTheme theme;
    for (const char* name : {"a/b/c1.css", "a/b/c2.css", "a/d.css", "e.css"})
        theme.addFile(name, "m");
    // The cancel is seen once, by the poll that comes after c1.css, two levels deep.
    QString last;
    Run run;
    ThemeSearch::SearchCallbacks callbacks;
    callbacks.entryExamined = [&](const QString& name) { last = name; };
    callbacks.hit = [&](const QString& name, const QString& path) {
        run.hits.append({name, path});
    };
    callbacks.cancelled = [&] { return std::exchange(last, QString()) == "c1.css"; };
    ThemeSearch::searchTheme(theme.path(), "M", SearchMode::Contents, callbacks);
    QCOMPARE(relativeHits(run, theme.path()), (QStringList{"a/b/c1.css", "a/d.css", "e.css"}));
}

void TestSearchEngine::cancel_thatStaysSet_endsWholeSearch()
{
    TestTheme theme;
    for (const char* name : {"a/b/c1.css", "a/b/c2.css", "a/d.css", "e.css"})
        theme.addFile(name, "m");
    bool cancelled = false;
    Run run;
    ThemeSearch::SearchCallbacks callbacks;
    callbacks.entryExamined = [&](const QString& name) {
        cancelled = cancelled || name == "c1.css";
    };
    callbacks.hit = [&](const QString& name, const QString& path) {
        run.hits.append({name, path});
    };
    callbacks.cancelled = [&] { return cancelled; };
    ThemeSearch::searchTheme(theme.path(), "m", SearchMode::Contents, callbacks);
    QCOMPARE(relativeHits(run, theme.path()), QStringList{"a/b/c1.css"});
}

void TestSearchEngine::walk_passesOverLinksPipesAndVanishedFiles()
{
    TestTheme theme;
    theme.addFile("a.css", "m");
    theme.addFile("b.css", "m");
    theme.addFile("c.css", "m");
    theme.addFile("real/d.css", "m");
    QVERIFY(QFile::link(theme.path(), theme.pathOf("real/loop"))); // a folder above itself
    QVERIFY(QFile::link(theme.pathOf("real/d.css"), theme.pathOf("alias.css"))); // a file
    QVERIFY(QFile::link(theme.pathOf("gone"), theme.pathOf("broken.css")));
    QCOMPARE(::mkfifo(QFile::encodeName(theme.pathOf("pipe.css")).constData(), 0600), 0);

    Run run;
    ThemeSearch::SearchCallbacks callbacks;
    callbacks.entryExamined = [&](const QString& name) {
        if (name == "a.css")
            QFile::remove(theme.pathOf("b.css")); // vanishes after its folder was listed
    };
    callbacks.hit = [&](const QString& name, const QString& path) {
        run.hits.append({name, path});
    };
    ThemeSearch::searchTheme(theme.path(), "m", SearchMode::Contents, callbacks);
    QCOMPARE(relativeHits(run, theme.path()),
             (QStringList{"a.css", "alias.css", "c.css", "real/d.css"}));
}

void TestSearchEngine::entryKind_sameWhetherOrNotTheFileSystemTellsIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("reportedType");
    QTest::addColumn<EntryKind>("expected");
    QTest::addRow("file") << "file.css" << int(DT_REG) << EntryKind::File;
    QTest::addRow("folder") << "folder" << int(DT_DIR) << EntryKind::Folder;
    QTest::addRow("link to a file") << "file-link.css" << int(DT_LNK) << EntryKind::File;
    QTest::addRow("link to a folder") << "folder-link" << int(DT_LNK) << EntryKind::PassedOver;
    QTest::addRow("broken link") << "broken-link.css" << int(DT_LNK) << EntryKind::PassedOver;
    QTest::addRow("pipe") << "pipe.css" << int(DT_FIFO) << EntryKind::PassedOver;
}

// File systems that do not report entry kinds (DT_UNKNOWN) get the same answers as the others.
void TestSearchEngine::entryKind_sameWhetherOrNotTheFileSystemTellsIt()
{
    QFETCH(QString, name);
    QFETCH(int, reportedType);
    QFETCH(EntryKind, expected);
    TestTheme theme;
    theme.addFile("file.css", "m");
    theme.addFolder("folder");
    QVERIFY(QFile::link(theme.pathOf("file.css"), theme.pathOf("file-link.css")));
    QVERIFY(QFile::link(theme.pathOf("folder"), theme.pathOf("folder-link")));
    QVERIFY(QFile::link(theme.pathOf("gone"), theme.pathOf("broken-link.css")));
    QCOMPARE(::mkfifo(QFile::encodeName(theme.pathOf("pipe.css")).constData(), 0600), 0);
    const int folderFd =
        ::open(QFile::encodeName(theme.path()).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(folderFd >= 0);
    const QByteArray rawName = QFile::encodeName(name);
    const EntryKind told = ThemeWalk::entryKind(folderFd, rawName.constData(), reportedType);
    const EntryKind untold = ThemeWalk::entryKind(folderFd, rawName.constData(), DT_UNKNOWN);
    ::close(folderFd);
    QCOMPARE(told, expected);
    QCOMPARE(untold, expected);
}

void TestSearchEngine::walk_skipsNamesThatAreNotUtf8AsTheTreeDoes_data()
{
    QTest::addColumn<QByteArray>("relativePath");
    QTest::addColumn<bool>("listed");
    QTest::addRow("ASCII") << QByteArray("plain.css") << true;
    QTest::addRow("accented") << QByteArray("caf\xc3\xa9.css") << true;
    QTest::addRow("noncharacter U+FFFE") << QByteArray("odd\xef\xbf\xbe.css") << true;
    QTest::addRow("Latin-1 byte") << QByteArray("caf\xe9.css") << false;
    QTest::addRow("stray byte") << QByteArray("bad\xff.css") << false;
    QTest::addRow("overlong slash") << QByteArray("over\xc0\xaf.css") << false;
    QTest::addRow("surrogate") << QByteArray("half\xed\xa0\x80.css") << false;
    QTest::addRow("cut short") << QByteArray("cut\xc3.css") << false;
    QTest::addRow("beyond U+10FFFF") << QByteArray("far\xf4\x90\x80\x80.css") << false;
    QTest::addRow("inside such a folder") << QByteArray("dir\xff/inner.css") << false;
}

// Such a name would be shown with U+FFFD in its place, so two of them would look alike and
// neither could be followed back to its file. QDirIterator leaves them out of the theme tree.
void TestSearchEngine::walk_skipsNamesThatAreNotUtf8AsTheTreeDoes()
{
    QFETCH(QByteArray, relativePath);
    QFETCH(bool, listed);
    TestTheme theme;
    const QByteArray path = QFile::encodeName(theme.path()) + '/' + relativePath;
    if (const qsizetype slash = relativePath.indexOf('/'); slash >= 0)
        QCOMPARE(
            ::mkdir((QFile::encodeName(theme.path()) + '/' + relativePath.left(slash)).constData(),
                    0700),
            0);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "m", 1), 1);
    ::close(fd);

    const Run run = ::search(theme.path(), "m", SearchMode::Contents);
    QCOMPARE(run.hits.size(), listed ? 1 : 0);
    QDirIterator tree(theme.path(), QDir::Files, QDirIterator::Subdirectories);
    QCOMPARE(tree.hasNext(), listed);
}

QTEST_GUILESS_MAIN(TestSearchEngine)
#include "tst_searchEngine.moc"
