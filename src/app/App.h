#pragma once

#include <QObject>
#include <QPointer>

#include "FileHistory.h"
#include "HistoryTrouble.h"
#include "MainWindow.h"
#include "Settings.h"
#include "VersionedSave.h"

class MainMenuBar;
class PreferencesWindow;
class AboutBox;

// The application object: runs start-up in its fixed order, owns the commands that belong to
// the application rather than to a window, and saves the preferences when the run ends.
class App : public QObject
{
    Q_OBJECT
public:
    App();
    ~App() override;

    // The application's open event: preferences, editors, main window; then the theme the
    // command line names, if any, with the item to select in it.
    void start(const QString& theme = {}, const QString& selected = {});
    // The application's close event: writes the preferences file.
    void saveSettings();
    // From now on SIGTERM, SIGINT and SIGHUP end the run as Quit does, once the work under way
    // has stopped and removed what it made.
    void endOnTerminationSignals();

    // The one settings object of the run; windows get it when they are made.
    Settings& settings() { return m_settings; }
    MainWindow* mainWindow() const { return m_window; }
    MainMenuBar* menuBar() const { return m_menuBar; }
    // The open about box; null when none is open.
    AboutBox* aboutBox() const;

private:
    void showPreferences();
    void showUsersGuide();
    void showAbout();
    void endRun();

    Settings m_settings;
    // The user's earlier versions, kept by every save of the run.
    FileHistory m_history;
    HistoryTrouble m_historyTrouble;
    VersionedSave m_saves{m_history, m_historyTrouble};
    MainMenuBar* m_menuBar = nullptr; // owned by the main window once it opens
    QPointer<MainWindow> m_window;
    QPointer<PreferencesWindow> m_prefsWindow;
    QPointer<AboutBox> m_aboutWindow;
};
