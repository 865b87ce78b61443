#pragma once

#include <QObject>
#include <QPointer>

#include "browser/Window1.h"

class MenuBar1;
class prefsWindow;
class aboutWindow;

// The application object: runs start-up in its fixed order, owns the commands that belong to
// the application rather than to a window, and saves the preferences when the run ends.
class App : public QObject
{
    Q_OBJECT
public:
    App();
    ~App() override;

    // The application's open event: Applications folder, preferences, editors, main window.
    void Event_Open();
    // The application's close event: writes the preferences file.
    void Event_Close();
    // From now on SIGTERM, SIGINT and SIGHUP end the run as Quit does, once the work under way
    // has stopped and removed what it made.
    void endOnTerminationSignals();

    Window1* mainWindow() const { return m_window; }
    MenuBar1* menuBar() const { return m_menuBar; }
    // The open about box; null when none is open.
    aboutWindow* aboutBox() const;

private:
    void showPreferences();
    void showUsersGuide();
    void showAbout();
    void endRun();

    MenuBar1* m_menuBar = nullptr; // owned by the main window once it opens
    QPointer<Window1> m_window;
    QPointer<prefsWindow> m_prefsWindow;
    QPointer<aboutWindow> m_aboutWindow;
};
