/*
 * Implements the commands that copy items: saving a copy of the whole theme, saving the selected
 * item elsewhere, and putting the selected picture on the clipboard. Both save commands first
 * commit pending text edits through the host and then go through copyItemInto. That function
 * checks the name, resolves both paths to canonical form, refuses to copy a folder into itself and
 * asks the user about a name clash. It then starts a ThemeCopier, follows it through a dialog and
 * checks its result. Only after that does it move any replaced item to the Trash and put the copy
 * in place.
 */
#include "CopyCommands.h"

#include "CommandHost.h"
#include "CopyWalk.h"
#include "DesktopServices.h"
#include "Dialogs.h"
#include "ItemNames.h"
#include "ItemPath.h"
#include "PictureClipboard.h"
#include "ThemeCopier.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QStandardPaths>
#include <QWidget>

namespace
{
QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString quoted(const QString& text)
{
    // Wraps the text in curly double quotes for the messages shown to the user.
    return QStringLiteral("\u201C%1\u201D").arg(text);
}
} // namespace

// The object is parented to the window, while host, dialogs and desktop are held by reference, so
// they must outlive it.
CopyCommands::CopyCommands(CommandHost& host, Dialogs& dialogs, DesktopServices& desktop,
                           QWidget* window)
    : QObject(window), m_host(host), m_dialogs(dialogs), m_desktop(desktop), m_window(window)
{
}

void CopyCommands::saveThemeCopy()
{
    if (m_host.themeFolder().isEmpty())
        return;
    const QString folder =
        m_dialogs.chooseFolder(m_window, {QStringLiteral("Save Theme As"), QStringLiteral("Select"),
                                          QStringLiteral("Select Location"), documentsFolder()});
    // An empty folder means the user cancelled the dialog.
    if (!folder.isEmpty())
        saveThemeCopyTo(folder);
}

bool CopyCommands::saveThemeCopyTo(const QString& folder)
{
    // The copy holds what the user sees: edits not yet saved are saved first.
    if (m_host.themeFolder().isEmpty() || !m_host.commitTextFile())
        return false;
    // The copy is given the theme folder's own name.
    const QString theme = m_host.themeFolder();
    return copyItemInto(
        theme, folder, QFileInfo(theme).fileName(), QStringLiteral("Save Copy of Theme"),
        QStringLiteral("The theme cannot be copied into its own folder or a folder inside it. "
                       "Please choose a location outside the theme."));
}

void CopyCommands::saveSelectedItemAs()
{
    const QString path = m_host.selectedPath();
    if (!ItemPath::isOnDisk(path))
        return;
    const QString chosen = m_dialogs.chooseSaveFile(
        m_window, {QStringLiteral("Save Item As"),
                   QDir(documentsFolder()).filePath(QStringLiteral("untitled")), false});
    // Edits are committed only after a location is chosen, so cancelling the dialog leaves them
    // unsaved.
    if (chosen.isEmpty() || !m_host.commitTextFile())
        return;
    const QFileInfo item(path);
    const QFileInfo destination(chosen);
    copyItemInto(path, destination.absolutePath(),
                 ItemNames::exportName(destination.fileName(), item.fileName(), item.isDir()),
                 QStringLiteral("Save Item As"),
                 QStringLiteral("A folder cannot be saved into itself or a folder inside it. "
                                "Please choose a location outside the folder."));
}

