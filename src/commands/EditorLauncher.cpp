#include "EditorLauncher.h"

#include "CommandHost.h"
#include "DesktopApplications.h"
#include "DesktopServices.h"
#include "Dialogs.h"
#include "ItemKind.h"
#include "ItemPath.h"
#include "Settings.h"

#include <QFileInfo>
#include <QWidget>

namespace
{

// The editor of a text kind; null for kinds that have none.
const QString* editorOfKind(const EditorPaths& editors, const QString& kind)
{
    if (kind == QLatin1String("css"))
        return &editors.css;
    if (kind == QLatin1String("html"))
        return &editors.html;
    if (kind == QLatin1String("plist"))
        return &editors.plist;
    if (kind == QLatin1String("java"))
        return &editors.java;
    return nullptr;
}

bool exists(const QString& path)
{
    return ItemPath::canBuild(path) && QFileInfo::exists(path);
}

} // namespace

EditorLauncher::EditorLauncher(CommandHost& host, Dialogs& dialogs, DesktopServices& desktop,
                               const Settings& settings, QWidget* window)
    : QObject(window), m_host(host), m_dialogs(dialogs), m_desktop(desktop), m_settings(settings),
      m_window(window)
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
    const EditorPaths& editors = m_settings.editors();
    if (kind == QLatin1String("image")) {
        if (!editors.image.isEmpty())
            openInEditor(path, editors.image);
        return;
    }
    const QString* own = editorOfKind(editors, kind);
    if (!own)
        return;
    const QString& editor = own->isEmpty() ? editors.text : *own;
    if (!editor.isEmpty())
        openInEditor(path, editor);
}

void EditorLauncher::editSelectedImage()
{
    const QString path = m_host.selectedPath();
    if (!exists(path))
        return;
    if (exists(m_settings.editors().image))
        openInEditor(path, m_settings.editors().image);
}

void EditorLauncher::editSelectedText()
{
    const QString path = m_host.selectedPath();
    if (!exists(path))
        return;
    // The name's ending decides; the default text editor serves only a kind whose own editor
    // is unset, not one whose editor has gone.
    const QString* own = editorOfKind(m_settings.editors(), kindOfName(QFileInfo(path).fileName()));
    QString editor = own ? *own : QString();
    if (editor.isEmpty())
        editor = m_settings.editors().text;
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
