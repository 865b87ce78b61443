/*
 * Reads the command line before any application object exists, then prints and exits for help,
 * version or a mistake. Otherwise it sets up the application, installs the dialog and desktop
 * services, and starts App from inside the event loop.
 */
#include "App.h"
#include "CommandLine.h"
#include "DesktopDialogs.h"
#include "FreedesktopServices.h"
#include "VersionCheck.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Read before the application object exists: --help and --version need no display.
    QStringList arguments;
    // argv[0] is included, since readCommandLine expects the program's name first.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLineRequest request = readCommandLine(arguments);
    if (request.exits) {
        std::fputs(request.output.toLocal8Bit().constData(), stdout);
        std::fputs(request.error.toLocal8Bit().constData(), stderr);
        return request.exitStatus;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellumary"));
    QApplication::setApplicationVersion(VersionCheck::ownVersion);
    QApplication::setDesktopFileName(QStringLiteral("vellumary"));
    // Closing the last window does not end the run; it ends only through QCoreApplication::quit.
    QApplication::setQuitOnLastWindowClosed(false);

    // Installed before App exists, because start asks for Dialogs::instance() and
    // DesktopServices::instance().
    Dialogs::install(std::make_shared<DesktopDialogs>());
    DesktopServices::install(std::make_shared<FreedesktopServices>());

    App app;
    app.endOnTerminationSignals();
    // The open event is the first event the running loop handles.
    QTimer::singleShot(0, &app, [&app, request] { app.start(request.theme, request.selected); });
    return QApplication::exec();
}
