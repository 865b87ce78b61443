/*
 * Resolves the editor applications in force at start-up from a fixed table. Each row pairs a
 * preference member with the EditorPaths member it sets, along with the messages to show.
 * resolveEditors walks the table in order and clears each editor in force before deciding it. A
 * chosen path is kept even when it no longer exists, while an empty choice falls back to the
 * system's default for the row's MIME type when the row names one. Every problem is reported
 * through the Dialogs passed in, one message at a time.
 */
#include "EditorDiscovery.h"

#include "DesktopApplications.h"
#include "Dialogs.h"
#include "ItemPath.h"

#include <QFileInfo>

const std::array<EditorSetting, 6>& editorSettings()
{
    // Only the image and text rows name a fallback type; the other four stay unset when nothing
    // was chosen.
    static const std::array<EditorSetting, 6> settings{{
        {&Preferences::gDefaultImageAppPath, &EditorPaths::image,
         QStringLiteral("Image Editor not found."), QStringLiteral("image/png"),
         QStringLiteral("Preview was not found in the Applications folder.")},
        {&Preferences::gTextEditorPath, &EditorPaths::text,
         QStringLiteral("Default Text Editor not found."), QStringLiteral("text/plain"),
         QStringLiteral("TextEdit was not found in the Applications folder.")},
        {&Preferences::gCssEditorPath,
         &EditorPaths::css,
         QStringLiteral("CSS Editor not found."),
         {},
         {}},
        {&Preferences::gPlistEditorPath,
         &EditorPaths::plist,
         QStringLiteral("PLIST Editor not found."),
         {},
         {}},
        {&Preferences::gHtmlEditorPath,
         &EditorPaths::html,
         QStringLiteral("HTML Editor not found."),
         {},
         {}},
        {&Preferences::gJavaEditorPath,
         &EditorPaths::java,
         QStringLiteral("JAVA Editor not found."),
         {},
         {}},
    }};
    return settings;
}

void resolveEditors(Settings& settings, Dialogs& dialogs)
{
    // Each message is dismissed before the next editor is looked for.
    const auto tell = [&dialogs](const QString& text) { dialogs.showMessage(nullptr, text); };
    for (const EditorSetting& setting : editorSettings()) {
        const QString chosen = settings.preferences().*setting.key;
        QString& editor = settings.editors().*setting.inForce;
        // Cleared first, so every path that sets nothing leaves the editor empty rather than
        // keeping an earlier value.
        editor.clear();
        if (!chosen.isEmpty()) {
            // A text that names no item leaves the editor unset, and there is nothing to tell.
            if (!ItemPath::canBuild(chosen))
                continue;
            // A chosen path stays in force even when it no longer exists; the user is told, but
            // the choice is not dropped.
            editor = chosen;
            if (!QFileInfo::exists(chosen))
                tell(setting.notFoundMessage);
        } else if (!setting.fallbackType.isEmpty()) {
            // The system's default is looked for afresh at every start and never stored.
            editor = DesktopApplications::defaultFor(setting.fallbackType);
            // For example, with no text editor chosen and no default registered for "text/plain",
            // defaultFor returns empty, the editor stays unset and the text row's missing-default
            // message is shown.
            if (editor.isEmpty() || !QFileInfo::exists(editor))
                tell(setting.fallbackMissingMessage);
        }
    }
}
