#include "App.h"
#include "DesktopDialogs.h"
#include "FreedesktopServices.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellumary"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setDesktopFileName(QStringLiteral("vellumary"));
    QApplication::setQuitOnLastWindowClosed(false);

    Dialogs::install(std::make_shared<DesktopDialogs>());
    DesktopServices::install(std::make_shared<FreedesktopServices>());

    App app;
    app.endOnTerminationSignals();
    // The open event is the first event the running loop handles.
    QTimer::singleShot(0, &app, &App::start);
    return QApplication::exec();
}
