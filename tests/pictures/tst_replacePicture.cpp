#include "BackupName.h"
#include "DiskFullAfter.h"
#include "MainWindowFixture.h"
#include "PictureCompleteness.h"
#include "PictureReplacement.h"
#include "PreviewCanvas.h"
#include "ReplaceCommand.h"
#include "TestTheme.h"
#include "ThemeTree.h"
#include "UnprivilegedChild.h"

#include "CodeArea.h"
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QMimeData>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
const QString kSelectFirst = QStringLiteral("Please select an image to replace.");

// Every entry of the folder and below, hidden ones too, with its bytes: what "the theme as it
// was" means.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.insert(QDir(folder).relativeFilePath(path),
                       it.fileInfo().isDir() ? QByteArray("<folder>") : fileContents(path));
    }
    return entries;
}

QSize storedSize(const QString& path)
{
    return QImageReader(path).size();
}

QByteArray storedFormat(const QString& path)
{
    return QImageReader(path).format();
}

// A picture of one colour, so that tests can tell pictures of the same size apart.
QString writePicture(const QString& path, QSize size, QColor colour, const char* format = "PNG")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, colour.alpha() < 255 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, format);
    return path;
}

QString sizeText(QSize size)
{
    return QStringLiteral("Actual Image Size: %1 x %2").arg(size.width()).arg(size.height());
}

// Waits until the preview shows the picture it was asked for.
void waitForPreview(const MainWindowFixture& ui, QSize size)
{
    QTRY_VERIFY(!ui.preview()->isLoading());
    QCOMPARE(ui.preview()->actualSize(), size);
    QCOMPARE(ui.sizeLabel()->text(), sizeText(size));
}

// A true-colour PNG of width x height pixels whose image data is `rows`, compressed.
QByteArray png(quint32 width, quint32 height, const QByteArray& rows)
{
    auto bigEndian = [](quint32 value) {
        QByteArray bytes(4, '\0');
        qToBigEndian(value, bytes.data());
        return bytes;
    };
    auto chunk = [&](const QByteArray& type, const QByteArray& data) {
        quint32 crc = 0xffffffffu;
        for (const char byte : type + data) {
            crc ^= quint8(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return bigEndian(quint32(data.size())) + type + data + bigEndian(~crc);
    };
    const QByteArray header =
        bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\0\0\0", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", qCompress(rows, 1).mid(4)) + chunk("IEND", {});
}

// A PNG of a few hundred bytes whose header claims width x height pixels: far beyond any
// decoding budget, yet a picture.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    return png(width, height, QByteArray(4, '\0'));
}

// A black PNG, quick to make however large, and as slow to decode as any of its size.
QByteArray blackPng(quint32 width, quint32 height)
{
    return png(width, height, QByteArray(qsizetype(height) * (1 + 3 * qsizetype(width)), '\0'));
}

// A GIF (which Qt does not write) holding every pixel as a code of its own.
QByteArray gifOf(QSize size)
{
    QByteArray gif("GIF89a");
    auto littleEndian = [&gif](int value) {
        gif += char(value & 0xff);
        gif += char(value >> 8);
    };
    littleEndian(size.width());
    littleEndian(size.height());
    gif += QByteArray("\xf7\0\0", 3); // a table of 256 colours follows
    for (int i = 0; i < 256; ++i) {
        gif += char(i);
        gif += char(255 - i);
        gif += char(i / 2);
    }
    gif += '\x2c';
    littleEndian(0);
    littleEndian(0);
    littleEndian(size.width());
    littleEndian(size.height());
    gif += QByteArray("\0\x08", 2);
    // 9-bit codes, the table cleared before it would need longer ones.
    QByteArray codes;
    quint32 pending = 0;
    int bits = 0;
    auto put = [&](quint32 code) {
        pending |= code << bits;
        for (bits += 9; bits >= 8; bits -= 8, pending >>= 8)
            codes += char(pending & 0xff);
    };
    for (int i = 0; i < size.width() * size.height(); ++i) {
        if (i % 250 == 0)
            put(256);
        put(quint32(i * 7 % 256));
    }
    put(257);
    if (bits > 0)
        codes += char(pending & 0xff);
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif += char(block.size()) + block;
    }
    return gif + QByteArray("\0\x3b", 2);
}

QImage detailedImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7, y * 13, (x * y) & 0xff));
    }
    return image;
}

