/*
 * Unit tests check four rules: how itemKind classifies a path, how previewRect fits a picture into
 * a canvas, how rowGradientColor blends a row's colour, and how PictureLoader::load handles a
 * picture too big for Qt's default decoding limit. The file tests create their inputs on disk
 * through TestTheme's addFile, addFolder and pathOf. Expected values are written out in full, so
 * any change to rounding or to suffix rules shows up as a failed case.
 */
#include "ItemKind.h"
#include "PictureLoader.h"
#include "PreviewGeometry.h"
#include "TestTheme.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTest>

class TestRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The cases expect suffixes to match regardless of case, only the last suffix to count
    // (page.html.bak gives nothing), decodable PNG bytes to win over a .css name, and truncated
    // PNG bytes, a missing file, a relative path or an empty path to give an empty kind.
    void itemKind_byContentThenSuffix()
    {
        TestTheme theme;
        struct Case {
            QString path;
            QString kind;
        };
        // The PNG bytes are encoded in memory, so the image cases hold a real picture; the
        // buffer's scope ends before png is used.
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // Only the fact that these bytes decode as PNG matters to the cases, not the pixel
            // values.
            QImage(8, 8, QImage::Format_RGB32).save(&buffer, "PNG");
        }
        // A folder is "folder" unless its name has a known suffix: scripts.js is expected to be
        // "java".
        const QList<Case> cases{
            {theme.addFile(QStringLiteral("style.css"), "body {}"), QStringLiteral("css")},
            {theme.addFile(QStringLiteral("STYLE.CSS"), "body {}"), QStringLiteral("css")},
            {theme.addFile(QStringLiteral("page.html"), "<p>"), QStringLiteral("html")},
            {theme.addFile(QStringLiteral("page.htm"), "<p>"), QStringLiteral("html")},
            {theme.addFile(QStringLiteral("page.XHTML"), "<p>"), QStringLiteral("html")},
            {theme.addFile(QStringLiteral("part.shtml"), "<p>"), QStringLiteral("html")},
            {theme.addFile(QStringLiteral("page.html.bak"), "<p>"), QString()},
            {theme.addFile(QStringLiteral("Info.plist"), "<plist/>"), QStringLiteral("plist")},
            {theme.addFile(QStringLiteral("app.js"), "x=1"), QStringLiteral("java")},
            {theme.addFile(QStringLiteral("menu.mjs"), "x=1"), QStringLiteral("java")},
            {theme.addFile(QStringLiteral("legacy.CJS"), "x=1"), QStringLiteral("java")},
            {theme.addFile(QStringLiteral("theme.scss"), "a{}"), QString()},
            {theme.addFile(QStringLiteral("notes.txt"), "hello"), QString()},
            {theme.addFolder(QStringLiteral("images")), QStringLiteral("folder")},
            {theme.addFolder(QStringLiteral("scripts.js")), QStringLiteral("java")},
            {theme.addFile(QStringLiteral("logo.PNG"), png), QStringLiteral("image")},
            {theme.addFile(QStringLiteral("picture.css"), png), QStringLiteral("image")},
            {theme.addFile(QStringLiteral("damaged.png"), png.left(40)), QString()},
            {theme.pathOf(QStringLiteral("gone.css")), QString()},
            {QStringLiteral("relative/style.css"), QString()},
            {QString(), QString()},
        };
        // On failure the message shows the path and the kind actually returned.
        for (const Case& c : cases)
            QVERIFY2(itemKind(c.path) == c.kind, qPrintable(c.path + " -> " + itemKind(c.path)));
    }

    // Pictures are scaled down to fit but never enlarged, and they are centred with truncation.
    // For "too large", 2000x1000 scales by 498/2000 to 498x249, and y=(428-249)/2=89.5 becomes 89.
    // For "one pixel wider", the height 10*498/499≈9.98 becomes 9 and y=(428-9)/2 becomes 209.
    void previewRect_data()
    {
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("drawn");
        QTest::addRow("fits") << QSize(498, 428) << QSize(100, 50) << QRect(199, 189, 100, 50);
        QTest::addRow("fits 320x240")
            << QSize(498, 428) << QSize(320, 240) << QRect(89, 94, 320, 240);
        QTest::addRow("equal") << QSize(498, 428) << QSize(498, 428) << QRect(0, 0, 498, 428);
        QTest::addRow("twice as wide")
            << QSize(498, 428) << QSize(996, 428) << QRect(0, 107, 498, 214);
        QTest::addRow("too large")
            << QSize(498, 428) << QSize(2000, 1000) << QRect(0, 89, 498, 249);
        QTest::addRow("too tall") << QSize(498, 428) << QSize(100, 856) << QRect(224, 0, 50, 428);
        QTest::addRow("one pixel wider")
            << QSize(498, 428) << QSize(499, 10) << QRect(0, 209, 498, 9);
    }

    void previewRect()
    {
        QFETCH(QSize, canvas);
        QFETCH(QSize, picture);
        QFETCH(QRect, drawn);
        QCOMPARE(::previewRect(canvas, picture), drawn);
    }

    // Row 0 gives the top colour and row 20 of 20 gives the bottom colour. Row 10 is halfway, and
    // the green value 161.5 is expected as 161.
    void rowGradient_runsFromTopToBottomColour()
    {
        QCOMPARE(rowGradientColor(0, 20), QColor(170, 180, 194));
        QCOMPARE(rowGradientColor(20, 20), QColor(130, 143, 160));
        QCOMPARE(rowGradientColor(10, 20), QColor(150, 161, 177));
    }

    void pictureBeyondDefaultDecodingBudget_isStillAPicture()
    {
        // 9000 x 8000 true-colour pixels need 288 MB once decoded, more than Qt's default.
        TestTheme theme;
        QImage wide(9000, 8000, QImage::Format_RGB32);
        wide.fill(QColor(10, 200, 30));
        const QString path = theme.pathOf(QStringLiteral("huge.png"));
        QVERIFY(wide.save(path));
        // The source image is released before loading, so two pictures of about 288 MB are never
        // held at once.
        wide = QImage();
        // actualSize must report the file's full dimensions even though the returned image is
        // scaled to the 498-wide bound.
        const PictureLoader::Picture picture = PictureLoader::load(path, QSize(498, 428));
        QVERIFY(!picture.image.isNull());
        QCOMPARE(picture.actualSize, QSize(9000, 8000));
        QVERIFY(picture.image.width() <= 498);
        QCOMPARE(itemKind(path), QStringLiteral("image"));
    }
};

QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
