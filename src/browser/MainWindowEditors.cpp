#include "MainWindow.h"

#include "DesktopApplications.h"
#include "DesktopServices.h"
#include "Dialogs.h"
#include "ItemPath.h"
#include "Settings.h"
#include "ThemeTree.h"

#include <QFileInfo>

// Opening the selected item in the editor application chosen for its kind. The editor runs on
// its own; what it changes shows when this window becomes active again.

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

// The editor chosen for the name's ending, which may be unset.
QString editorOfName(const EditorPaths& editors, const QString& name)
{
    static const std::pair<const char*, QString EditorPaths::*> endings[] = {
        {".css", &EditorPaths::css},
        {".html", &EditorPaths::html},
        {".js", &EditorPaths::java},
        {".plist", &EditorPaths::plist}};
    for (const auto& [ending, editor] : endings) {
        if (name.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return editors.*editor;
    }
    return {};
}

bool exists(const QString& path)
{
    return ItemPath::canBuild(path) && QFileInfo::exists(path);
}

} // namespace

void MainWindow::openSelectedInEditor()
{
    const QString path = themeTree->selectedPath();
    if (!exists(path))
        return;
    const QString kind = itemKind(path);
    if (kind == QLatin1String("folder")) {
        DesktopServices::instance().revealInFileManager(path);
        return;
    }
    // Pictures have no fallback: a text editor is never used for them.
    const EditorPaths& editors = settings().editors();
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

void MainWindow::editSelectedImage()
{
    const QString path = themeTree->selectedPath();
    if (!exists(path))
        return;
    if (exists(settings().editors().image))
        openInEditor(path, settings().editors().image);
}

void MainWindow::editSelectedText()
{
    const QString path = themeTree->selectedPath();
    if (!exists(path))
        return;
    // The name's ending decides; the default text editor serves only a kind whose own editor
    // is unset, not one whose editor has gone.
    QString editor = editorOfName(settings().editors(), QFileInfo(path).fileName());
    if (editor.isEmpty())
        editor = settings().editors().text;
    if (exists(editor))
        openInEditor(path, editor);
}

void MainWindow::openInEditor(const QString& path, const QString& editor)
{
    // The editor reads the file from disk, so the edits shown here go there first.
    if (path == currentTextFile() && !commitTextFile())
        return;
    if (DesktopServices::instance().openFileWith(path, editor))
        return;
    Dialogs::instance().showMessage(this, QStringLiteral("\u201C%1\u201D could not be started.")
                                              .arg(DesktopApplications::displayName(editor)));
}
