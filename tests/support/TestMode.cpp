#include <QCoreApplication>
#include <QStandardPaths>

// Compiled into every test program: a test run on its own, outside run_isolated.sh, still never
// reads or writes the user's own settings, data or Trash (Qt finds the home Trash through the
// standard data folder too).
static void enableTestMode()
{
    QStandardPaths::setTestModeEnabled(true);
}
Q_COREAPP_STARTUP_FUNCTION(enableTestMode)
