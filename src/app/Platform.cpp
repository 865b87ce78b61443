/*
 * Holds one Platform for the whole process, made as a DesktopPlatform on first use unless install
 * has put another in place.
 */
#include "app/Platform.h"

#include "app/DesktopPlatform.h"

namespace
{
std::unique_ptr<Platform>& current()
{
    static std::unique_ptr<Platform> platform;
    return platform;
}
} // namespace

Platform& Platform::instance()
{
    if (!current())
        current() = std::make_unique<DesktopPlatform>();
    return *current();
}

void Platform::install(std::unique_ptr<Platform> platform)
{
    current() = std::move(platform);
}
