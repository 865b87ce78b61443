/*
 * Keeps a single temporary desktop for every test in a program: XDG folders of its own, GIO
 * default lists, and desktop entries whose launches leave records. The constructor makes the
 * folder tree and points the system and configuration variables at it; enterUserFolders later adds
 * the user data folder. addEntry writes an entry that launches its own recorder script. The script
 * writes its arguments to records/<script name>, and m_recorderOf maps each entry to its recorder,
 * so recordOf and waitForRecord accept either an entry or a recorder. setDefaults rewrites the
 * user's mimeapps.list, and gioGivesDefault polls DesktopApplications::defaultFor until GIO has
 * noticed the change.
 */
#include "DesktopSandbox.h"

#include "DesktopApplications.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace
{
// Creates the parent folders and replaces the file. Any failure to open or to write every byte
// stops the whole test program with qFatal.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("DesktopSandbox: cannot write %s", qPrintable(path));
}
} // namespace

DesktopSandbox::DesktopSandbox()
{
    if (!m_root.isValid())
        qFatal("DesktopSandbox: no temporary folder");
    // Every folder exists before GIO first looks, so that it watches each of them.
    for (const char* folder : {"user-data/applications", "system-data/applications", "config",
                               "system-config", "bin", "records"})
        QDir().mkpath(m_root.filePath(QLatin1String(folder)));
    // The only system data folder is the sandbox's, so the machine's installed applications are
    // never seen.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_root.filePath(QStringLiteral("system-data"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_root.filePath(QStringLiteral("system-config"))));
    // The user's configuration folder, where setDefaults writes mimeapps.list.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("config"))));
    // Desktop-specific default lists would come before the test's own.
    qunsetenv("XDG_CURRENT_DESKTOP");
}

void DesktopSandbox::enterUserFolders()
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("user-data"))));
}

DesktopSandbox& DesktopSandbox::instance()
{
    // Built on the first call, which DESKTOP_SANDBOX_MAIN makes before the application object. It
    // is destroyed at program exit, which removes the temporary folder.
    static DesktopSandbox sandbox;
    return sandbox;
}

QString DesktopSandbox::userApplications() const
{
    return m_root.filePath(QStringLiteral("user-data/applications"));
}

QString DesktopSandbox::systemApplications() const
{
    return m_root.filePath(QStringLiteral("system-data/applications"));
}

QString DesktopSandbox::addRecorder(const QString& name)
{
    const QString path = m_root.filePath(QStringLiteral("bin/") + name);
    // For example, "bin/css-editor.sh" records in "records/css-editor.sh". printf '%s\n' "$@"
    // writes each argument on a line of its own.
    const QByteArray record = QFile::encodeName(recordOf(path));
    // Written whole under another name and then renamed, so a reader never sees half of it.
    writeFile(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + ".part' && mv '" + record +
                        ".part' '" + record + "'\n");
    // Only the owner may read, write and run the script.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QString DesktopSandbox::addEntry(const QString& folder, const QString& fileName,
                                 const QString& name, const QString& mimeTypes, const QString& icon)
{
    const QString path = QDir(folder).filePath(fileName);
    // The recorder is named from the entry's name without its last suffix: "chosen.desktop"
    // becomes "chosen.sh". Entries of the same file name in different folders therefore share one
    // recorder and one record.
    const QString recorder = addRecorder(QFileInfo(fileName).completeBaseName() + ".sh");
    // The recorder path is quoted in Exec, so a path with blanks stays one word, and %f passes a
    // single file.
    QByteArray entry = "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=\"" +
                       QFile::encodeName(recorder) + "\" %f\n";
    if (!mimeTypes.isEmpty())
        entry += "MimeType=" + mimeTypes.toUtf8() + "\n";
    if (!icon.isEmpty())
        entry += "Icon=" + icon.toUtf8() + "\n";
    writeFile(path, entry);
    m_recorderOf.insert(path, recorder);
    return path;
}

QString DesktopSandbox::recordOf(const QString& application) const
{
    // An entry records where its recorder does.
    const QString recorder = m_recorderOf.value(application, application);
    return m_root.filePath(QStringLiteral("records/") + QFileInfo(recorder).fileName());
}

QStringList DesktopSandbox::waitForRecord(const QString& application) const
{
    QFile record(recordOf(application));
    // Waits up to 20 seconds for the record to exist. Because the script renames the file into
    // place, a record that exists is already complete. Gives an empty list when the wait times out
    // or the record cannot be opened.
    if (!QTest::qWaitFor([&] { return record.exists(); }, 20000) ||
        !record.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void DesktopSandbox::clearRecords()
{
    const QDir records(m_root.filePath(QStringLiteral("records")));
    // Only files are removed, so a record left by an earlier test is not mistaken for a new
    // launch.
    for (const QString& record : records.entryList(QDir::Files))
        QFile::remove(records.filePath(record));
}

void DesktopSandbox::setDefaults(const QList<std::pair<QString, QString>>& typeAndEntry)
{
    QByteArray list = "[Default Applications]\n";
    // Only each entry's file name is written, not its path. An empty list writes the header alone.
    for (const auto& [type, entry] : typeAndEntry)
        list += type.toUtf8() + "=" + QFileInfo(entry).fileName().toUtf8() + "\n";
    writeFile(m_root.filePath(QStringLiteral("config/mimeapps.list")), list);
}

bool DesktopSandbox::gioGivesDefault(const QString& mimeType, const QString& expectedEntry) const
{
    // expectedEntry is a full entry path, or empty when no default should exist. The check is
    // repeated for up to 20 seconds.
    return QTest::qWaitFor(
        [&] { return DesktopApplications::defaultFor(mimeType) == expectedEntry; }, 20000);
}
