#include "MainWindow.h"

#include "Dialogs.h"
#include "GuardedRename.h"
#include "ItemNames.h"
#include "ItemPath.h"
#include "ReferenceUpdate.h"
#include "RenameSheet.h"
#include "TextAreaBinding.h"
#include "ThemeReferences.h"
#include "ThemeTree.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <cerrno>
#include <cstring>

// Rename: the selected item gets a new name in its own folder, and its row follows.

void MainWindow::renameSelected()
{
    QTreeWidgetItem* row = themeTree->selectedRow();
    if (!row)
        return;
    selectedFile = row->text(ThemeTree::PathColumn);
    if (!ItemPath::isOnDisk(selectedFile))
        return;
    if (m_renameSheet) {
        m_renameSheet->raise();
        m_renameSheet->activateWindow();
        return;
    }
    // The file is renamed as the user sees it: edits not yet saved are saved first.
    if (!commitTextFile())
        return;
    m_renameSheet = new RenameSheet(row->text(ThemeTree::NameColumn), this);
    connect(m_renameSheet, &RenameSheet::renameRequested, this, [this](const QString& typed) {
        if (renameSelectedTo(typed) && m_renameSheet)
            m_renameSheet->accept();
    });
    // Counted in the theme as it is now: other programs may have written to it.
    if (const ReferenceIndex* index = m_references->freshIndex(currentSiteFolder)) {
        const auto referrers = ReferenceUpdate::referrersOf(*index, selectedFile);
        if (const int references = referrers.referenceCount(); references > 0)
            m_renameSheet->offerReferenceUpdate(references, int(referrers.inside.size()));
    }
    m_renameSheet->open();
}

bool MainWindow::renameSelectedTo(const QString& typed)
{
    QWidget* asker = m_renameSheet ? static_cast<QWidget*>(m_renameSheet) : this;
    Dialogs& dialogs = Dialogs::instance();
    if (const QString refused = ItemNames::refusal(typed); !refused.isEmpty()) {
        dialogs.showMessage(asker, refused);
        return false;
    }
    const QFileInfo item(selectedFile);
    const QString folder = item.absolutePath();
    // The item itself counts: the same name, or one differing only in case, is refused too.
    if (ItemNames::isTaken(folder, typed)) {
        dialogs.showMessage(
            asker, QStringLiteral("A file with that name already exists in that location."));
        return false;
    }
    if (!commitTextFile())
        return false;
    const QString renamed = QDir(folder).filePath(typed);
    // What the referring files become is read before the rename, from the theme as it is now,
    // while their references still lead to the item. Without an offer to update, the plan
    // still names the files outside the theme that the rename leaves behind.
    const bool updating = m_renameSheet && m_renameSheet->updatesReferences();
    const bool declined = m_renameSheet && m_renameSheet->CheckBox1 && !updating;
    ReferenceUpdate update;
    if (!declined) {
        if (const ReferenceIndex* index = m_references->freshIndex(currentSiteFolder))
            update = ReferenceUpdate::plan(*index, selectedFile, typed);
    }
    // Never over an item that appeared under the name since the check.
    if (!renameWithoutReplacing(selectedFile, renamed)) {
        dialogs.showMessage(
            asker, QStringLiteral("\u201C%1\u201D could not be renamed to "
                                  "\u201C%2\u201D: %3")
                       .arg(item.fileName(), typed, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    m_textBinding->document().followRename(selectedFile, renamed);
    selectedFile = renamed;
    QStringList told;
    if (const QStringList failed = updating ? update.apply(renamed) : QStringList();
        !failed.isEmpty()) {
        told.append(QStringLiteral("The references in these files could not be updated:\n") +
                    failed.join(QLatin1Char('\n')));
    }
    if (!update.outsideFiles().isEmpty()) {
        told.append(QStringLiteral("These files refer to \u201C%1\u201D but are outside the "
                                   "theme and were left as they are:\n%2")
                        .arg(item.fileName(), update.outsideFiles().join(QLatin1Char('\n'))));
    }
    if (!told.isEmpty())
        dialogs.showMessage(this, told.join(QStringLiteral("\n\n")));
    rebuildReferences();
    if (QTreeWidgetItem* row = themeTree->selectedRow()) {
        row->setText(ThemeTree::NameColumn, typed);
        row->setText(ThemeTree::PathColumn, renamed);
    }
    reloadSelectedItem();
    themeTree->viewport()->update();
    return true;
}
