#include "WebPageEngine.h"

#include "ThemeScheme.h"
#include "WebPageView.h"

#include <unistd.h>

PageView* WebPageEngine::makeView(QWidget* parent)
{
    ThemeScheme::registerScheme();
    // The engine's sandbox refuses to start for the superuser; a session run as root (a
    // container, a build machine) gets the preview without it rather than none.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return new WebPageView(parent);
}
