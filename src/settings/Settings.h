#pragma once

#include "PreferencesCodec.h"
#include "WindowFrames.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The editor applications in force this run (desktop entries or executables), empty when none.
// Start-up finds them from the preferences and the system's defaults; they are never stored.
struct EditorPaths {
    QString image;
    QString text;
    QString css;
    QString plist;
    QString html;
    QString java;

    bool operator==(const EditorPaths&) const = default;
};

// Everything the program keeps between runs or the windows of one run share.
struct SettingsValues {
    Preferences preferences;
    // The frames recorded during this run, in the order the windows were first recorded.
    QList<WindowFrame> windowFrames;
    EditorPaths editors;
    // The folder the application choosers open in.
    QString applicationsFolder;
};

// The settings of one run: the preferences, loaded at start-up and written back when the run
// ends; the window frames, written whenever a remembered window closes; and the editors in
// force. The files live in one configuration folder.
class Settings
{
public:
    // Keeps its files in the folder; by default the user's configuration folder.
    explicit Settings(const QString& folder = standardFolder());

    // The user's configuration folder.
    static QString standardFolder();
    // Every setting before a file or the user says otherwise.
    static const SettingsValues& defaults();

    // "Vellumary Preferences" in the configuration folder.
    QString preferencesFilePath() const;
    // "Vellumary_WindowData" in the configuration folder.
    QString windowDataFilePath() const;

    // Loads the preferences file; a missing or unreadable file gives the defaults, and so does
    // a path that is no regular file (a named pipe would block the read for good).
    void loadPreferences();
    // Writes the preferences file, replacing it in one step; when the new content cannot be
    // written whole, the old file stays as it was. What loadPreferences could not read (no
    // regular file, unreadable) is never replaced. A damaged file is first copied beside
    // itself ("Vellumary Preferences.damaged"), and stays as it is while that copy cannot be
    // made.
    void savePreferences();
    Preferences& preferences() { return m_values.preferences; }
    const Preferences& preferences() const { return m_values.preferences; }

    // The frame recorded this run under the title; none when the window was not recorded.
    std::optional<WindowFrame> windowFrame(const QString& title) const;
    // Replaces the record of the frame's title, or adds it after the others.
    void recordWindowFrame(const WindowFrame& frame);
    // Writes every record to the window data file, replacing its content; when the new content
    // cannot be written whole, the old file stays as it was.
    void saveWindowFrames() const;

    // The theme folders opened last, most recent first.
    const QStringList& recentThemes() const { return m_values.preferences.recentThemes; }
    // Puts the folder first among the recent themes and writes the preferences at once, so
    // that a run that ends abruptly still remembers it.
    void noteThemeOpened(const QString& folder);
    void clearRecentThemes();

    EditorPaths& editors() { return m_values.editors; }
    const EditorPaths& editors() const { return m_values.editors; }

    const QString& applicationsFolder() const { return m_values.applicationsFolder; }

private:
    // What loadPreferences found, and so how the file may be written.
    enum class FoundFile {
        Replaceable, // whole, or missing
        Damaged,     // replaced only once m_damagedBytes are copied beside it
        LeftAlone,   // no regular file, or not read: never written
    };

    QString m_folder;
    SettingsValues m_values;
    FoundFile m_foundFile = FoundFile::Replaceable;
    QByteArray m_damagedBytes;
};
