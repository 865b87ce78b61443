#include "prefs/EditorDiscovery.h"

#include "app/ProgramGlobals.h"
#include "prefs/prefsDictionary.h"

#include <QFileInfo>

namespace
{
QString existingItem(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path) ? path : QString();
}
} // namespace

void ProgramGlobals::getApps()
{
    const Preferences& p = prefsDictionary::prefsDict;
    gImageEditor = existingItem(p.gDefaultImageAppPath);
    gTextEditor = existingItem(p.gTextEditorPath);
    gCssEditor = existingItem(p.gCssEditorPath);
    gPlistEditor = existingItem(p.gPlistEditorPath);
    gHtmlEditor = existingItem(p.gHtmlEditorPath);
    gJavaEditor = existingItem(p.gJavaEditorPath);
}
