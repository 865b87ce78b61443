/*
 * Replaces the selected picture file with another one, picked in a file dialog or dropped on the
 * preview. Both entry points first call pictureToReplace, which needs a selection, saves pending
 * text edits and accepts only an existing absolute file; then replaceImageWith does the work. It
 * measures both pictures and asks whether to resize when their sizes differ, naming the theme
 * files that use the picture. It then runs a PictureReplacementJob while the window follows its
 * progress, and reports an unusable replacement or a failed replacement. Afterwards it lists the
 * folder again or reloads the preview.
 */
#include "ReplaceCommand.h"

#include "CommandHost.h"
#include "Dialogs.h"
#include "FileTypes.h"
#include "PictureReplacementJob.h"
#include "ReferenceIndex.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace
{
// The values follow the order of the buttons handed to the dialog, so the index the dialog returns
// converts straight into this enum.
enum class SizeAnswer { Cancel, DontResize, Resize };

SizeAnswer askAboutSize(Dialogs& dialogs, QWidget* parent, QSize picture, QSize replacement,
                        const QStringList& users)
{
    const QString message = QStringLiteral(
        "The dimensions of the image you have selected do not match those of the image you are "
        "replacing.  Do you wish to resize the replacement image to match the dimensions of "
        "image it is replacing?");
    const QString explanation =
        QStringLiteral("Image being replaced = %1 x %2.\n"
                       "Selected replacement image = %3 x %4.")
            .arg(picture.width())
            .arg(picture.height())
            .arg(replacement.width())
            .arg(replacement.height()) +
        (users.isEmpty() ? QString()
                         : QStringLiteral("\nUsed by %1.").arg(users.join(QStringLiteral(", "))));
    // In the order of SizeAnswer. The cancel key keeps the picture as it comes: Don't Resize.
    const QStringList buttons{QStringLiteral("Cancel"), QStringLiteral("Don't Resize"),
                              QStringLiteral("Resize")};
    // Resize is the default button and Don't Resize is the cancel-key answer, so only the Cancel
    // button itself stops the replace.
    const int answer = dialogs.ask(parent, {message, explanation, buttons, int(SizeAnswer::Resize),
                                            int(SizeAnswer::DontResize)});
    // The answer is the index of the pressed button: Don't Resize gives 1, which is
    // SizeAnswer::DontResize.
    return SizeAnswer(answer);
}

// Only files are replaced; a folder or a vanished item is left alone without a word.
bool isReplaceable(const QString& path)
{
    const QFileInfo item(path);
    // A relative path is refused as well.
    return item.isAbsolute() && item.exists() && !item.isDir();
}

bool isSameFile(const QString& one, const QString& other)
{
    // Canonical paths resolve symlinks and ".." segments, so two spellings of one file compare
    // equal. A missing file has an empty canonical path, so two missing files never count as the
    // same.
    const QString canonical = QFileInfo(one).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(other).canonicalFilePath();
}
} // namespace

// The command becomes a child of the window and is deleted with it; host and dialogs are held by
// reference and must outlive it.
ReplaceCommand::ReplaceCommand(CommandHost& host, Dialogs& dialogs, QWidget* window)
    : QObject(window), m_host(host), m_dialogs(dialogs), m_window(window)
{
}

QString ReplaceCommand::pictureToReplace()
{
    // With no selection the user hears a beep and gets a message, and nothingSelected is emitted
    // so the preview is painted afresh.
    if (!m_host.hasSelection()) {
        m_dialogs.beep();
        m_dialogs.showMessage(m_window, QStringLiteral("Please select an image to replace."));
        Q_EMIT nothingSelected();
        return {};
    }
    // When saving pending text edits fails, the replace stops with no message from here.
    if (!m_host.commitTextFile())
        return {};
    const QString picturePath = m_host.selectedPath();
    return isReplaceable(picturePath) ? picturePath : QString();
}

