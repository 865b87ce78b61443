#pragma once

#include "App.h"
#include "DesktopDialogs.h"
#include "FreedesktopServices.h"
#include "MainWindow.h"
#include "VersionCheck.h"

#include <memory>

// The program started as main() starts it, with the desktop's dialogs and services, for
// benchmarks that measure through its main window. Made once the application object exists.
class RunningProgram
{
public:
    RunningProgram()
    {
        VersionCheck::setMakerSite(QUrl()); // no network traffic beside what is measured
        m_app.start();
    }

    MainWindow& window() const { return *m_app.mainWindow(); }

private:
    // Installed before the application object is made, as main() does.
    static bool installDesktop()
    {
        Dialogs::install(std::make_shared<DesktopDialogs>());
        DesktopServices::install(std::make_shared<FreedesktopServices>());
        return true;
    }

    bool m_desktopInstalled = installDesktop();
    App m_app;
};
