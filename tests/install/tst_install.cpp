#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QPluginLoader>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace
{

struct Run {
    int exitCode = -1;
    QString output;
};

Run run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& changes = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DESTDIR"));
    for (const QString& name : changes.keys()) {
        if (changes.value(name).isEmpty())
            environment.remove(name);
        else
            environment.insert(name, changes.value(name));
    }
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, QString::fromLocal8Bit(process.readAll()) + process.errorString()};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

// The value of a key of the [Desktop Entry] group, as written.
QString desktopEntryValue(const QString& file, const QString& key)
{
    QFile entry(file);
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString prefix = key + QLatin1Char('=');
    for (const QString& line : QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

} // namespace

// Installs the build into a temporary prefix, as a user would with cmake --install, and checks
// what the desktop needs of it.
class InstallTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void programIsInstalled();
    void desktopEntryIsValid();
    void desktopEntryStartsTheInstalledProgram();
    void fileManagersOfferItForFolders();
    void installedProgramReadsItsCommandLineWithoutADisplay();
    void iconAtTheUsualSizes_data();
    void iconAtTheUsualSizes();
    void installedProgramFindsItsPictures();

private:
    QString installed(const QString& relative) const
    {
        return m_prefix + QLatin1Char('/') + relative;
    }

    QTemporaryDir m_root;
    QString m_prefix;
};

void InstallTest::initTestCase()
{
    QVERIFY(m_root.isValid());
    // A blank in the prefix, as in many home folders, must survive into the desktop entry.
    m_prefix = m_root.filePath(QStringLiteral("My Apps"));
    const Run install = run(QStringLiteral(VELLUMARY_CMAKE),
                            {QStringLiteral("--install"), QStringLiteral(VELLUMARY_BUILD_DIR),
                             QStringLiteral("--prefix"), m_prefix});
    QVERIFY2(install.exitCode == 0, qPrintable(install.output));
}

void InstallTest::programIsInstalled()
{
    const QFileInfo program(installed(QStringLiteral("bin/vellumary")));
    QVERIFY(program.isFile());
    QVERIFY(program.isExecutable());
    if (!VELLUMARY_PAGE_PREVIEW)
        return;
    // The page engine, where the program looks for it from its own folder; its metadata is read
    // without loading it.
    const QString engine = installed(QStringLiteral("lib/vellumary/vellumary_page_engine.so"));
    QVERIFY(QFileInfo(engine).isFile());
    QCOMPARE(QPluginLoader(engine).metaData().value(QStringLiteral("IID")).toString(),
             QStringLiteral("org.vellumary.PageEngine/1"));
}

void InstallTest::desktopEntryIsValid()
{
    const QString entry = installed(QStringLiteral("share/applications/vellumary.desktop"));
    QVERIFY(QFileInfo(entry).isFile());
    const Run validate = run(QStringLiteral("desktop-file-validate"), {entry});
    QVERIFY2(validate.exitCode == 0, qPrintable(validate.output));
    QVERIFY2(!validate.output.contains(QLatin1String("error")) &&
                 !validate.output.contains(QLatin1String("warning")),
             qPrintable(validate.output));
}

void InstallTest::desktopEntryStartsTheInstalledProgram()
{
    const QString entry = installed(QStringLiteral("share/applications/vellumary.desktop"));
    QCOMPARE(desktopEntryValue(entry, QStringLiteral("Exec")),
             QLatin1Char('"') + installed(QStringLiteral("bin/vellumary")) +
                 QStringLiteral("\" %f"));
    QCOMPARE(desktopEntryValue(entry, QStringLiteral("Icon")), QStringLiteral("vellumary"));
    QCOMPARE(desktopEntryValue(entry, QStringLiteral("Name")), QStringLiteral("Vellumary"));
}

