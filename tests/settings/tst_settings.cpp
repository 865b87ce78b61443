#include "PreferencesCodec.h"
#include "Settings.h"
#include "WindowFrames.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(Preferences)

char* toString(const Preferences& preferences)
{
    QStringList fields{preferences.gPreviewLocation,
                       preferences.gDefaultImageAppPath,
                       preferences.gTextEditorPath,
                       preferences.gCssEditorPath,
                       preferences.gPlistEditorPath,
                       preferences.gHtmlEditorPath,
                       preferences.gJavaEditorPath,
                       QString::number(preferences.allowEdit),
                       QString::number(preferences.checkForNewVersions)};
    fields.append(QLatin1Char('[') + preferences.recentThemes.join(QLatin1Char(',')) +
                  QLatin1Char(']'));
    fields.append(QString::number(preferences.previewLoadsOtherHosts));
    return QTest::toString(fields.join(QLatin1Char('|')));
}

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

QString damagedCopyPath(const Settings& settings)
{
    return settings.preferencesFilePath() + QStringLiteral(".damaged");
}

// Every setting away from its default, with the ten recent themes and the page preview's
// setting after them.
Preferences fullPreferences()
{
    Preferences preferences = Settings::defaults().preferences;
    preferences.gPreviewLocation = QStringLiteral("/usr/share/applications/gimp.desktop");
    preferences.gDefaultImageAppPath = preferences.gPreviewLocation;
    preferences.gTextEditorPath = QStringLiteral("/usr/bin/gedit");
    preferences.gCssEditorPath = QStringLiteral("/opt/Édition/css.desktop");
    preferences.gPlistEditorPath = QStringLiteral("/usr/bin/plist");
    preferences.gHtmlEditorPath = QStringLiteral("/usr/bin/html");
    preferences.gJavaEditorPath = QStringLiteral("/usr/bin/kate");
    preferences.allowEdit = false;
    preferences.checkForNewVersions = false;
    for (int i = 0; i < kRecentThemes; ++i)
        preferences.recentThemes.append(QStringLiteral("/thèmes/t%1").arg(i));
    preferences.previewLoadsOtherHosts = true;
    return preferences;
}

// Where each entry of a written file lies, worked out from the file's form.
struct Layout {
    QList<qsizetype> pathEnds; // the seven paths
    qsizetype flags = 0;       // allowEdit, then checkForNewVersions
    qsizetype recentCount = 0; // after the marker
    QList<qsizetype> recentStarts;
    QList<qsizetype> recentEnds;
    qsizetype otherHosts = 0; // the marker
};

Layout layoutOf(const Preferences& p)
{
    Layout layout;
    qsizetype at = 0;
    for (const QString& path :
         {p.gPreviewLocation, p.gDefaultImageAppPath, p.gTextEditorPath, p.gCssEditorPath,
          p.gPlistEditorPath, p.gHtmlEditorPath, p.gJavaEditorPath}) {
        at += 1 + path.toUtf8().size();
        layout.pathEnds.append(at);
    }
    layout.flags = at;
    layout.recentCount = at + 3;
    at += 4;
    for (const QString& folder : p.recentThemes) {
        layout.recentStarts.append(at);
        at += 2 + folder.toUtf8().size();
        layout.recentEnds.append(at);
    }
    layout.otherHosts = at;
    return layout;
}

QByteArray changed(QByteArray bytes, qsizetype at, char value)
{
    bytes[at] = value;
    return bytes;
}

