#include "EditorDiscovery.h"

#include "DesktopApplications.h"
#include "Dialogs.h"
#include "ItemPath.h"
#include "ProgramGlobals.h"
#include "prefsDictionary.h"

#include <QFileInfo>

const std::array<EditorSetting, 6>& editorSettings()
{
    using namespace ProgramGlobals;
    static const std::array<EditorSetting, 6> settings{{
        {&Preferences::gDefaultImageAppPath, &gImageEditor,
         QStringLiteral("Image Editor not found."), QStringLiteral("image/png"),
         QStringLiteral("Preview was not found in the Applications folder.")},
        {&Preferences::gTextEditorPath, &gTextEditor,
         QStringLiteral("Default Text Editor not found."), QStringLiteral("text/plain"),
         QStringLiteral("TextEdit was not found in the Applications folder.")},
        {&Preferences::gCssEditorPath,
         &gCssEditor,
         QStringLiteral("CSS Editor not found."),
         {},
         {}},
        {&Preferences::gPlistEditorPath,
         &gPlistEditor,
         QStringLiteral("PLIST Editor not found."),
         {},
         {}},
        {&Preferences::gHtmlEditorPath,
         &gHtmlEditor,
         QStringLiteral("HTML Editor not found."),
         {},
         {}},
        {&Preferences::gJavaEditorPath,
         &gJavaEditor,
         QStringLiteral("JAVA Editor not found."),
         {},
         {}},
    }};
    return settings;
}

void ProgramGlobals::getApps()
{
    // Each message is dismissed before the next editor is looked for.
    const auto tell = [](const QString& text) { Dialogs::instance().showMessage(nullptr, text); };
    for (const EditorSetting& setting : editorSettings()) {
        const QString chosen = prefsDictionary::prefsDict.*setting.key;
        QString& global = *setting.global;
        global.clear();
        if (!chosen.isEmpty()) {
            // A text that names no item leaves the editor unset, and there is nothing to tell.
            if (!ItemPath::canBuild(chosen))
                continue;
            global = chosen;
            if (!QFileInfo::exists(chosen))
                tell(setting.notFoundMessage);
        } else if (!setting.fallbackType.isEmpty()) {
            // The system's default is looked for afresh at every start and never stored.
            global = DesktopApplications::defaultFor(setting.fallbackType);
            if (global.isEmpty() || !QFileInfo::exists(global))
                tell(setting.fallbackMissingMessage);
        }
    }
}
