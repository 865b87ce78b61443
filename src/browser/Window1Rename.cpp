#include "browser/Window1.h"

#include "app/ItemPath.h"
#include "app/Platform.h"
#include "browser/FileLister.h"
#include "browser/GuardedRename.h"
#include "browser/ItemNames.h"
#include "browser/renameWindow.h"
#include "browser/text/FileHistory.h"
#include "browser/text/TextFileTie.h"
#include "references/ReferenceUpdate.h"
#include "references/ThemeReferences.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <cerrno>
#include <cstring>

// Rename: the selected item gets a new name in its own folder, and its row follows.

void Window1::renameSelected()
{
    QTreeWidgetItem* row = ListBox2->selectedRow();
    if (!row)
        return;
    selectedFile = row->text(FileLister::PathColumn);
    if (!ItemPath::isOnDisk(selectedFile))
        return;
    if (m_renameSheet) {
        m_renameSheet->raise();
        m_renameSheet->activateWindow();
        return;
    }
    // The file is renamed as the user sees it: edits not yet saved are saved first.
    if (!m_tie->commit(TextFileTie::Then::StayTied))
        return;
    m_renameSheet = new renameWindow(row->text(FileLister::NameColumn), this);
    connect(m_renameSheet, &renameWindow::renameRequested, this, [this](const QString& typed) {
        if (renameSelectedTo(typed) && m_renameSheet)
            m_renameSheet->accept();
    });
    if (const ReferenceIndex* index = m_references->finishedIndex()) {
        int references = 0;
        const QList<ReferenceIndex::Use> uses = index->usersOf(selectedFile);
        for (const ReferenceIndex::Use& use : uses)
            references += use.count;
        if (references > 0)
            m_renameSheet->offerReferenceUpdate(references, int(uses.size()));
    }
    m_renameSheet->open();
}

bool Window1::renameSelectedTo(const QString& typed)
{
    QWidget* asker = m_renameSheet ? static_cast<QWidget*>(m_renameSheet) : this;
    Platform& platform = Platform::instance();
    if (const QString refused = ItemNames::refusal(typed); !refused.isEmpty()) {
        platform.showMessage(asker, refused);
        return false;
    }
    const QFileInfo item(selectedFile);
    const QString folder = item.absolutePath();
    // The item itself counts: the same name, or one differing only in case, is refused too.
    if (ItemNames::isTaken(folder, typed)) {
        platform.showMessage(
            asker, QStringLiteral("A file with that name already exists in that location."));
        return false;
    }
    if (!m_tie->commit(TextFileTie::Then::StayTied))
        return false;
    const QString renamed = QDir(folder).filePath(typed);
    // What the referring files become is read before the rename, while their references
    // still lead to the item.
    ReferenceUpdate update;
    if (m_renameSheet && m_renameSheet->updatesReferences()) {
        if (const ReferenceIndex* index = m_references->finishedIndex())
            update = ReferenceUpdate::plan(*index, selectedFile, typed);
    }
    // Never over an item that appeared under the name since the check.
    if (!renameWithoutReplacing(selectedFile, renamed)) {
        platform.showMessage(
            asker, QStringLiteral("\u201C%1\u201D could not be renamed to "
                                  "\u201C%2\u201D: %3")
                       .arg(item.fileName(), typed, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    FileHistory().followRename(selectedFile, renamed);
    // The tie held the old name; the refresh below ties the area to the new one.
    if (m_tie->path() == selectedFile)
        m_tie->clear();
    selectedFile = renamed;
    if (const QStringList failed = update.apply(renamed); !failed.isEmpty()) {
        platform.showMessage(this, QStringLiteral("The references in these files could not be "
                                                  "updated:\n%1")
                                       .arg(failed.join(QLatin1Char('\n'))));
    }
    rebuildReferences();
    if (QTreeWidgetItem* row = ListBox2->selectedRow()) {
        row->setText(FileLister::NameColumn, typed);
        row->setText(FileLister::PathColumn, renamed);
    }
    UpdateEdit();
    ListBox2->viewport()->update();
    return true;
}