bool CopyCommands::copyItemInto(const QString& source, const QString& folder, QString name,
                                const QString& title, const QString& insideItself)
{
    // A non-empty refusal text is the reason the name cannot be used; it is shown and nothing is
    // copied.
    if (const QString refused = ItemNames::refusal(name); !refused.isEmpty()) {
        m_dialogs.showMessage(m_window, refused);
        return false;
    }
    // canonicalFilePath gives an empty string for a path that does not exist and resolves links,
    // so the containment test below compares real paths.
    const QString from = QFileInfo(source).canonicalFilePath();
    const QString into = QFileInfo(folder).canonicalFilePath();
    if (from.isEmpty() || into.isEmpty() || !QFileInfo(into).isDir())
        return false; // gone meanwhile: nothing to copy, or nowhere to put it
    // Only a folder can contain the destination; for example, copying a theme folder into a
    // subfolder of itself is refused.
    if (QFileInfo(from).isDir() && CopyWalk::liesWithin(into, from)) {
        m_dialogs.showMessage(m_window, insideItself);
        return false;
    }

    // What already has the name is never merged into or written over: the user decides.
    QString replaced;
    const QString target = QDir(into).filePath(name);
    if (ItemPath::isOnDisk(target)) {
        // The free name is worked out before asking, so the message can show exactly what Keep
        // Both will save as.
        const QString other = ItemNames::freeName(into, name);
        // Trashing a target that contains the source or the theme would remove what is being
        // copied, so Replace is not offered in that case.
        const bool holdsWhatIsCopied = CopyWalk::liesWithin(from, target) ||
                                       CopyWalk::liesWithin(m_host.themeFolder(), target);
        Dialogs::Question question;
        question.message = QStringLiteral("An item named %1 already exists in %2.")
                               .arg(quoted(name), quoted(QFileInfo(into).fileName()));
        const QString keepBoth = QStringLiteral("Keep Both");
        const QString replace = QStringLiteral("Replace");
        if (holdsWhatIsCopied) {
            question.explanation = QStringLiteral("It holds what is being copied, so it cannot "
                                                  "be replaced. Keep Both saves the copy as %1.")
                                       .arg(quoted(other));
            question.buttons = {keepBoth, QStringLiteral("Cancel")};
        } else {
            question.explanation = QStringLiteral("Replace moves the existing item to the Trash. "
                                                  "Keep Both saves the copy as %1.")
                                       .arg(quoted(other));
            question.buttons = {replace, keepBoth, QStringLiteral("Cancel")};
        }
        // Keep Both is the default, and Escape maps to the last button, which is Cancel in both
        // layouts: for {Replace, Keep Both, Cancel} the default is 1 and Escape is 2.
        question.defaultButton = int(question.buttons.indexOf(keepBoth));
        question.escapeButton = int(question.buttons.size()) - 1;
        // value() returns an empty string for an index out of range, which leads to the cancel
        // branch.
        const QString answer = question.buttons.value(m_dialogs.ask(m_window, question));
        if (answer == keepBoth)
            name = other;
        else if (answer == replace)
            replaced = target;
        else
            return false;
    }

    ThemeCopier copier(from, into, name);
    QString error;
    // start can fail before any copying, for example when the copy cannot begin; the user is told
    // why.
    if (!copier.start(&error)) {
        m_dialogs.showMessage(m_window,
                              QStringLiteral("%1 could not be copied to %2: %3")
                                  .arg(quoted(QFileInfo(from).fileName()), quoted(into), error));
        return false;
    }
    m_dialogs.followJob(
        m_window,
        {title, QStringLiteral("Copying %1\u2026").arg(quoted(QFileInfo(from).fileName()))},
        copier);
    if (copier.wasCancelled())
        return false; // the copier removes what it made
    // Any status other than Copied is reported with the path that failed and the reason.
    if (copier.result().status != CopyWalk::Result::Status::Copied) {
        m_dialogs.showMessage(m_window,
                              QStringLiteral("%1 could not be copied. Nothing was saved.\n\n"
                                             "%2: %3")
                                  .arg(quoted(QFileInfo(from).fileName()),
                                       quoted(copier.result().failedPath), copier.result().reason));
        return false;
    }
    // The item being replaced goes only now that its replacement is whole, and to the Trash,
    // from where the user can take it back.
    if (!replaced.isEmpty() && ItemPath::isOnDisk(replaced) && !m_desktop.trashItem(replaced)) {
        m_dialogs.showMessage(m_window,
                              QStringLiteral("%1 could not be moved to the Trash, so it was "
                                             "not replaced. Nothing was saved.")
                                  .arg(quoted(replaced)));
        return false;
    }
    // Placing the copy comes last, once the replaced item has left the name free.
    if (!copier.place(&error)) {
        m_dialogs.showMessage(m_window, QStringLiteral("The copy could not be saved as %1: %2")
                                            .arg(quoted(copier.finalPath()), error));
        return false;
    }
    return true;
}

void CopyCommands::copySelectedPicture()
{
    const QString path = m_host.selectedPath();
    // A path that cannot be built or no longer exists is ignored without any message.
    if (!ItemPath::canBuild(path) || !QFileInfo::exists(path))
        return;
    // The clipboard takes ownership of the data, hence release(); a null result leaves the
    // clipboard as it was.
    if (std::unique_ptr<QMimeData> copied = pictureMimeData(path))
        QGuiApplication::clipboard()->setMimeData(copied.release());
}