// Runs `work` in a child process and tells whether it came back, with exit status 0, before an
// alarm ended it: a read that blocks for ever must fail the test, not hang it.
bool returnsInChild(const std::function<bool()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

mode_t typeOf(const QString& path)
{
    struct stat status {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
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
        // The themes read whole before the damage are kept.
        QTest::addRow("length past the end")
            << flags + QByteArray("R\2\0\2/a\0\x09/bc", 12) << QStringList{"/a"};
        QTest::addRow("count past the end")
            << flags + QByteArray("R\3\0\2/a", 6) << QStringList{"/a"};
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

    void preferencesThatAreNoRegularFile_giveDefaultsAndAreNeverReplaced_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::addRow("named pipe") << false;
        QTest::addRow("link to a named pipe") << true;
    }

    void preferencesThatAreNoRegularFile_giveDefaultsAndAreNeverReplaced()
    {
        QFETCH(bool, throughLink);
        Settings settings(m_folder->path());
        const QString pipe = throughLink ? m_folder->filePath(QStringLiteral("pipe"))
                                         : settings.preferencesFilePath();
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        if (throughLink)
            QVERIFY(QFile::link(pipe, settings.preferencesFilePath()));
        const QStringList before =
            QDir(m_folder->path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);

        // With no writer at the pipe's other end, opening it as a file would wait for good.
        QVERIFY(returnsInChild([&] {
            settings.loadPreferences();
            const bool defaults = settings.preferences() == Settings::defaults().preferences;
            settings.preferences().gTextEditorPath = QStringLiteral("/usr/bin/gedit");
            settings.noteThemeOpened(QStringLiteral("/themes/blue"));
            return defaults;
        }));
        QCOMPARE(typeOf(settings.preferencesFilePath()), throughLink ? S_IFLNK : S_IFIFO);
        QCOMPARE(typeOf(pipe), S_IFIFO);
        QCOMPARE(
            QDir(m_folder->path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            before);
    }

    // A regular file that was not read, and a link to nothing, hold what the program cannot
    // keep a copy of: they stay as they are.
    void preferencesThatWereNotRead_areNeverReplaced_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("throughLink");
        const QByteArray whole = encodePreferences(fullPreferences());
        QTest::addRow("link to nothing") << QByteArray() << true;
        QTest::addRow("longer than any preferences file")
            << whole + QByteArray(64 * 1024, 'x') << false;
    }

    void preferencesThatWereNotRead_areNeverReplaced()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, throughLink);
        Settings settings(m_folder->path());
        const QString target = m_folder->filePath(QStringLiteral("elsewhere"));
        if (throughLink)
            QVERIFY(QFile::link(target, settings.preferencesFilePath()));
        else
            writeFile(settings.preferencesFilePath(), bytes);

        settings.loadPreferences();
        QCOMPARE(settings.preferences(), Settings::defaults().preferences);
        settings.noteThemeOpened(QStringLiteral("/themes/blue"));
        settings.savePreferences();
        QCOMPARE(typeOf(settings.preferencesFilePath()), throughLink ? S_IFLNK : S_IFREG);
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!QFileInfo::exists(damagedCopyPath(settings)));
        if (!throughLink)
            QCOMPARE(readFile(settings.preferencesFilePath()), bytes);
    }

    void damagedFile_keepsWhatWasReadWholeAndACopy_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Preferences>("expected");
        QTest::addColumn<bool>("damaged");
        const Preferences full = fullPreferences();
        const QByteArray bytes = encodePreferences(full);
        const Layout at = layoutOf(full);
        const Preferences defaults = Settings::defaults().preferences;
        const auto with = [](Preferences preferences,
                             const std::function<void(Preferences&)>& change) {
            change(preferences);
            return preferences;
        };
        const auto recentTaken = [&](qsizetype count, bool otherHosts) {
            return with(full, [&](Preferences& p) {
                p.recentThemes = p.recentThemes.first(count);
                p.previewLoadsOtherHosts = otherHosts;
            });
        };
        const auto headerTaken = [&](int paths) {
            Preferences p = defaults;
            QString Preferences::*fields[] = {
                &Preferences::gPreviewLocation, &Preferences::gDefaultImageAppPath,
                &Preferences::gTextEditorPath,  &Preferences::gCssEditorPath,
                &Preferences::gPlistEditorPath, &Preferences::gHtmlEditorPath,
                &Preferences::gJavaEditorPath};
            for (int i = 0; i < paths; ++i)
                p.*fields[i] = full.*fields[i];
            return p;
        };

        QTest::addRow("whole") << bytes << full << false;
        QTest::addRow("empty") << QByteArray() << defaults << false;
        // What earlier versions wrote.
        QTest::addRow("ends after allowEdit")
            << bytes.left(at.flags + 1)
            << with(headerTaken(7), [](Preferences& p) { p.allowEdit = false; }) << false;
        QTest::addRow("ends after the version check's flag")
            << bytes.left(at.flags + 2) << recentTaken(0, false) << false;
        QTest::addRow("ends after the recent themes")
            << bytes.left(at.otherHosts) << recentTaken(10, false) << false;

        // One byte changed in each section, or the file cut.
        QTest::addRow("a path not UTF-8")
            << changed(bytes, at.pathEnds[2] + 2, '\xff')
            << with(full, [](Preferences& p) { p.gCssEditorPath.clear(); }) << true;
        QTest::addRow("last path's length past the end")
            << changed(bytes, at.pathEnds[5], '\xff') << headerTaken(6) << true;
        QTest::addRow("cut inside a path")
            << bytes.left(at.pathEnds[3] + 4) << headerTaken(4) << true;
        QTest::addRow("allowEdit neither 0 nor 1")
            << changed(bytes, at.flags, 'A')
            << with(full, [](Preferences& p) { p.allowEdit = true; }) << true;
        QTest::addRow("version check's flag neither 0 nor 1")
            << changed(bytes, at.flags + 1, '\x02')
            << with(full, [](Preferences& p) { p.checkForNewVersions = true; }) << true;
        QTest::addRow("recent themes' marker")
            << changed(bytes, at.recentCount - 1, 'r') << recentTaken(0, false) << true;
        QTest::addRow("cut after the marker")
            << bytes.left(at.recentCount) << recentTaken(0, false) << true;
        QTest::addRow("count raised")
            << changed(bytes, at.recentCount, '\x0b') << recentTaken(10, false) << true;
        QTest::addRow("count lowered")
            << changed(bytes, at.recentCount, '\x04') << recentTaken(4, false) << true;
        QTest::addRow("sixth theme's length past the end")
            << changed(bytes, at.recentStarts[5], '\x7f') << recentTaken(5, false) << true;
        QTest::addRow("fourth theme not UTF-8")
            << changed(bytes, at.recentStarts[3] + 3, '\xc3')
            << with(full, [](Preferences& p) { p.recentThemes.removeAt(3); }) << true;
        QTest::addRow("cut inside the last theme")
            << bytes.left(at.recentEnds[9] - 1) << recentTaken(9, false) << true;
        QTest::addRow("page preview's marker")
            << changed(bytes, at.otherHosts, 'h') << recentTaken(10, false) << true;
        QTest::addRow("page preview's setting cut")
            << bytes.left(bytes.size() - 1) << recentTaken(10, false) << true;
        QTest::addRow("bytes after the last section") << bytes + "xyz" << full << true;

        // A count above ten, all themes whole: the list is read to its end, so the next
        // section is found where it is.
        QByteArray twelve = bytes.left(at.recentCount) + '\x0c';
        for (int i = 0; i < 12; ++i) {
            const QByteArray folder = QStringLiteral("/thèmes/t%1").arg(i).toUtf8();
            twelve += char(folder.size() >> 8);
            twelve += char(folder.size() & 0xff);
            twelve += folder;
        }
        QTest::addRow("count above ten") << twelve + "H\1" << full << true;
    }

    void damagedFile_keepsWhatWasReadWholeAndACopy()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Preferences, expected);
        QFETCH(bool, damaged);
        Settings settings(m_folder->path());
        writeFile(settings.preferencesFilePath(), bytes);
        settings.loadPreferences();
        QCOMPARE(settings.preferences(), expected);

        settings.savePreferences();
        QCOMPARE(readFile(settings.preferencesFilePath()), encodePreferences(expected));
        QCOMPARE(QFileInfo::exists(damagedCopyPath(settings)), damaged);
        if (damaged)
            QCOMPARE(readFile(damagedCopyPath(settings)), bytes);
    }

    void damagedFile_isReplacedOnlyOnceItsCopyIsKept()
    {
        const QByteArray damaged = encodePreferences(fullPreferences()).chopped(1);
        Settings settings(m_folder->path());
        writeFile(settings.preferencesFilePath(), damaged);
        // A folder where the copy goes: the copy cannot be written.
        QVERIFY(QDir().mkdir(damagedCopyPath(settings)));
        settings.loadPreferences();
        settings.noteThemeOpened(QStringLiteral("/themes/new"));
        QCOMPARE(readFile(settings.preferencesFilePath()), damaged);

        QVERIFY(QDir().rmdir(damagedCopyPath(settings)));
        settings.noteThemeOpened(QStringLiteral("/themes/newer"));
        QCOMPARE(readFile(damagedCopyPath(settings)), damaged);
        Settings reader(m_folder->path());
        reader.loadPreferences();
        QCOMPARE(reader.preferences(), settings.preferences());
        QCOMPARE(reader.recentThemes().mid(0, 2), (QStringList{"/themes/newer", "/themes/new"}));

        // The file written is whole, so later saves keep no copy: one the user removed stays
        // removed.
        QVERIFY(QFile::remove(damagedCopyPath(settings)));
        settings.noteThemeOpened(QStringLiteral("/themes/newest"));
        reader.loadPreferences();
        QCOMPARE(reader.recentThemes().first(), QStringLiteral("/themes/newest"));
        QVERIFY(!QFileInfo::exists(damagedCopyPath(settings)));
    }

    // A few hundred files with one to four bytes changed at random (the same each run): what
    // lies wholly before the first change is read as it was written, and what is read is
    // written back so that it reads the same.
    void randomDamage_neverLosesWhatLiesBeforeIt()
    {
        const Preferences full = fullPreferences();
        const QByteArray bytes = encodePreferences(full);
        const Layout at = layoutOf(full);
        const QString Preferences::*fields[] = {
            &Preferences::gPreviewLocation, &Preferences::gDefaultImageAppPath,
            &Preferences::gTextEditorPath,  &Preferences::gCssEditorPath,
            &Preferences::gPlistEditorPath, &Preferences::gHtmlEditorPath,
            &Preferences::gJavaEditorPath};
        QRandomGenerator random(28);
        for (int run = 0; run < 400; ++run) {
            QByteArray damaged = bytes;
            qsizetype first = bytes.size();
            for (int n = 0, changes = random.bounded(1, 5); n < changes; ++n) {
                const qsizetype position = random.bounded(bytes.size());
                damaged[position] = char(damaged[position] ^ random.bounded(1, 256));
                first = std::min(first, position);
            }
            const Preferences read = decodePreferences(damaged, Settings::defaults().preferences);
            const QByteArray context = "run " + QByteArray::number(run) + ": " + damaged.toHex();
            for (int i = 0; i < 7; ++i) {
                if (at.pathEnds[i] <= first)
                    QVERIFY2(read.*fields[i] == full.*fields[i], context);
            }
            if (at.flags < first)
                QVERIFY2(read.allowEdit == full.allowEdit, context);
            if (at.flags + 1 < first)
                QVERIFY2(read.checkForNewVersions == full.checkForNewVersions, context);
            for (int i = 0; i < kRecentThemes; ++i) {
                if (at.recentEnds[i] <= first)
                    QVERIFY2(read.recentThemes.value(i) == full.recentThemes[i], context);
            }
            QVERIFY2(read.recentThemes.size() <= kRecentThemes, context);
            QVERIFY2(decodePreferences(encodePreferences(read), Settings::defaults().preferences) ==
                         read,
                     context);
        }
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
