#include "PreferencesCodec.h"
#include "prefsDictionary.h"

#include <QFile>
#include <QTest>

class TestPreferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstRun_writesNineBytes()
    {
        QFile::remove(prefsDictionary::preferencesFilePath());
        prefsDictionary::getPreferences();
        QCOMPARE(prefsDictionary::prefsDict, Preferences{});
        QVERIFY(prefsDictionary::prefsDict.allowEdit);
        QVERIFY(prefsDictionary::prefsDict.checkForNewVersions);
        prefsDictionary::savePreferences();
        QFile file(prefsDictionary::preferencesFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("\0\0\0\0\0\0\0\1\1", 9));
        QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("Vellumary Preferences"));
    }

    void savedValues_loadBackKeyForKey()
    {
        Preferences saved;
        saved.gPreviewLocation = QStringLiteral("/usr/share/applications/gimp.desktop");
        saved.gDefaultImageAppPath = saved.gPreviewLocation;
        saved.gTextEditorPath = QStringLiteral("/usr/bin/gedit");
        saved.gCssEditorPath = QStringLiteral("/opt/Édition/css.desktop");
        saved.gJavaEditorPath = QStringLiteral("/usr/bin/kate");
        saved.allowEdit = false;
        prefsDictionary::prefsDict = saved;
        prefsDictionary::savePreferences();
        prefsDictionary::prefsDict = Preferences{};
        prefsDictionary::getPreferences();
        QCOMPARE(prefsDictionary::prefsDict, saved);

        const QByteArray bytes = encodePreferences(saved);
        QCOMPARE(bytes.size(), 9 + 2 * saved.gPreviewLocation.toUtf8().size() +
                                   saved.gTextEditorPath.toUtf8().size() +
                                   saved.gCssEditorPath.toUtf8().size() +
                                   saved.gJavaEditorPath.toUtf8().size());
        QCOMPARE(bytes.at(bytes.size() - 2), '\0'); // allowEdit, before the version check's flag
    }

    void damagedFile_givesDefaultsForMissingFields_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("previewLocation");
        QTest::addColumn<QString>("textEditor");
        QTest::addColumn<bool>("allowEdit");
        QTest::addRow("empty") << QByteArray() << QString() << QString() << true;
        QTest::addRow("one field only") << QByteArray("\3abc") << "abc" << QString() << true;
        QTest::addRow("length past the end")
            << QByteArray("\3abc\0\x40xyz", 9) << "abc" << QString() << true;
        QTest::addRow("flag missing")
            << QByteArray("\0\0\2ed\0\0\0\0", 9) << QString() << "ed" << true;
        QTest::addRow("flag zero")
            << QByteArray("\0\0\0\0\0\0\0\0", 8) << QString() << QString() << false;
        QTest::addRow("any non-zero flag")
            << QByteArray("\0\0\0\0\0\0\0\x7f", 8) << QString() << QString() << true;
        QTest::addRow("trailing garbage")
            << QByteArray("\0\0\0\0\0\0\0\0garbage", 15) << QString() << QString() << false;
    }

    void damagedFile_givesDefaultsForMissingFields()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, previewLocation);
        QFETCH(QString, textEditor);
        QFETCH(bool, allowEdit);
        QFile file(prefsDictionary::preferencesFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        prefsDictionary::getPreferences();
        QCOMPARE(prefsDictionary::prefsDict.gPreviewLocation, previewLocation);
        QCOMPARE(prefsDictionary::prefsDict.gTextEditorPath, textEditor);
        QCOMPARE(prefsDictionary::prefsDict.allowEdit, allowEdit);
    }

    void versionCheckSetting_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("checkForNewVersions");
        QTest::addRow("older file, without the setting")
            << QByteArray("\0\0\3/ed\0\0\0\0\0", 11) << true;
        QTest::addRow("on") << QByteArray("\0\0\3/ed\0\0\0\0\0\1", 12) << true;
        QTest::addRow("off") << QByteArray("\0\0\3/ed\0\0\0\0\0\0", 12) << false;
    }

    void versionCheckSetting()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, checkForNewVersions);
        QFile file(prefsDictionary::preferencesFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        prefsDictionary::getPreferences();
        QCOMPARE(prefsDictionary::prefsDict.gTextEditorPath, QStringLiteral("/ed"));
        QCOMPARE(prefsDictionary::prefsDict.allowEdit, false);
        QCOMPARE(prefsDictionary::prefsDict.checkForNewVersions, checkForNewVersions);

        // Saved and loaded again, the setting comes back, after the allowEdit byte.
        prefsDictionary::prefsDict.checkForNewVersions = !checkForNewVersions;
        prefsDictionary::savePreferences();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes.left(11) + (checkForNewVersions ? '\0' : '\1'));
        file.close();
        prefsDictionary::getPreferences();
        QCOMPARE(prefsDictionary::prefsDict.checkForNewVersions, !checkForNewVersions);
    }

    void pathLongerThan255Bytes_isSavedEmptySoTheFileStaysReadable()
    {
        Preferences saved;
        saved.gTextEditorPath = QLatin1Char('/') + QString(300, QLatin1Char('a'));
        saved.gCssEditorPath = QStringLiteral("/usr/bin/css");
        saved.gHtmlEditorPath = QLatin1Char('/') + QString(254, QLatin1Char('h')); // 255 bytes
        saved.allowEdit = false;
        const Preferences loaded = decodePreferences(encodePreferences(saved));
        QCOMPARE(loaded.gTextEditorPath, QString());
        QCOMPARE(loaded.gCssEditorPath, saved.gCssEditorPath);
        QCOMPARE(loaded.gHtmlEditorPath, saved.gHtmlEditorPath);
        QCOMPARE(loaded.allowEdit, false);
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
