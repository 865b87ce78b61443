#include "RenameCommand.h"

#include "CommandHost.h"
#include "Dialogs.h"
#include "GuardedRename.h"
#include "ItemNames.h"
#include "ItemPath.h"
#include "PathMentionUpdate.h"
#include "ReferenceUpdate.h"
#include "RenameSheet.h"
#include "SystemReason.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QWidget>

#include <cerrno>
#include <cstring>

RenameCommand::RenameCommand(CommandHost& host, Dialogs& dialogs, const VersionedSave& saves,
                             QWidget* window)
    : QObject(window), m_host(host), m_dialogs(dialogs), m_saves(saves), m_window(window)
{
}

void RenameCommand::renameSelected()
{
    if (!m_host.hasSelection())
        return;
    m_item = m_host.selectedPath();
    if (!ItemPath::isOnDisk(m_item))
        return;
    if (m_sheet) {
        m_sheet->raise();
        m_sheet->activateWindow();
        return;
    }
    // The file is renamed as the user sees it: edits not yet saved are saved first.
    if (!m_host.commitTextFile())
        return;
    m_sheet = new RenameSheet(m_host.selectedName(), m_window);
    connect(m_sheet, &RenameSheet::renameRequested, this, [this](const QString& typed) {
        if (renameSelectedTo(typed) && m_sheet)
            m_sheet->accept();
    });
    // Counted in the theme as it is now: other programs may have written to it.
    if (const ReferenceIndex* index = m_host.freshReferenceIndex()) {
        const QDir theme(index->themeFolder());
        const auto referrers = ReferenceUpdate::referrersOf(*index, m_item);
        if (const int references = referrers.referenceCount(); references > 0)
            m_sheet->offerReferenceUpdate(references, int(referrers.inside.size()));
        // The files that write the item's path are offered one by one; what they contain does
        // not depend on the new name, so the item's own name stands in for it here.
        QList<RenameSheet::PathFile> pathFiles;
        QSet<QString> writingPath;
        const PathMentionUpdate mentions =
            PathMentionUpdate::plan(*index, m_item, QFileInfo(m_item).fileName());
        for (const PathMentionUpdate::File& file : mentions.files()) {
            pathFiles.append(
                {file.path, theme.relativeFilePath(file.path), file.count, file.tickedByDefault()});
            writingPath.insert(file.path);
        }
        QStringList namedIn;
        for (const ReferenceIndex::Use& namer : index->namersOf(m_item)) {
            if (!writingPath.contains(namer.holder))
                namedIn.append(theme.relativeFilePath(namer.holder));
        }
        m_sheet->noteNamedElsewhere(namedIn);
        m_sheet->offerPathUpdate(pathFiles);
    }
    m_sheet->open();
}

bool RenameCommand::renameSelectedTo(const QString& typed)
{
    QWidget* asker = m_sheet ? static_cast<QWidget*>(m_sheet) : m_window;
    if (const QString refused = ItemNames::refusal(typed); !refused.isEmpty()) {
        m_dialogs.showMessage(asker, refused);
        return false;
    }
    const QFileInfo item(m_item);
    const QString folder = item.absolutePath();
    // The item itself counts: the same name, or one differing only in case, is refused too.
    if (ItemNames::isTaken(folder, typed)) {
        m_dialogs.showMessage(
            asker, QStringLiteral("A file with that name already exists in that location."));
        return false;
    }
    if (!m_host.commitTextFile())
        return false;
    const QString renamed = QDir(folder).filePath(typed);
    // What the referring files become is read before the rename, from the theme as it is now,
    // while their references still lead to the item. Without an offer to update, the plan
    // still names the files outside the theme that the rename leaves behind.
    const bool updating = m_sheet && m_sheet->updatesReferences();
    const bool declined = m_sheet && m_sheet->updateReferencesBox && !updating;
    const QStringList pathFiles = m_sheet ? m_sheet->tickedPathFiles() : QStringList();
    ReferenceUpdate update;
    PathMentionUpdate pathUpdate;
    if (!declined || !pathFiles.isEmpty()) {
        if (const ReferenceIndex* index = m_host.freshReferenceIndex()) {
            if (!declined)
                update = ReferenceUpdate::plan(*index, m_item, typed);
            if (!pathFiles.isEmpty())
                pathUpdate = PathMentionUpdate::plan(*index, m_item, typed);
        }
    }
    // Never over an item that appeared under the name since the check.
    if (!renameWithoutReplacing(m_item, renamed)) {
        m_dialogs.showMessage(asker, QStringLiteral("\u201C%1\u201D could not be renamed to "
                                                    "\u201C%2\u201D: %3")
                                         .arg(item.fileName(), typed, systemReason(errno)));
        return false;
    }
    m_host.textFileRenamed(m_item, renamed);
    m_item = renamed;
    QStringList told;
    if (const QStringList failed = updating ? update.apply(renamed, m_saves) : QStringList();
        !failed.isEmpty()) {
        told.append(QStringLiteral("The references in these files could not be updated:\n") +
                    failed.join(QLatin1Char('\n')));
    }
    if (const QStringList failed = pathUpdate.apply(renamed, pathFiles, m_saves);
        !failed.isEmpty()) {
        told.append(QStringLiteral("The paths in these files could not be updated:\n") +
                    failed.join(QLatin1Char('\n')));
    }
    if (!update.outsideFiles().isEmpty()) {
        told.append(QStringLiteral("These files refer to \u201C%1\u201D but are outside the "
                                   "theme and were left as they are:\n%2")
                        .arg(item.fileName(), update.outsideFiles().join(QLatin1Char('\n'))));
    }
    if (!told.isEmpty())
        m_dialogs.showMessage(m_window, told.join(QStringLiteral("\n\n")));
    m_host.themeChanged();
    m_host.selectedRenamed(typed, renamed);
    return true;
}
