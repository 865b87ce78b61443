#include "MainWindow.h"

#include "Dialogs.h"
#include "FileTypes.h"
#include "PictureReplacementJob.h"
#include "PreviewCanvas.h"
#include "ThemeTree.h"

#include <QFileInfo>

// Replacing the selected picture by another picture file, chosen in a dialog or dropped on the
// preview. The old picture stays beside the new one under a backup name.

namespace
{
enum class SizeAnswer { Cancel, DontResize, Resize };

SizeAnswer askAboutSize(QWidget* parent, QSize picture, QSize replacement, const QStringList& users)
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
    const int answer =
        Dialogs::instance().ask(parent, {message, explanation, buttons, int(SizeAnswer::Resize),
                                         int(SizeAnswer::DontResize)});
    return SizeAnswer(answer);
}

// Only files are replaced; a folder or a vanished item is left alone without a word.
bool isReplaceable(const QString& path)
{
    const QFileInfo item(path);
    return item.isAbsolute() && item.exists() && !item.isDir();
}

bool isSameFile(const QString& one, const QString& other)
{
    const QString canonical = QFileInfo(one).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(other).canonicalFilePath();
}
} // namespace

QString MainWindow::pictureToReplace()
{
    if (!themeTree->selectedRow()) {
        Dialogs::instance().beep();
        Dialogs::instance().showMessage(this, QStringLiteral("Please select an image to replace."));
        preview->update();
        return {};
    }
    if (!commitTextFile())
        return {};
    const QString picturePath = themeTree->selectedPath();
    return isReplaceable(picturePath) ? picturePath : QString();
}

void MainWindow::replaceImage()
{
    const QString picturePath = pictureToReplace();
    if (picturePath.isEmpty())
        return;
    const QString chosen = Dialogs::instance().chooseOpenFile(
        this, {QStringLiteral("Select a replacement image"), FileTypes::pImage().filter()});
    if (!chosen.isEmpty())
        replaceImageWith(picturePath, chosen);
}

void MainWindow::pictureDropped(const QString& path)
{
    const QString picturePath = pictureToReplace();
    if (!picturePath.isEmpty())
        replaceImageWith(picturePath, path);
}

void MainWindow::replaceImageWith(const QString& picturePath, const QString& replacementPath)
{
    const QSize pictureSize = PictureReplacement::pictureSize(picturePath);
    if (!pictureSize.isValid())
        return;
    const QSize replacementSize = PictureReplacement::pictureSize(replacementPath);
    // A picture replaced by itself would only lose its name to the backup.
    if (!replacementSize.isValid() || isSameFile(picturePath, replacementPath))
        return;

    bool resize = false;
    if (replacementSize != pictureSize) {
        const SizeAnswer answer =
            askAboutSize(this, pictureSize, replacementSize, filesUsing(picturePath));
        if (answer == SizeAnswer::Cancel)
            return;
        resize = answer == SizeAnswer::Resize;
    }
    // Decoding and writing a large picture take a while: the window keeps painting meanwhile.
    PictureReplacementJob job(picturePath, replacementPath, resize ? pictureSize : QSize());
    job.start();
    const QString pictureName = QFileInfo(picturePath).fileName();
    Dialogs::instance().followJob(
        this,
        {QStringLiteral("Replace Image"),
         QStringLiteral("Replacing \u201C%1\u201D\u2026").arg(pictureName)},
        job);
    const PictureReplacement::Outcome& outcome = job.outcome();
    if (outcome.cancelled)
        return;
    if (outcome.unusable) {
        Dialogs::instance().showMessage(
            this, QStringLiteral("\u201C%1\u201D cannot be used: %2.")
                      .arg(QFileInfo(replacementPath).fileName(), outcome.error));
        return;
    }
    if (!outcome.replaced) {
        Dialogs::instance().showMessage(this,
                                        QStringLiteral("\u201C%1\u201D could not be replaced: %2.")
                                            .arg(pictureName, outcome.error));
        return;
    }

    // The row keeps its path: the new picture has the old one's name.
    if (resize) {
        const QFileInfo picture(picturePath);
        updateReplacement(picture.path(), picture.fileName());
    } else if (themeTree->selectedPath() == picturePath) {
        reloadSelectedItem();
    }
}

void MainWindow::updateReplacement(const QString& folderPath, const QString& itemName)
{
    // Paths are compared exactly: on this file system "Images" and "images" are two folders.
    QTreeWidgetItem* folderRow = nullptr;
    for (QTreeWidgetItem* at = themeTree->topLevelItemCount() ? themeTree->topLevelItem(0)
                                                              : nullptr;
         at && !folderRow; at = themeTree->itemBelow(at)) {
        if (at->text(ThemeTree::PathColumn) == folderPath)
            folderRow = at;
    }
    const QString itemPath = folderPath + QLatin1Char('/') + itemName;
    if (!folderRow) {
        // The theme folder itself has no row to list again; the preview still follows.
        if (themeTree->selectedPath() == itemPath)
            reloadSelectedItem();
        return;
    }
    // Listed again from disk, so the backup shows beside the new picture.
    folderRow->setExpanded(false);
    folderRow->setExpanded(true);
    for (int i = 0; i < folderRow->childCount(); ++i) {
        QTreeWidgetItem* row = folderRow->child(i);
        if (row->text(ThemeTree::PathColumn) == itemPath) {
            themeTree->setCurrentItem(row);
            if (!row->isSelected())
                row->setSelected(true);
            themeTree->scrollToItem(row);
            return;
        }
    }
}