void ReplaceCommand::replaceImage()
{
    const QString picturePath = pictureToReplace();
    if (picturePath.isEmpty())
        return;
    // An empty result means the user dismissed the file dialog.
    const QString chosen = m_dialogs.chooseOpenFile(
        m_window, {QStringLiteral("Select a replacement image"), FileTypes::pImage().filter()});
    if (!chosen.isEmpty())
        replaceImageWith(picturePath, chosen);
}

// A dropped file skips the file dialog but goes through the same selection checks as Replace.
void ReplaceCommand::pictureDropped(const QString& path)
{
    const QString picturePath = pictureToReplace();
    if (!picturePath.isEmpty())
        replaceImageWith(picturePath, path);
}

void ReplaceCommand::replaceImageWith(const QString& picturePath, const QString& replacementPath)
{
    // An invalid size means the file could not be measured as a picture; the replace stops without
    // a message.
    const QSize pictureSize = PictureReplacement::pictureSize(picturePath);
    if (!pictureSize.isValid())
        return;
    const QSize replacementSize = PictureReplacement::pictureSize(replacementPath);
    // A picture replaced by itself would only lose its name to the backup.
    if (!replacementSize.isValid() || isSameFile(picturePath, replacementPath))
        return;

    bool resize = false;
    // Equal sizes replace without a question and without resizing.
    if (replacementSize != pictureSize) {
        const SizeAnswer answer = askAboutSize(m_dialogs, m_window, pictureSize, replacementSize,
                                               filesUsing(picturePath));
        if (answer == SizeAnswer::Cancel)
            return;
        resize = answer == SizeAnswer::Resize;
    }
    // Decoding and writing a large picture take a while: the window keeps painting meanwhile.
    PictureReplacementJob job(picturePath, replacementPath, resize ? pictureSize : QSize());
    job.start();
    const QString pictureName = QFileInfo(picturePath).fileName();
    m_dialogs.followJob(m_window,
                        {QStringLiteral("Replace Image"),
                         QStringLiteral("Replacing \u201C%1\u201D\u2026").arg(pictureName)},
                        job);
    // The outcome is read only after followJob returns. It is checked in order: a cancelled job
    // ends silently, an unusable replacement names the replacement file, and a failed replacement
    // names the picture.
    const PictureReplacement::Outcome& outcome = job.outcome();
    if (outcome.cancelled)
        return;
    if (outcome.unusable) {
        m_dialogs.showMessage(m_window,
                              QStringLiteral("\u201C%1\u201D cannot be used: %2.")
                                  .arg(QFileInfo(replacementPath).fileName(), outcome.error));
        return;
    }
    if (!outcome.replaced) {
        m_dialogs.showMessage(m_window, QStringLiteral("\u201C%1\u201D could not be replaced: %2.")
                                            .arg(pictureName, outcome.error));
        return;
    }

    // The row keeps its path: the new picture has the old one's name.
    if (resize) {
        const QFileInfo picture(picturePath);
        updateReplacement(picture.path(), picture.fileName());
    } else if (m_host.selectedPath() == picturePath) {
        m_host.reloadSelectedItem();
    }
}

void ReplaceCommand::updateReplacement(const QString& folderPath, const QString& itemName)
{
    // The parts are joined with '/', the separator Qt paths use on every platform.
    const QString itemPath = folderPath + QLatin1Char('/') + itemName;
    // Listed again from disk, so the backup shows beside the new picture. The theme folder
    // itself has no row to list again; the preview still follows.
    if (!m_host.relistFolder(folderPath, itemPath) && m_host.selectedPath() == itemPath)
        m_host.reloadSelectedItem();
}

// Returns an empty list, without waiting, while the reference index is not finished. Each holder
// is made relative to the theme folder: /t/theme/css/a.css becomes css/a.css.
QStringList ReplaceCommand::filesUsing(const QString& path)
{
    QStringList names;
    if (const ReferenceIndex* index = m_host.finishedReferenceIndex()) {
        for (const ReferenceIndex::Use& use : index->usersOf(path))
            names.append(QDir(m_host.themeFolder()).relativeFilePath(use.holder));
    }
    return names;
}
