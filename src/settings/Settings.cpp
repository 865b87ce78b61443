#include "Settings.h"

#include "TextFileSaver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace
{
// Only the first bytes of a preferences file are read: seven short paths, two flags and ten
// recent themes.
constexpr qint64 kMaxPreferencesBytes = 64 * 1024;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A write that fails (a full disk) leaves the earlier file as it was.
    saveFileAtomically(path, bytes);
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
    QFile file(preferencesFilePath());
    m_values.preferences =
        file.open(QIODevice::ReadOnly)
            ? decodePreferences(file.read(kMaxPreferencesBytes), defaults().preferences)
            : defaults().preferences;
}

void Settings::savePreferences() const
{
    writeFile(preferencesFilePath(), encodePreferences(m_values.preferences));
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