void InstallTest::fileManagersOfferItForFolders()
{
    const QString applications = installed(QStringLiteral("share/applications"));
    QCOMPARE(desktopEntryValue(applications + QStringLiteral("/vellumary.desktop"),
                               QStringLiteral("MimeType")),
             QStringLiteral("inode/directory;"));
    const Run update = run(QStringLiteral("update-desktop-database"), {applications});
    QVERIFY2(update.exitCode == 0, qPrintable(update.output));

    // A desktop with a file manager, which its desktop makes the folders' default, sees the
    // installed prefix and nothing of this machine's.
    QTemporaryDir home;
    const QString system = home.filePath(QStringLiteral("system"));
    QVERIFY(QDir().mkpath(system + QStringLiteral("/applications")));
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("etc"))));
    const auto write = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    QVERIFY(write(system + QStringLiteral("/applications/org.example.Files.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Files\nExec=true %U\n"
                  "MimeType=inode/directory;\n"));
    QVERIFY(write(home.filePath(QStringLiteral("etc/mimeapps.list")),
                  "[Default Applications]\ninode/directory=org.example.Files.desktop\n"));
    QCOMPARE(run(QStringLiteral("update-desktop-database"), {system + "/applications"}).exitCode,
             0);
    QProcessEnvironment desktop;
    desktop.insert(QStringLiteral("XDG_DATA_DIRS"),
                   installed(QStringLiteral("share")) + QLatin1Char(':') + system);
    desktop.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    desktop.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    desktop.insert(QStringLiteral("XDG_CONFIG_DIRS"), home.filePath(QStringLiteral("etc")));
    const Run mime = run(QStringLiteral("gio"),
                         {QStringLiteral("mime"), QStringLiteral("inode/directory")}, desktop);
    QVERIFY2(mime.exitCode == 0, qPrintable(mime.output));
    const QString registered = mime.output.section(QStringLiteral("Registered applications:"), 1);
    QVERIFY2(registered.contains(QLatin1String("vellumary.desktop")), qPrintable(mime.output));
    QVERIFY2(mime.output.section(QLatin1Char('\n'), 0, 0)
                 .contains(QLatin1String("org.example.Files.desktop")),
             qPrintable(mime.output));
    QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("config/mimeapps.list"))));
}

void InstallTest::installedProgramReadsItsCommandLineWithoutADisplay()
{
    QProcessEnvironment noDisplay;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        noDisplay.insert(QString::fromLatin1(name), QString());
    const QString program = installed(QStringLiteral("bin/vellumary"));
    const Run version = run(program, {QStringLiteral("--version")}, noDisplay);
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.output, QStringLiteral("Vellumary 1.0\n"));
    const Run help = run(program, {QStringLiteral("--help")}, noDisplay);
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.output.startsWith(QLatin1String("Usage: vellumary")));
    const Run missing = run(program, {m_root.filePath(QStringLiteral("no such theme"))}, noDisplay);
    QCOMPARE(missing.exitCode, 2);
    QVERIFY(missing.output.contains(QLatin1String("No such file or folder")));
}

void InstallTest::iconAtTheUsualSizes_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

void InstallTest::iconAtTheUsualSizes()
{
    QFETCH(int, size);
    const QImage icon(
        installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/vellumary.png").arg(size)));
    QCOMPARE(icon.size(), QSize(size, size));
}

void InstallTest::installedProgramFindsItsPictures()
{
    // The probe looks the pictures up exactly as the program does, from the program's folder.
    const QString probe = installed(QStringLiteral("bin/vellumary_picture_probe"));
    QVERIFY(QFile::copy(QStringLiteral(VELLUMARY_PICTURE_PROBE), probe));
    const QStringList pictures =
        QDir(QStringLiteral(VELLUMARY_PICTURES_SOURCE)).entryList({QStringLiteral("*.png")});
    QVERIFY(pictures.contains(QStringLiteral("logoPic.png")));
    const Run found = run(probe, pictures);
    QVERIFY2(found.exitCode == 0, qPrintable(found.output));
}

QTEST_GUILESS_MAIN(InstallTest)
#include "tst_install.moc"