// A picture with detail in every part, in the format given ("gif" too), so that cutting its
// file short loses some of it.
QByteArray detailedPicture(const QByteArray& format, QSize size, bool progressive = false)
{
    if (format == "gif")
        return gifOf(size);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(detailedImage(size));
    return bytes;
}

void sendDrop(QWidget* target, QMimeData* data)
{
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    // The replacement runs once the drop has ended.
    QCoreApplication::processEvents();
}
} // namespace

class TestReplacePicture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void backupName_keepsBaseAndFirstExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("backup");
        QTest::addRow("plain") << "logo.png" << 1 << "logo_original.png";
        QTest::addRow("two dots") << "header.bg.jpg" << 1 << "header_original.bg";
        QTest::addRow("no dot") << "banner" << 1 << "banner_original.";
        QTest::addRow("second") << "logo.png" << 2 << "logo_original2.png";
        QTest::addRow("second, no dot") << "banner" << 3 << "banner_original3.";
    }
    void backupName_keepsBaseAndFirstExtension()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QTEST(backupName(name, number), "backup");
    }

    void equalSizes_copiesTheChosenBytesWithoutAsking_data()
    {
        QTest::addColumn<QString>("chosenName");
        QTest::addRow("other name") << "photo.jpg";
        // Another theme's picture of the same name stays as it is, where it is.
        QTest::addRow("same name") << "logo.png";
    }
    void equalSizes_copiesTheChosenBytesWithoutAsking()
    {
        QFETCH(QString, chosenName);
        TestTheme theme;
        const QString logo = theme.addPicture(QStringLiteral("images/logo.png"), QSize(200, 100));
        const QByteArray oldBytes = fileContents(logo);
        TestTheme elsewhere;
        const QString chosen =
            writePicture(elsewhere.pathOf(chosenName), QSize(200, 100), Qt::red, "JPEG");
        const QByteArray chosenBytes = fileContents(chosen);
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.expand(ui.row(QStringLiteral("images")));
        ui.select(ui.row(QStringLiteral("logo.png")));
        waitForPreview(ui, QSize(200, 100));
        QVERIFY(ui.toolbarEnabled(QStringLiteral("Replace")));

        ui.platform.openAnswers.enqueue(chosen);
        ui.clickToolbar(QStringLiteral("Replace"));

        QCOMPARE(ui.platform.openRequests.size(), 1);
        QCOMPARE(ui.platform.openRequests.first().title,
                 QStringLiteral("Select a replacement image"));
        QVERIFY(ui.platform.openRequests.first().nameFilter.contains(QStringLiteral("*.png")));
        QVERIFY(ui.platform.questions.isEmpty());
        QVERIFY(ui.platform.messages.isEmpty());
        QCOMPARE(fileContents(theme.pathOf(QStringLiteral("images/logo_original.png"))), oldBytes);
        QCOMPARE(fileContents(logo), chosenBytes);
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{chosenName});
        QCOMPARE(fileContents(chosen), chosenBytes);
        // Only the two pictures: nothing temporary was left behind.
        QCOMPARE(QDir(theme.pathOf(QStringLiteral("images"))).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"logo.png", "logo_original.png"}));
        // The row still names the old path, and the preview reads the new picture from it.
        QCOMPARE(ui.tree()->selectedPath(), logo);
        waitForPreview(ui, QSize(200, 100));
        QCOMPARE(ui.preview()->image().pixelColor(0, 0), QImage(chosen).pixelColor(0, 0));
    }

    void differentSizes_followTheSizeDialog_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addRow("resize") << "Resize";
        QTest::addRow("don't resize") << "Don't Resize";
        QTest::addRow("cancel") << "Cancel";
    }
    void differentSizes_followTheSizeDialog()
    {
        QFETCH(QString, answer);
        TestTheme theme;
        const QString logo = theme.addPicture(QStringLiteral("images/logo.png"), QSize(200, 100));
        theme.addFile(QStringLiteral("images/style.css"), "body {}");
        const QByteArray oldBytes = fileContents(logo);
        TestTheme elsewhere;
        const QString chosen = elsewhere.addPicture(QStringLiteral("big.png"), QSize(640, 480));
        const QByteArray chosenBytes = fileContents(chosen);
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.expand(ui.row(QStringLiteral("images")));
        ui.select(ui.row(QStringLiteral("logo.png")));
        const auto before = snapshot(theme.path());

        ui.platform.openAnswers.enqueue(chosen);
        ui.platform.questionAnswers.enqueue(answer);
        ui.clickToolbar(QStringLiteral("Replace"));

        QCOMPARE(ui.platform.questions.size(), 1);
        const Dialogs::Question& asked = ui.platform.questions.first();
        QCOMPARE(asked.message,
                 QStringLiteral("The dimensions of the image you have selected do not match those "
                                "of the image you are replacing.  Do you wish to resize the "
                                "replacement image to match the dimensions of image it is "
                                "replacing?"));
        QCOMPARE(asked.explanation, QStringLiteral("Image being replaced = 200 x 100.\n"
                                                   "Selected replacement image = 640 x 480."));
        QCOMPARE(asked.buttons.at(asked.defaultButton), QStringLiteral("Resize"));
        QCOMPARE(asked.buttons.at(asked.escapeButton), QStringLiteral("Don't Resize"));
        QVERIFY(asked.buttons.contains(QStringLiteral("Cancel")));
        QCOMPARE(fileContents(chosen), chosenBytes);

        const QString backup = theme.pathOf(QStringLiteral("images/logo_original.png"));
        if (answer == QLatin1String("Cancel")) {
            QCOMPARE(snapshot(theme.path()), before);
            QCOMPARE(ui.tree()->selectedPath(), logo);
            return;
        }
        QCOMPARE(fileContents(backup), oldBytes);
        if (answer == QLatin1String("Don't Resize")) {
            QCOMPARE(fileContents(logo), chosenBytes);
            QVERIFY(!ui.row(QStringLiteral("logo_original.png"))); // its folder is not re-listed
            waitForPreview(ui, QSize(640, 480));
        } else {
            QCOMPARE(storedFormat(logo), QByteArray("jpeg"));
            QCOMPARE(storedSize(logo), QSize(200, 100));
            // Listed again: the backup appears, and the new picture's row is selected.
            QCOMPARE(ui.shownRows(),
                     (QStringList{"images|" + theme.pathOf("images"), "logo.png|" + logo,
                                  "logo_original.png|" + backup,
                                  "style.css|" + theme.pathOf("images/style.css")}));
            QCOMPARE(ui.tree()->selectedPath(), logo);
            waitForPreview(ui, QSize(200, 100));
        }
        QVERIFY(ui.platform.messages.isEmpty());
    }

    void nameWithoutDot_isBackedUpWithATrailingDot()
    {
        TestTheme theme;
        const QString banner = theme.addPicture(QStringLiteral("images/banner"), QSize(30, 20));
        const QByteArray oldBytes = fileContents(banner);
        TestTheme elsewhere;
        const QString chosen =
            elsewhere.addPicture(QStringLiteral("new.bmp"), QSize(30, 20), "BMP");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.expand(ui.row(QStringLiteral("images")));
        ui.select(ui.row(QStringLiteral("banner")));

        ui.platform.openAnswers.enqueue(chosen);
        ui.clickToolbar(QStringLiteral("Replace"));

        QCOMPARE(fileContents(theme.pathOf(QStringLiteral("images/banner_original."))), oldBytes);
        QCOMPARE(fileContents(banner), fileContents(chosen));
    }

    void pictureInTheThemeFolder_resizedWithoutARowToRelist()
    {
        TestTheme theme;
        const QString logo = theme.addPicture(QStringLiteral("logo.png"), QSize(120, 60));
        theme.addFolder(QStringLiteral("images"));
        TestTheme elsewhere;
        // Transparent, and drawn rather than averaged down to a size this close.
        const QString chosen = writePicture(elsewhere.pathOf(QStringLiteral("clear.png")),
                                            QSize(150, 50), Qt::transparent);
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("logo.png")));
        const QStringList rows = ui.shownRows();

        ui.platform.openAnswers.enqueue(chosen);
        ui.platform.questionAnswers.enqueue(QStringLiteral("Resize"));
        ui.clickToolbar(QStringLiteral("Replace"));

        QCOMPARE(storedSize(logo), QSize(120, 60));
        QCOMPARE(storedFormat(logo), QByteArray("jpeg"));
        // JPEG has no transparency: it shows white, as on a blank picture.
        QCOMPARE(QImage(logo).pixelColor(60, 30), QColor(Qt::white));
        QVERIFY(QFileInfo::exists(theme.pathOf(QStringLiteral("logo_original.png"))));
        QCOMPARE(ui.shownRows(), rows);
        QCOMPARE(ui.tree()->selectedPath(), logo);
        waitForPreview(ui, QSize(120, 60));
    }

    void secondReplacement_keepsTheFirstBackup()
    {
        TestTheme theme;
        const QString logo = theme.addPicture(QStringLiteral("images/logo.png"), QSize(50, 40));
        const QByteArray firstBytes = fileContents(logo);
        TestTheme elsewhere;
        const QString second =
            elsewhere.addPicture(QStringLiteral("second.jpg"), QSize(50, 40), "JPEG");
        const QString third =
            elsewhere.addPicture(QStringLiteral("third.bmp"), QSize(50, 40), "BMP");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.expand(ui.row(QStringLiteral("images")));
        ui.select(ui.row(QStringLiteral("logo.png")));

        ui.platform.openAnswers.enqueue(second);
        ui.clickToolbar(QStringLiteral("Replace"));
        ui.platform.openAnswers.enqueue(third);
        ui.clickToolbar(QStringLiteral("Replace"));

        QCOMPARE(fileContents(theme.pathOf(QStringLiteral("images/logo_original.png"))),
                 firstBytes);
        QCOMPARE(fileContents(theme.pathOf(QStringLiteral("images/logo_original2.png"))),
                 fileContents(second));
        QCOMPARE(fileContents(logo), fileContents(third));
    }

    void hugePicture_isStillAPicture()
    {
        TestTheme theme;
        const QString huge = theme.addFile(QStringLiteral("huge.png"), pngClaiming(50000, 50000));
        TestTheme elsewhere;
        const QString chosen = elsewhere.addPicture(QStringLiteral("small.png"), QSize(40, 30));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("huge.png")));

        ui.platform.openAnswers.enqueue(chosen);
        ui.platform.questionAnswers.enqueue(QStringLiteral("Don't Resize"));
        ui.clickToolbar(QStringLiteral("Replace"));

        QCOMPARE(ui.platform.questions.size(), 1);
        QVERIFY(ui.platform.questions.first().explanation.startsWith(
            QStringLiteral("Image being replaced = 50000 x 50000.")));
        QCOMPARE(fileContents(huge), fileContents(chosen));
    }

    void failedWrite_leavesTheThemeAsItWas_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addRow("copy") << "Don't Resize";
        QTest::addRow("resize") << "Resize";
    }
    void failedWrite_leavesTheThemeAsItWas()
    {
        QFETCH(QString, answer);
        TestTheme theme;
        theme.addPicture(QStringLiteral("images/logo.png"), QSize(200, 100));
        TestTheme elsewhere;
        const QString chosen = elsewhere.addPicture(QStringLiteral("big.png"), QSize(640, 480));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.expand(ui.row(QStringLiteral("images")));
        ui.select(ui.row(QStringLiteral("logo.png")));
        const auto before = snapshot(theme.path());
        ui.platform.openAnswers.enqueue(chosen);
        ui.platform.questionAnswers.enqueue(answer);
        {
            // No file may grow past a few bytes: the new picture cannot be written.
            DiskFullAfter limit(64);
            QVERIFY(limit.isActive());
            ui.clickToolbar(QStringLiteral("Replace"));
        }
        QCOMPARE(snapshot(theme.path()), before);
        QCOMPARE(ui.platform.messages.size(), 1);
        QVERIFY2(ui.platform.messages.first().startsWith(
                     QStringLiteral("\u201Clogo.png\u201D could not be replaced: ")),
                 qPrintable(ui.platform.messages.first()));
    }

    void wholeAndCutPictures_areToldApart_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("whole");
        const QSize size(64, 48);
        const QByteArray jpeg = detailedPicture("jpeg", size);
        // An Exif segment holding a thumbnail, whose end marker is not the picture's.
        const QByteArray thumbnail("Exif\0\0\xff\xd8\xff\xd9", 10);
        const QByteArray withThumbnail = QByteArray(jpeg).insert(
            2, QByteArray("\xff\xe1\0", 3) + char(2 + thumbnail.size()) + thumbnail);
        const QByteArray gif = detailedPicture("gif", size);
        const QByteArray bmp = detailedPicture("bmp", size);
        QTest::addRow("JPEG") << QByteArray("jpeg") << jpeg << true;
        QTest::addRow("JPEG, progressive")
            << QByteArray("jpeg") << detailedPicture("jpeg", size, true) << true;
        QTest::addRow("JPEG, bytes after its end") << QByteArray("jpeg") << jpeg + "more" << true;
        QTest::addRow("JPEG, with a thumbnail") << QByteArray("jpeg") << withThumbnail << true;
        QTest::addRow("JPEG, last byte missing") << QByteArray("jpeg") << jpeg.chopped(1) << false;
        QTest::addRow("JPEG with a thumbnail, cut")
            << QByteArray("jpeg") << withThumbnail.left(withThumbnail.size() * 2 / 3) << false;
        QTest::addRow("GIF") << QByteArray("gif") << gif << true;
        QTest::addRow("GIF, last byte missing") << QByteArray("gif") << gif.chopped(1) << false;
        QTest::addRow("BMP") << QByteArray("bmp") << bmp << true;
        QTest::addRow("BMP, last byte missing") << QByteArray("bmp") << bmp.chopped(1) << false;
    }
    void wholeAndCutPictures_areToldApart()
    {
        QFETCH(QByteArray, format);
        QFETCH(QByteArray, bytes);
        QBuffer file(&bytes);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTEST(PictureCompleteness::isWhole(file, format), "whole");
    }

    void damagedReplacement_changesNothingAndSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("answer"); // to the size dialog; empty when none is shown
        QTest::addRow("PNG, same size") << QByteArray("png") << QSize(200, 100) << QString();
        QTest::addRow("PNG, Don't Resize")
            << QByteArray("png") << QSize(320, 240) << QStringLiteral("Don't Resize");
        QTest::addRow("PNG, Resize")
            << QByteArray("png") << QSize(320, 240) << QStringLiteral("Resize");
        QTest::addRow("JPEG, same size") << QByteArray("jpeg") << QSize(200, 100) << QString();
        QTest::addRow("JPEG, Resize")
            << QByteArray("jpeg") << QSize(320, 240) << QStringLiteral("Resize");
        QTest::addRow("GIF, same size") << QByteArray("gif") << QSize(200, 100) << QString();
        QTest::addRow("BMP, same size") << QByteArray("bmp") << QSize(200, 100) << QString();
    }
    void damagedReplacement_changesNothingAndSaysWhy()
    {
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        QFETCH(QString, answer);
        TestTheme theme;
        theme.addPicture(QStringLiteral("images/logo.png"), QSize(200, 100));
        TestTheme elsewhere;
        // Cut short: its header is whole, its picture is not.
        const QByteArray whole = detailedPicture(format, size);
        const QString name = QStringLiteral("new.") + QString::fromLatin1(format);
        const QString chosen = elsewhere.addFile(name, whole.left(whole.size() * 2 / 3));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.expand(ui.row(QStringLiteral("images")));
        ui.select(ui.row(QStringLiteral("logo.png")));
        const auto before = snapshot(theme.path());

        ui.platform.openAnswers.enqueue(chosen);
        if (!answer.isEmpty())
            ui.platform.questionAnswers.enqueue(answer);
        ui.clickToolbar(QStringLiteral("Replace"));

        QCOMPARE(ui.platform.questions.size(), answer.isEmpty() ? 0 : 1);
        QCOMPARE(snapshot(theme.path()), before);
        QCOMPARE(ui.platform.messages,
                 QStringList{QStringLiteral("\u201C%1\u201D cannot be used: its picture data is "
                                            "damaged or incomplete.")
                                 .arg(name)});
    }

    void replacementTooLargeToDecode_isRefusedForAResize()
    {
        TestTheme theme;
        theme.addPicture(QStringLiteral("images/logo.png"), QSize(200, 100));
        TestTheme elsewhere;
        const QString chosen =
            elsewhere.addFile(QStringLiteral("vast.png"), pngClaiming(40000, 40000));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.expand(ui.row(QStringLiteral("images")));
        ui.select(ui.row(QStringLiteral("logo.png")));
        const auto before = snapshot(theme.path());

        ui.platform.openAnswers.enqueue(chosen);
        ui.platform.questionAnswers.enqueue(QStringLiteral("Resize"));
        ui.clickToolbar(QStringLiteral("Replace"));

        QCOMPARE(snapshot(theme.path()), before);
        QCOMPARE(ui.platform.messages,
                 QStringList{QStringLiteral(
                     "\u201Cvast.png\u201D cannot be used: it is too large to be resized.")});
    }

    void largeReplacement_runsAwayFromTheWindow_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("cancelled");
        QTest::addRow("Resize") << QStringLiteral("Resize") << false;
        QTest::addRow("Don't Resize") << QStringLiteral("Don't Resize") << false;
        QTest::addRow("Resize, cancelled") << QStringLiteral("Resize") << true;
        QTest::addRow("Don't Resize, cancelled") << QStringLiteral("Don't Resize") << true;
    }
    void largeReplacement_runsAwayFromTheWindow()
    {
        QFETCH(QString, answer);
        QFETCH(bool, cancelled);
        TestTheme theme;
        const QString logo = theme.addPicture(QStringLiteral("images/logo.png"), QSize(200, 100));
        TestTheme elsewhere;
        // Large enough to take a clear while to decode, whatever the answer.
        const QString chosen = elsewhere.addFile(QStringLiteral("large.png"), blackPng(4000, 4000));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.expand(ui.row(QStringLiteral("images")));
        ui.select(ui.row(QStringLiteral("logo.png")));
        const auto before = snapshot(theme.path());
        ui.platform.openAnswers.enqueue(chosen);
        ui.platform.questionAnswers.enqueue(answer);
        ui.platform.jobCancelAnswers.enqueue(cancelled);

        // The window's event loop beats every 10 ms unless something holds it up.
        QElapsedTimer clock;
        qint64 lastBeat = 0;
        qint64 longestPause = 0;
        const auto beat = [&] {
            const qint64 now = clock.elapsed();
            longestPause = std::max(longestPause, now - lastBeat);
            lastBeat = now;
        };
        QTimer heartbeat;
        heartbeat.setInterval(10);
        connect(&heartbeat, &QTimer::timeout, this, beat);
        clock.start();
        heartbeat.start();
        ui.clickToolbar(QStringLiteral("Replace"));
        beat();
        heartbeat.stop();

        QVERIFY2(longestPause < 200,
                 qPrintable(QStringLiteral("The window paused for %1 ms.").arg(longestPause)));
        QCOMPARE(ui.platform.jobRequests.size(), 1);
        QVERIFY(ui.platform.messages.isEmpty());
        if (cancelled) {
            QCOMPARE(snapshot(theme.path()), before);
            return;
        }
        QVERIFY(QFileInfo::exists(theme.pathOf(QStringLiteral("images/logo_original.png"))));
        if (answer == QLatin1String("Resize"))
            QCOMPARE(storedSize(logo), QSize(200, 100));
        else
            QCOMPARE(fileContents(logo), fileContents(chosen));
    }

    void readOnlyFolder_leavesTheThemeAsItWas()
    {
        // A folder other accounts can reach, read-only for the unprivileged child.
        TestTheme theme(UnprivilegedChild::sharedTemporaryFolder());
        const QString logo = theme.addPicture(QStringLiteral("logo.png"), QSize(20, 10));
        const QString chosen =
            theme.addPicture(QStringLiteral("other/new.png"), QSize(20, 10), "BMP");
        QVERIFY(QFile::setPermissions(theme.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                        QFile::ReadGroup | QFile::ExeGroup |
                                                        QFile::ReadOther | QFile::ExeOther));
        auto restore = qScopeGuard([&] {
            QFile::setPermissions(theme.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        const auto before = snapshot(theme.path());

        const std::optional<QByteArray> replaced =
            UnprivilegedChild::run(UnprivilegedChild::sharedTemporaryFolder(), [&] {
                const auto outcome = PictureReplacement::replaceWithCopy(logo, chosen);
                return outcome.replaced ? QByteArray("replaced") : outcome.error.toUtf8();
            });
        if (!replaced)
            QSKIP("No unprivileged child could be started here.");
        QVERIFY(*replaced != "replaced");
        QVERIFY(!replaced->isEmpty());
        QCOMPARE(snapshot(theme.path()), before);
    }

    void drop_ofOnePictureFile_replacesTheSelectedPicture()
    {
        TestTheme theme;
        const QString logo = theme.addPicture(QStringLiteral("logo.png"), QSize(64, 32));
        TestTheme elsewhere;
        const QString chosen =
            elsewhere.addPicture(QStringLiteral("logo.jpg"), QSize(64, 32), "JPEG");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("logo.png")));

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(chosen)});
        sendDrop(ui.preview(), &data);

        QTRY_COMPARE(fileContents(logo), fileContents(chosen));
        QVERIFY(ui.platform.openRequests.isEmpty());
        QVERIFY(QFileInfo::exists(theme.pathOf(QStringLiteral("logo_original.png"))));
        QVERIFY(QFileInfo::exists(chosen));
    }

    void drop_ofAnythingButOnePicture_changesNothing_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addRow("no file") << "text";
        QTest::addRow("several files") << "two pictures";
        QTest::addRow("not a picture") << "style sheet";
        QTest::addRow("named as a picture") << "text named .png";
        QTest::addRow("web address") << "http";
    }
    void drop_ofAnythingButOnePicture_changesNothing()
    {
        QFETCH(QString, content);
        TestTheme theme;
        theme.addPicture(QStringLiteral("logo.png"), QSize(64, 32));
        TestTheme elsewhere;
        const QString one = elsewhere.addPicture(QStringLiteral("one.png"), QSize(64, 32));
        const QString two = elsewhere.addPicture(QStringLiteral("two.png"), QSize(64, 32));
        const QString css = elsewhere.addFile(QStringLiteral("style.css"), "body {}");
        const QString fake = elsewhere.addFile(QStringLiteral("fake.png"), "not a picture");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("logo.png")));
        const auto before = snapshot(theme.path());

        QMimeData data;
        if (content == QLatin1String("text"))
            data.setText(one);
        else if (content == QLatin1String("two pictures"))
            data.setUrls({QUrl::fromLocalFile(one), QUrl::fromLocalFile(two)});
        else if (content == QLatin1String("style sheet"))
            data.setUrls({QUrl::fromLocalFile(css)});
        else if (content == QLatin1String("text named .png"))
            data.setUrls({QUrl::fromLocalFile(fake)});
        else
            data.setUrls({QUrl(QStringLiteral("http://example.org/one.png"))});
        sendDrop(ui.preview(), &data);
        QCoreApplication::processEvents();

        QCOMPARE(snapshot(theme.path()), before);
        QVERIFY(ui.platform.messages.isEmpty());
        QVERIFY(ui.platform.questions.isEmpty());
    }

    void pendingTextEdits_areSavedFirst()
    {
        TestTheme theme;
        const QString css = theme.addFile(QStringLiteral("style.css"), "body {}\n");
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("style.css")));
        CodeArea* area = ui.textArea();
        area->setFocus();
        area->SendScintilla(CodeArea::SCI_DOCUMENTEND);
        QTest::keyClicks(area, QStringLiteral("p {}"));
        QVERIFY(ui.window->textEdited());

        ui.command<ReplaceCommand>().replaceImage();

        QCOMPARE(fileContents(css), QByteArray("body {}\np {}"));
    }

    void noRowSelected_beepsAndSaysSo_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::addRow("toolbar") << false;
        QTest::addRow("drop") << true;
    }
    void noRowSelected_beepsAndSaysSo()
    {
        QFETCH(bool, dropped);
        TestTheme theme;
        theme.addPicture(QStringLiteral("logo.png"), QSize(64, 32));
        TestTheme elsewhere;
        const QString chosen = elsewhere.addPicture(QStringLiteral("new.png"), QSize(64, 32));
        MainWindowFixture ui;
        ui.openTheme(theme.path());
        ui.select(ui.row(QStringLiteral("logo.png")));
        ui.select(nullptr);
        const auto before = snapshot(theme.path());

        if (dropped) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(chosen)});
            sendDrop(ui.preview(), &data);
        } else {
            // The toolbar item is off without a selection; the command itself still answers.
            ui.platform.openAnswers.enqueue(chosen);
            ui.command<ReplaceCommand>().replaceImage();
        }

        QTRY_COMPARE(ui.platform.messages, QStringList{kSelectFirst});
        QCOMPARE(ui.platform.beeps, 1);
        QVERIFY(ui.platform.openRequests.isEmpty());
        QCOMPARE(snapshot(theme.path()), before);
    }
};

QTEST_MAIN(TestReplacePicture)
#include "tst_replacePicture.moc"
