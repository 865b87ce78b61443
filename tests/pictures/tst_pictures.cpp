#include "MainMenuBar.h"
#include "MainWindowFixture.h"
#include "PictureLoader.h"
#include "PreviewCanvas.h"
#include "TestTheme.h"
#include "ThemeTree.h"

#include "CodeArea.h"
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    return bigEndian(quint32(data.size())) + type + data + bigEndian(crc32(type + data));
}

// A PNG of a few hundred bytes whose header claims a picture of width x height true-colour
// pixels; its image data holds only the first row.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    const QByteArray header =
        bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\0\0\0", 5);
    const QByteArray firstRow = qCompress(QByteArray(1 + 3 * qsizetype(width), '\0')).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", firstRow) + pngChunk("IEND", {});
}

// A GIF header claiming width x height pixels (GIF pictures are always decoded whole).
QByteArray gifClaiming(quint16 width, quint16 height)
{
    QByteArray size(4, '\0');
    qToLittleEndian(width, size.data());
    qToLittleEndian(height, size.data() + 2);
    return "GIF89a" + size + QByteArray("\x80\0\0\0\0\0\xff\xff\xff", 9) + '\x2c' +
           QByteArray(4, '\0') + size + QByteArray("\0\x02\x02\x44\x01\0\x3b", 7);
}

QProgressBar* shownProgress(QWidget* canvas)
{
    for (QProgressBar* bar : canvas->findChildren<QProgressBar*>()) {
        if (bar->isVisible())
            return bar;
    }
    return nullptr;
}

QString shownNote(QWidget* canvas)
{
    for (QLabel* note : canvas->findChildren<QLabel*>()) {
        if (note->isVisible())
            return note->text();
    }
    return {};
}

