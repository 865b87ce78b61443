/*
 * Holds the process-wide DesktopServices in one function-local static shared pointer; install
 * replaces it, and instance aborts through qFatal while none is installed.
 */
#include "DesktopServices.h"

#include <QtGlobal>

namespace
{
std::shared_ptr<DesktopServices>& installedServices()
{
    static std::shared_ptr<DesktopServices> services;
    return services;
}
} // namespace

DesktopServices& DesktopServices::instance()
{
    if (!installedServices())
        qFatal("No desktop services installed: main() installs the desktop ones, tests their "
               "scripted ones");
    return *installedServices();
}

void DesktopServices::install(std::shared_ptr<DesktopServices> services)
{
    // A later install replaces the earlier services, and installing an empty pointer makes
    // instance() fatal again.
    installedServices() = std::move(services);
}
