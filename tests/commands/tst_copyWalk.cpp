/*
 * Exercises copying a theme folder in three ways: CopyWalk::copyTree and removeTree called
 * directly, and ThemeCopier, which copies into a target folder and then places the result at
 * finalPath. fill builds a tree that includes a folder without its write bit, so cleaning up a
 * cancelled or unplaced copy must cope with read-only folders. Unlock gives that bit back so the
 * source tree can be deleted. Further cases check that a sparse file keeps both its holes and its
 * bytes, and how ItemNames::freeName numbers a name that is already taken.
 */
#include "CopyWalk.h"
#include "ItemNames.h"
#include "TestTheme.h"
#include "ThemeCopier.h"

#include <QCryptographicHash>
#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The copy walk stops where it is told to, and what a stopped copy made goes again, read-only
// folders included.
class TestCopyWalk : public QObject
{
    Q_OBJECT

    // Opens the read-only folder again when the test ends, so the temporary folder can go.
    struct Unlock {
        QString folder;
        ~Unlock()
        {
            // Gives the owner read, write and search again; without the write bit the folder's
            // file could not be removed.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    };

    static void fill(TestTheme& theme)
    {
        // Twenty files in Styles plus Locked and its one file. With the theme root and the two
        // folders that makes 1 + 2 + 21 = 24 items, the total unplacedCopy expects.
        for (int i = 0; i < 20; ++i)
            theme.addFile(QStringLiteral("Styles/s%1.css").arg(i), "css");
        const QString locked = theme.addFolder(QStringLiteral("Locked"));
        theme.addFile(QStringLiteral("Locked/inside.txt"), "x");
        // Only r-x, set after inside.txt is written, so the folder can still be read and copied
        // but not changed.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    }

private Q_SLOTS:
    // Keeps anything the copier writes to standard locations in the test-only tree.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void cancelledWalk_stopsAtOnce()
    {
        TestTheme theme;
        fill(theme);
        const Unlock unlock{theme.pathOf(QStringLiteral("Locked"))};
        QTemporaryDir elsewhere;
        const QString target = QDir(elsewhere.path()).filePath(QStringLiteral("copy"));
        CopyWalk::Progress progress;
        // itemCopied runs after each item. At the fifth it raises cancelled, and the walk must
        // stop before counting a sixth.
        progress.itemCopied = [&progress] {
            if (progress.itemsDone.load() == 5)
                progress.cancelled.store(true);
        };
        const CopyWalk::Result result = CopyWalk::copyTree(theme.path(), target, progress);
        QCOMPARE(result.status, CopyWalk::Result::Status::Cancelled);
        QCOMPARE(progress.itemsDone.load(), 5);
        // removeTree must clear the partial copy, read-only folders included, leaving elsewhere
        // empty.
        QVERIFY(CopyWalk::removeTree(target));
        QCOMPARE(QDir(elsewhere.path())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    void unplacedCopy_isRemovedWithItsReadOnlyFolders()
    {
        TestTheme theme;
        fill(theme);
        const Unlock unlock{theme.pathOf(QStringLiteral("Locked"))};
        QTemporaryDir elsewhere;
        {
            ThemeCopier copier(theme.path(), elsewhere.path(), QStringLiteral("copy"));
            QCOMPARE(copier.run().status, CopyWalk::Result::Status::Copied);
            QCOMPARE(copier.itemsDone(), copier.itemsTotal());
            QCOMPARE(copier.itemsTotal(), 24); // the theme, 2 folders, 21 files
        }
        QCOMPARE(QDir(elsewhere.path())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    void placedCopy_neverReplacesWhatTookItsName()
    {
        TestTheme theme;
        theme.addFile(QStringLiteral("a.css"), "a");
        QTemporaryDir elsewhere;
        ThemeCopier copier(theme.path(), elsewhere.path(), QStringLiteral("copy"));
        QCOMPARE(copier.run().status, CopyWalk::Result::Status::Copied);
        // A file appears at finalPath after the copy ran. place must refuse rather than overwrite
        // it, say why, and leave that file as it was.
        QVERIFY(QFile(copier.finalPath()).open(QIODevice::WriteOnly)); // appeared meanwhile
        QString error;
        QVERIFY(!copier.place(&error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(copier.finalPath()).isFile());
    }

    void sparseFile_keepsItsHoles_data()
    {
        QTest::addColumn<QList<qint64>>("dataAt"); // where 4 KiB of data lie; holes elsewhere
        constexpr qint64 kMiB = 1 << 20;
        QTest::addRow("holes between and after the data") << QList<qint64>{0, 20 * kMiB};
        // The last block ends exactly at 64 MiB, so the file has no trailing hole.
        QTest::addRow("data at the very end") << QList<qint64>{32 * kMiB, 64 * kMiB - 4096};
        QTest::addRow("nothing but a hole") << QList<qint64>{};
    }

    void sparseFile_keepsItsHoles()
    {
        QFETCH(QList<qint64>, dataAt);
        constexpr qint64 kSize = qint64(64) << 20;
        TestTheme theme;
        const QString sparse = theme.addFile(QStringLiteral("sparse.bin"));
        {
            const int file = ::open(QFile::encodeName(sparse).constData(), O_WRONLY | O_CLOEXEC);
            QVERIFY(file >= 0);
            const QByteArray block(4096, 'd');
            // ftruncate sets the size without writing anything, leaving the whole file a hole
            // until pwrite puts a 4 KiB block at each listed offset.
            bool written = ::ftruncate(file, kSize) == 0;
            for (const qint64 at : dataAt)
                written = written && ::pwrite(file, block.constData(), 4096, at) == 4096;
            QVERIFY(::close(file) == 0 && written);
        }
        struct stat source {
        };
        QVERIFY(::stat(QFile::encodeName(sparse).constData(), &source) == 0);
        // st_blocks counts 512-byte units. If the source already uses half of its 64 MiB, the file
        // system filled in the holes and the test can show nothing.
        if (source.st_blocks * 512 >= kSize / 2)
            QSKIP("the file system here keeps no holes");
        QTemporaryDir elsewhere;
        const QString target = QDir(elsewhere.path()).filePath(QStringLiteral("copy.bin"));

        CopyWalk::Progress progress;
        QCOMPARE(CopyWalk::copyTree(sparse, target, progress).status,
                 CopyWalk::Result::Status::Copied);

        struct stat copied {
        };
        QVERIFY(::stat(QFile::encodeName(target).constData(), &copied) == 0);
        QCOMPARE(qint64(copied.st_size), kSize);
        // The copy may use up to twice the source's blocks plus 16, as slack for allocation. A
        // copy that wrote out the holes would need about 131072 blocks.
        QVERIFY2(copied.st_blocks <= 2 * source.st_blocks + 16,
                 qPrintable(QStringLiteral("%1 blocks for the copy, %2 for the file")
                                .arg(copied.st_blocks)
                                .arg(source.st_blocks)));
        // SHA-256 of the whole contents, so holes, which read as zeros, must match as well as the
        // data.
        const auto digest = [](const QString& path) {
            QFile file(path);
            QCryptographicHash hash(QCryptographicHash::Sha256);
            return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result()
                                                                         : QByteArray();
        };
        QCOMPARE(digest(target), digest(sparse));
    }

    void freeName_numbersAfterTheBase_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("free");
        QTest::addRow("folder") << QStringList{"MyTheme"} << "MyTheme"
                                << "MyTheme 2";
        // The number goes before the first dot after the name's start: a.min.js becomes "a
        // 2.min.js". A name that starts with a dot, like .htaccess, keeps its whole name as the
        // base.
        QTest::addRow("extensions stay last") << QStringList{"a.min.js"} << "a.min.js"
                                              << "a 2.min.js";
        // "LOGO 2.png" takes 2 even though its case differs, so logo.png moves on to 3.
        QTest::addRow("taken numbers, any case")
            << QStringList{"logo.png", "LOGO 2.png"} << "logo.png"
            << "logo 3.png";
        QTest::addRow("hidden name") << QStringList{".htaccess"} << ".htaccess"
                                     << ".htaccess 2";
    }

    void freeName_numbersAfterTheBase()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, name);
        QFETCH(QString, free);
        TestTheme folder;
        for (const QString& entry : existing)
            folder.addFile(entry);
        QCOMPARE(ItemNames::freeName(folder.path(), name), free);
    }
};

QTEST_GUILESS_MAIN(TestCopyWalk)
#include "tst_copyWalk.moc"
