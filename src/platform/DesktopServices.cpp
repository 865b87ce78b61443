#include "DesktopServices.h"

#include <QtGlobal>

namespace
{
std::shared_ptr<DesktopServices>& current()
{
    static std::shared_ptr<DesktopServices> services;
    return services;
}
} // namespace

DesktopServices& DesktopServices::instance()
{
    if (!current())
        qFatal("No desktop services installed: main() installs the desktop ones, tests their "
               "scripted ones");
    return *current();
}

void DesktopServices::install(std::shared_ptr<DesktopServices> services)
{
    current() = std::move(services);
}
