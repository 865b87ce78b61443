#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

// Compiled into every test program: a test run on its own, outside run_isolated.sh, still never
// reads or writes the user's own settings, data or Trash.
static void enableTestMode()
{
    QStandardPaths::setTestModeEnabled(true);
    // The Trash is found through XDG_DATA_HOME, which test mode does not change.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir().mkpath(data);
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
}
Q_COREAPP_STARTUP_FUNCTION(enableTestMode)
