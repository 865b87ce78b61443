#include "Dialogs.h"

#include <QtGlobal>

namespace
{
std::shared_ptr<Dialogs>& current()
{
    static std::shared_ptr<Dialogs> dialogs;
    return dialogs;
}
} // namespace

Dialogs& Dialogs::instance()
{
    if (!current())
        qFatal("No dialogs installed: main() installs the desktop ones, tests their scripted ones");
    return *current();
}

void Dialogs::install(std::shared_ptr<Dialogs> dialogs)
{
    current() = std::move(dialogs);
}
