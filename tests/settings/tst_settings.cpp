#include "PreferencesCodec.h"
#include "Settings.h"
#include "WindowFrames.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_folder.emplace();
        QVERIFY(m_folder->isValid());
    }

    void firstRun_writesNineBytes()
    {
        // The configuration folder is made when the first file is written.
        const QString folder = m_folder->filePath(QStringLiteral("config"));
        Settings settings(folder);
        settings.loadPreferences();
        QCOMPARE(settings.preferences(), Settings::defaults().preferences);
        QVERIFY(settings.preferences().allowEdit);
        QVERIFY(settings.preferences().checkForNewVersions);
        settings.savePreferences();
        QCOMPARE(settings.preferencesFilePath(),
                 QDir(folder).filePath(QStringLiteral("Vellumary Preferences")));
        QCOMPARE(readFile(settings.preferencesFilePath()), QByteArray("\0\0\0\0\0\0\0\1\1", 9));
    }

    void savedValues_loadBackKeyForKey()
    {
        Preferences saved = Settings::defaults().preferences;
        saved.gPreviewLocation = QStringLiteral("/usr/share/applications/gimp.desktop");
        saved.gDefaultImageAppPath = saved.gPreviewLocation;
        saved.gTextEditorPath = QStringLiteral("/usr/bin/gedit");
        saved.gCssEditorPath = QStringLiteral("/opt/Édition/css.desktop");
        saved.gJavaEditorPath = QStringLiteral("/usr/bin/kate");
        saved.allowEdit = false;
        Settings writer(m_folder->path());
        writer.preferences() = saved;
        writer.savePreferences();
        Settings reader(m_folder->path());
        reader.loadPreferences();
        QCOMPARE(reader.preferences(), saved);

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
        Settings settings(m_folder->path());
        writeFile(settings.preferencesFilePath(), bytes);
        settings.loadPreferences();
        QCOMPARE(settings.preferences().gPreviewLocation, previewLocation);
        QCOMPARE(settings.preferences().gTextEditorPath, textEditor);
        QCOMPARE(settings.preferences().allowEdit, allowEdit);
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
        Settings settings(m_folder->path());
        writeFile(settings.preferencesFilePath(), bytes);
        settings.loadPreferences();
        QCOMPARE(settings.preferences().gTextEditorPath, QStringLiteral("/ed"));
        QCOMPARE(settings.preferences().allowEdit, false);
        QCOMPARE(settings.preferences().checkForNewVersions, checkForNewVersions);

        // Saved and loaded again, the setting comes back, after the allowEdit byte.
        settings.preferences().checkForNewVersions = !checkForNewVersions;
        settings.savePreferences();
        QCOMPARE(readFile(settings.preferencesFilePath()),
                 bytes.left(11) + (checkForNewVersions ? '\0' : '\1'));
        settings.loadPreferences();
        QCOMPARE(settings.preferences().checkForNewVersions, !checkForNewVersions);
    }

    void recentThemes_keptMostRecentFirstAndAtOnce()
    {
        Settings writer(m_folder->path());
        writer.loadPreferences();
        writer.preferences().allowEdit = false;
        for (int i = 0; i < 12; ++i)
            writer.noteThemeOpened(QStringLiteral("/themes/t%1").arg(i));
        writer.noteThemeOpened(QStringLiteral("/themes/t5")); // opened again: first, once
        writer.noteThemeOpened(QStringLiteral("/thèmes/") + QString(300, QLatin1Char('b')));

        // Written when noted, not only when the run ends.
        Settings reader(m_folder->path());
        reader.loadPreferences();
        QStringList expected{QStringLiteral("/thèmes/") + QString(300, QLatin1Char('b')),
                             QStringLiteral("/themes/t5")};
        for (int i = 11; expected.size() < 10; --i) {
            if (i != 5)
                expected.append(QStringLiteral("/themes/t%1").arg(i));
        }
        QCOMPARE(reader.recentThemes(), expected);
        QCOMPARE(reader.preferences().allowEdit, false);
        QCOMPARE(reader.preferences().checkForNewVersions, true);

        reader.clearRecentThemes();
        QCOMPARE(readFile(reader.preferencesFilePath()), QByteArray("\0\0\0\0\0\0\0\0\1", 9));
        writer.loadPreferences();
        QCOMPARE(writer.recentThemes(), QStringList());
    }

    void recentThemes_damagedOrMissing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("recent");
        const QByteArray flags("\0\0\0\0\0\0\0\0\1", 9);
        QTest::addRow("older file") << flags << QStringList();
        QTest::addRow("two") << flags + QByteArray("R\2\0\2/a\0\3/bc", 12)
                             << QStringList{"/a", "/bc"};
        QTest::addRow("length past the end")
            << flags + QByteArray("R\2\0\2/a\0\x09/bc", 12) << QStringList();
        QTest::addRow("count past the end") << flags + QByteArray("R\3\0\2/a", 6) << QStringList();
        QTest::addRow("no marker") << flags + QByteArray("x\1\0\2/a", 6) << QStringList();
    }

    void recentThemes_damagedOrMissing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, recent);
        Settings settings(m_folder->path());
        writeFile(settings.preferencesFilePath(), bytes);
        settings.loadPreferences();
        QCOMPARE(settings.recentThemes(), recent);
        QCOMPARE(settings.preferences().checkForNewVersions, true);
    }

    // Off unless the file says otherwise; on, it follows the recent themes, which older
    // versions still read.
    void previewOtherHosts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QStringList>("recent");
        const QByteArray flags("\0\0\0\0\0\0\0\0\1", 9);
        QTest::addRow("older file") << flags << false << QStringList();
        QTest::addRow("alone") << flags + QByteArray("H\1", 2) << true << QStringList();
        QTest::addRow("after recent themes")
            << flags + QByteArray("R\1\0\2/aH\1", 8) << true << QStringList{"/a"};
        QTest::addRow("cut short") << flags + QByteArray("H", 1) << false << QStringList();
    }
    void previewOtherHosts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, allowed);
        QFETCH(QStringList, recent);
        Settings settings(m_folder->path());
        writeFile(settings.preferencesFilePath(), bytes);
        settings.loadPreferences();
        QCOMPARE(settings.preferences().previewLoadsOtherHosts, allowed);
        QCOMPARE(settings.recentThemes(), recent);
        // Written back, the file is what it was.
        QCOMPARE(encodePreferences(settings.preferences()), allowed ? bytes : bytes.left(9));
    }

    void pathLongerThan255Bytes_isSavedEmptySoTheFileStaysReadable()
    {
        Preferences saved = Settings::defaults().preferences;
        saved.gTextEditorPath = QLatin1Char('/') + QString(300, QLatin1Char('a'));
        saved.gCssEditorPath = QStringLiteral("/usr/bin/css");
        saved.gHtmlEditorPath = QLatin1Char('/') + QString(254, QLatin1Char('h')); // 255 bytes
        saved.allowEdit = false;
        const Preferences loaded =
            decodePreferences(encodePreferences(saved), Settings::defaults().preferences);
        QCOMPARE(loaded.gTextEditorPath, QString());
        QCOMPARE(loaded.gCssEditorPath, saved.gCssEditorPath);
        QCOMPARE(loaded.gHtmlEditorPath, saved.gHtmlEditorPath);
        QCOMPARE(loaded.allowEdit, false);
    }

    void freshSettings_holdTheDefaults()
    {
        const Settings settings(m_folder->path());
        QCOMPARE(settings.preferences(), Settings::defaults().preferences);
        QCOMPARE(settings.editors(), EditorPaths{});
        QCOMPARE(settings.applicationsFolder(), QStringLiteral("/usr/share/applications"));
        QVERIFY(!settings.windowFrame(QStringLiteral("Vellumary")));
    }

    void windowDataLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("line");
        QTest::addRow("main window") << "Vellumary" << 120 << "Vellumary;120;80;900;529";
        QTest::addRow("negative left") << "Vellumary" << -40 << "Vellumary;-40;80;900;529";
        QTest::addRow("empty title") << "" << 1 << "";
        QTest::addRow("title starting with ;") << ";x" << 1 << "";
    }

    void windowDataLine()
    {
        QFETCH(QString, name);
        QFETCH(int, left);
        QFETCH(QString, line);
        QCOMPARE(::windowDataLine({name, left, 80, 900, 529}), line);
    }

    void windowFrames_keepTheirFirstOrderAndSkipUnwritableTitles()
    {
        Settings settings(m_folder->path());
        settings.recordWindowFrame({QStringLiteral("Vellumary"), 1, 2, 900, 529});
        settings.recordWindowFrame({QStringLiteral(";hidden"), 0, 0, 10, 10});
        settings.recordWindowFrame({QStringLiteral("Search"), 5, 6, 300, 200});
        settings.recordWindowFrame({QStringLiteral("Vellumary"), -40, 30, 1000, 600});
        const std::optional<WindowFrame> frame = settings.windowFrame(QStringLiteral("Vellumary"));
        QVERIFY(frame);
        QCOMPARE(frame->theLeft, -40);
        QCOMPARE(frame->theHeight, 600);

        settings.saveWindowFrames();
        QCOMPARE(settings.windowDataFilePath(),
                 m_folder->filePath(QStringLiteral("Vellumary_WindowData")));
        QCOMPARE(readFile(settings.windowDataFilePath()),
                 QByteArray("Vellumary;-40;30;1000;600\nSearch;5;6;300;200\n"));
    }

private:
    std::optional<QTemporaryDir> m_folder;
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
