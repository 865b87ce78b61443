#include "EditorLauncher.h"

#include "CommandHost.h"
#include "DesktopApplications.h"
#include "DesktopServices.h"
#include "Dialogs.h"
#include "ItemKind.h"
#include "ItemPath.h"
#include "ProgramGlobals.h"

#include <QFileInfo>
#include <QWidget>

namespace
{

// The editor of a text kind; null for kinds that have none.
const QString* editorOfKind(const QString& kind)
{
    using namespace ProgramGlobals;
    if (kind == QLatin1String("css"))
        return &gCssEditor;
    if (kind == QLatin1String("html"))
        return &gHtmlEditor;
    if (kind == QLatin1String("plist"))
        return &gPlistEditor;
    if (kind == QLatin1String("java"))
        return &gJavaEditor;
    return nullptr;
}

// The editor chosen for the name's ending, which may be unset.
QString editorOfName(const QString& name)
{
    using namespace ProgramGlobals;
    static const std::pair<const char*, const QString*> endings[] = {{".css", &gCssEditor},
                                                                     {".html", &gHtmlEditor},
                                                                     {".js", &gJavaEditor},
                                                                     {".plist", &gPlistEditor}};
    for (const auto& [ending, editor] : endings) {
        if (name.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return *editor;
    }
    return {};
}

bool exists(const QString& path)
{
    return ItemPath::canBuild(path) && QFileInfo::exists(path);
}

} // namespace

EditorLauncher::EditorLauncher(CommandHost& host, Dialogs& dialogs, DesktopServices& desktop,
                               QWidget* window)
    : QObject(window), m_host(host), m_dialogs(dialogs), m_desktop(desktop), m_window(window)
{
}

void EditorLauncher::openSelectedInEditor()
{
    const QString path = m_host.selectedPath();
    if (!exists(path))
        return;
    const QString kind = itemKind(path);
    if (kind == QLatin1String("folder")) {
        m_desktop.revealInFileManager(path);
        return;
    }
    // Pictures have no fallback: a text editor is never used for them.
    if (kind == QLatin1String("image")) {
        if (!ProgramGlobals::gImageEditor.isEmpty())
            openInEditor(path, ProgramGlobals::gImageEditor);
        return;
    }
    const QString* own = editorOfKind(kind);
    if (!own)
        return;
    const QString& editor = own->isEmpty() ? ProgramGlobals::gTextEditor : *own;
    if (!editor.isEmpty())
        openInEditor(path, editor);
}

void EditorLauncher::editSelectedImage()
{
    const QString path = m_host.selectedPath();
    if (!exists(path))
        return;
    if (exists(ProgramGlobals::gImageEditor))
        openInEditor(path, ProgramGlobals::gImageEditor);
}

void EditorLauncher::editSelectedText()
{
    const QString path = m_host.selectedPath();
    if (!exists(path))
        return;
    // The name's ending decides; the default text editor serves only a kind whose own editor
    // is unset, not one whose editor has gone.
    QString editor = editorOfName(QFileInfo(path).fileName());
    if (editor.isEmpty())
        editor = ProgramGlobals::gTextEditor;
    if (exists(editor))
        openInEditor(path, editor);
}

void EditorLauncher::openInEditor(const QString& path, const QString& editor)
{
    // The editor reads the file from disk, so the edits shown here go there first.
    if (path == m_host.textFile() && !m_host.commitTextFile())
        return;
    if (m_desktop.openFileWith(path, editor))
        return;
    m_dialogs.showMessage(m_window, QStringLiteral("\u201C%1\u201D could not be started.")
                                        .arg(DesktopApplications::displayName(editor)));
}

void EditorLauncher::revealSelected()
{
    const QString path = m_host.selectedPath();
    if (!ItemPath::isOnDisk(path))
        return;
    m_desktop.revealInFileManager(path);
}
