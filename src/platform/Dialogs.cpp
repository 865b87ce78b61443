/*
 * Keeps the process-wide Dialogs in a function-local static shared pointer; instance aborts
 * through qFatal until install has set one.
 */
#include "Dialogs.h"

#include <QtGlobal>

namespace
{
std::shared_ptr<Dialogs>& installedDialogs()
{
    static std::shared_ptr<Dialogs> dialogs;
    return dialogs;
}
} // namespace

Dialogs& Dialogs::instance()
{
    if (!installedDialogs())
        qFatal("No dialogs installed: main() installs the desktop ones, tests their scripted ones");
    return *installedDialogs();
}

void Dialogs::install(std::shared_ptr<Dialogs> dialogs)
{
    installedDialogs() = std::move(dialogs);
}