// Runs `work` in a child process and tells whether it came back within `seconds`: a read that
// blocks forever must fail the test, not hang it.
bool returnsInChild(const std::function<void()>& work, unsigned seconds)
{
    const pid_t child = fork();
    if (child == 0) {
        alarm(seconds);
        work();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QStringList expandedRows(ThemeTree* tree)
{
    QStringList names;
    for (QTreeWidgetItem* at = tree->topLevelItemCount() ? tree->topLevelItem(0) : nullptr; at;
         at = tree->itemBelow(at)) {
        if (at->isExpanded())
            names.append(at->text(ThemeTree::NameColumn));
    }
    return names;
}
} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void starKey_expandsRealFoldersAndNeverEntersALink()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral("top/a/b/c/deep.css"), "x");
        const QString link = theme.pathOf(QStringLiteral("top/up"));
        QVERIFY(QFile::link(QStringLiteral(".."), link));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ThemeTree* tree = ui.tree();
        // Should the walk ever follow the link, cutting it ends the walk so the test fails
        // instead of filling the memory.
        int expansions = 0;
        QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [&] {
            if (++expansions == 200)
                QFile::remove(link);
        });
        ui.select(ui.row(QStringLiteral("top")));
        QTest::keyClick(tree, Qt::Key_Asterisk);

        QTRY_VERIFY(!tree->isExpandingAll());
        QVERIFY(ui.row(QStringLiteral("deep.css")));
        QCOMPARE(expandedRows(tree), (QStringList{"top", "a", "b", "c"}));
        QTreeWidgetItem* up = ui.row(QStringLiteral("up"));
        QVERIFY(up);
        QCOMPARE(up->childCount(), 0);
        QVERIFY(QFileInfo(link).isSymLink());

        // By hand the link still opens, one level.
        ui.expand(up);
        QCOMPARE(up->childCount(), 1);
        QVERIFY(!up->child(0)->isExpanded());
    }

    void starKey_stopsAfterItsRowLimit()
    {
        TestTheme theme;
        theme.addFolder(QStringLiteral("big/many"));
        for (int i = 0; i < ThemeTree::kExpandAllRowLimit + 50; ++i)
            theme.addFile(QStringLiteral("big/many/f%1.css").arg(i));
        theme.addFile(QStringLiteral("big/zz-later/x.css"));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ThemeTree* tree = ui.tree();
        ui.select(ui.row(QStringLiteral("big")));
        QTest::keyClick(tree, Qt::Key_Asterisk);
        QTRY_VERIFY(!tree->isExpandingAll());
        QCOMPARE(expandedRows(tree), (QStringList{"big", "many"}));
    }

    void escape_stopsTheStarKeyWalk()
    {
        // 8 folders of 8 folders of 8 folders: far more than one slice of the walk.
        TestTheme theme;
        for (int i = 0; i < 8; ++i) {
            for (int j = 0; j < 8; ++j) {
                for (int k = 0; k < 8; ++k)
                    theme.addFolder(QStringLiteral("root/%1/%2/%3").arg(i).arg(j).arg(k));
            }
        }
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ThemeTree* tree = ui.tree();
        ui.select(ui.row(QStringLiteral("root")));
        QTest::keyClick(tree, Qt::Key_Asterisk);
        QTest::keyClick(tree, Qt::Key_Escape);
        QVERIFY(!tree->isExpandingAll());
        const int shown = expandedRows(tree).size();
        QCoreApplication::processEvents();
        QCOMPARE(expandedRows(tree).size(), shown);
        QVERIFY(shown < 1 + 8 + 64 + 512);
    }

    void everyFormatQtReads_previewsWithItsSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addRow("favicon") << "favicon.ico" << QByteArray("ICO");
        QTest::addRow("bmp") << "a.bmp" << QByteArray("BMP");
        QTest::addRow("jpeg") << "a.jpg" << QByteArray("JPEG");
    }

    void everyFormatQtReads_previewsWithItsSize()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        TestTheme theme;
        theme.addPicture(name, QSize(24, 16), format.constData());
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(name));
        QCOMPARE(ui.sizeLabel()->text(), QStringLiteral("Actual Image Size: 24 x 16"));
        QTRY_COMPARE(ui.preview()->image().size(), QSize(24, 16));
        QVERIFY(!ui.textArea()->isVisible());
    }

    void folder_showsNoSizeUntilAPictureWasShown()
    {
        TestTheme theme;
        theme.addPicture(QStringLiteral("a.png"), QSize(24, 16));
        theme.addFolder(QStringLiteral("images"));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        // Right after opening no picture has a size to tell.
        ui.select(ui.row(QStringLiteral("images")));
        QVERIFY(!ui.sizeLabel()->isVisible());
        ui.select(ui.row(QStringLiteral("a.png")));
        QVERIFY(ui.sizeLabel()->isVisible());
        QCOMPARE(ui.sizeLabel()->text(), QStringLiteral("Actual Image Size: 24 x 16"));
        // A folder selected afterwards keeps the size of the picture on show.
        ui.select(ui.row(QStringLiteral("images")));
        QVERIFY(ui.sizeLabel()->isVisible());
        QCOMPARE(ui.sizeLabel()->text(), QStringLiteral("Actual Image Size: 24 x 16"));
    }

    void hugePicture_isDecodedAwayFromTheWindowAndALaterSelectionWins()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral("a-huge.png"), pngClaiming(50000, 50000));
        theme.addPicture(QStringLiteral("b-small.png"), QSize(40, 30));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        PreviewCanvas* canvas = ui.preview();

        ui.select(ui.row(QStringLiteral("a-huge.png")));
        QCOMPARE(ui.sizeLabel()->text(), QStringLiteral("Actual Image Size: 50000 x 50000"));
        QVERIFY(ui.sizeLabel()->isVisible());
        QProgressBar* progress = shownProgress(canvas);
        QVERIFY(progress);
        QVERIFY(!progress->accessibleName().isEmpty());
        QVERIFY(!ui.textArea()->isVisible());

        ui.select(ui.row(QStringLiteral("b-small.png")));
        QCOMPARE(ui.sizeLabel()->text(), QStringLiteral("Actual Image Size: 40 x 30"));
        // Decodes run one after another, so once the second is shown the first has ended and
        // its result, had it not been dropped, would have arrived before.
        QTRY_COMPARE(canvas->image().size(), QSize(40, 30));
        QCOMPARE(shownProgress(canvas), nullptr);
        QCOMPARE(ui.sizeLabel()->text(), QStringLiteral("Actual Image Size: 40 x 30"));
        QVERIFY(canvas->isVisible());
        QVERIFY(!ui.textArea()->isVisible());
    }

    void pictureTooLargeToDecode_showsItsSizeAndANote()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral("wall.gif"), gifClaiming(40000, 40000));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("wall.gif")));
        PreviewCanvas* canvas = ui.preview();
        QCOMPARE(ui.sizeLabel()->text(), QStringLiteral("Actual Image Size: 40000 x 40000"));
        QCOMPARE(shownNote(canvas), QStringLiteral("This picture is too large to preview."));
        QCOMPARE(shownProgress(canvas), nullptr);
        QVERIFY(canvas->image().isNull());
        QVERIFY(!ui.textArea()->isVisible());
    }

    void growingCanvas_decodesThePictureAgainSharper()
    {
        TestTheme theme;
        theme.addPicture(QStringLiteral("wide.png"), QSize(3000, 1500));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        PreviewCanvas* canvas = ui.preview();
        ui.select(ui.row(QStringLiteral("wide.png")));
        QTRY_VERIFY(!canvas->image().isNull());
        const int blurred = canvas->image().width();
        QVERIFY(blurred < 3000);

        ui.window->resize(ui.window->width() + 600, ui.window->height() + 300);
        QTRY_VERIFY(canvas->image().width() > blurred);
        QCOMPARE(canvas->image().width(), canvas->drawnRect().width());
        QCOMPARE(canvas->actualSize(), QSize(3000, 1500));
        QCOMPARE(ui.sizeLabel()->text(), QStringLiteral("Actual Image Size: 3000 x 1500"));
    }

    void pictureSwappedForANamedPipe_isReadWithoutBlocking()
    {
        TestTheme theme;
        const QString path = theme.pathOf(QStringLiteral("swapped.png"));
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QVERIFY(returnsInChild(
            [&] {
                if (!PictureLoader::load(path, QSize(100, 100)).image.isNull())
                    _exit(1);
                if (PictureLoader::opensAsPicture(path))
                    _exit(1);
            },
            20));
    }

    void copy_putsTheFileAndItsBytesOnTheClipboard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QString>("mimeType");
        QTest::addRow("png") << "a.png" << QByteArray("PNG") << "image/png";
        QTest::addRow("jpeg") << "b.jpg" << QByteArray("JPEG") << "image/jpeg";
    }

    void copy_putsTheFileAndItsBytesOnTheClipboard()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(QString, mimeType);
        TestTheme theme;
        const QString path = theme.addPicture(name, QSize(30, 20), format.constData());
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(name));
        QVERIFY(ui.menuEnabled(QStringLiteral("EditCopy")));
        ui.menus()->copy->trigger();

        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied);
        QCOMPARE(copied->data(mimeType), fileContents(path));
        QCOMPARE(copied->urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
        QVERIFY(!copied->hasImage());
    }

    void copy_withTheTextAreaFocused_copiesTheText()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral("a.css"), "body {}");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("a.css")));
        ui.textArea()->setFocus();
        ui.textArea()->selectAll();
        QVERIFY(ui.menuEnabled(QStringLiteral("EditCopy")));
        ui.menus()->copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("body {}"));
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
