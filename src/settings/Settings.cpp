#include "Settings.h"

#include "ItemAccess.h"
#include "TextFileSaver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace
{
// Seven short paths, two flags and ten recent themes take far less; a longer file is not one
// this program wrote.
constexpr qint64 kMaxPreferencesBytes = 64 * 1024;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A write that fails (a full disk) leaves the earlier file as it was.
    return saveFileAtomically(path, bytes);
}

// The copy is the program's own file, so an earlier copy is replaced; but nothing else found
// under its name, which would be the user's, and never through a link.
bool writeDamagedCopy(const QString& path, const QByteArray& bytes)
{
    const QFileInfo found(path);
    if (found.isSymLink() || (found.exists() && !found.isFile()))
        return false;
    return writeFile(path, bytes);
}
} // namespace

Settings::Settings(const QString& folder) : m_folder(folder), m_values(defaults()) {}

QString Settings::standardFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::ConfigLocation);
}

const SettingsValues& Settings::defaults()
{
    // A preferences file that is short or damaged keeps these for the fields it lacks.
    static const SettingsValues values{
        .preferences = {.gPreviewLocation = {},
                        .gDefaultImageAppPath = {},
                        .gTextEditorPath = {},
                        .gCssEditorPath = {},
                        .gPlistEditorPath = {},
                        .gHtmlEditorPath = {},
                        .gJavaEditorPath = {},
                        .allowEdit = true,
                        .checkForNewVersions = true,
                        .recentThemes = {}},
        // A window not yet recorded keeps the frame it was built with.
        .windowFrames = {},
        // None until start-up looks for them.
        .editors = {},
        .applicationsFolder = QStringLiteral("/usr/share/applications"),
    };
    return values;
}

QString Settings::preferencesFilePath() const
{
    return QDir(m_folder).filePath(QStringLiteral("Vellumary Preferences"));
}

QString Settings::windowDataFilePath() const
{
    return QDir(m_folder).filePath(QStringLiteral("Vellumary_WindowData"));
}

void Settings::loadPreferences()
{
    const QString path = preferencesFilePath();
    m_values.preferences = defaults().preferences;
    m_foundFile = FoundFile::Replaceable;
    m_damagedBytes.clear();
    QFile file;
    if (!ItemAccess::openForReading(path, file)) {
        // Only where there is nothing may a file be made. Anything else was not read (a pipe,
        // a link to one or to nothing, a file the user may not read), so writing there could
        // only lose what it holds.
        if (ItemAccess::inspect(path).kind != ItemAccess::Kind::Missing)
            m_foundFile = FoundFile::LeftAlone;
        return;
    }
    // One byte past the limit tells a file too long to be a preferences file from one that
    // ends at it; such a file is not read, so it is not replaced either.
    const QByteArray bytes = file.read(kMaxPreferencesBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxPreferencesBytes) {
        m_foundFile = FoundFile::LeftAlone;
        return;
    }
    bool damaged = false;
    m_values.preferences = decodePreferences(bytes, defaults().preferences, &damaged);
    if (damaged) {
        m_foundFile = FoundFile::Damaged;
        m_damagedBytes = bytes;
    }
}

void Settings::savePreferences()
{
    if (m_foundFile == FoundFile::LeftAlone)
        return;
    // What could not be read of a damaged file is still in the copy.
    if (m_foundFile == FoundFile::Damaged &&
        !writeDamagedCopy(preferencesFilePath() + QStringLiteral(".damaged"), m_damagedBytes))
        return;
    if (writeFile(preferencesFilePath(), encodePreferences(m_values.preferences))) {
        m_foundFile = FoundFile::Replaceable;
        m_damagedBytes.clear();
    }
}

std::optional<WindowFrame> Settings::windowFrame(const QString& title) const
{
    for (const WindowFrame& frame : m_values.windowFrames) {
        if (frame.theName == title)
            return frame;
    }
    return std::nullopt;
}

void Settings::recordWindowFrame(const WindowFrame& frame)
{
    for (WindowFrame& recorded : m_values.windowFrames) {
        if (recorded.theName == frame.theName) {
            recorded = frame;
            return;
        }
    }
    m_values.windowFrames.append(frame);
}

void Settings::saveWindowFrames() const
{
    writeFile(windowDataFilePath(), encodeWindowFrames(m_values.windowFrames));
}

void Settings::noteThemeOpened(const QString& folder)
{
    QStringList& recent = m_values.preferences.recentThemes;
    recent.removeAll(folder);
    recent.prepend(folder);
    while (recent.size() > kRecentThemes)
        recent.removeLast();
    savePreferences();
}

void Settings::clearRecentThemes()
{
    m_values.preferences.recentThemes.clear();
    savePreferences();
}
