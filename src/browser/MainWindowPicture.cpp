#include "MainWindow.h"

#include "PictureLoader.h"
#include "PreviewCanvas.h"
#include "ThemeTree.h"

#include <QLabel>

namespace
{
QString sizeText(QSize actualSize)
{
    return QStringLiteral("Actual Image Size: %1 x %2")
        .arg(actualSize.width())
        .arg(actualSize.height());
}
} // namespace

bool MainWindow::showPicture(const QString& path)
{
    // The header alone says whether this is a picture and how large it is; the decode runs
    // away from this thread, so a selection returns at once however large the picture.
    const PictureLoader::Header header = PictureLoader::readHeader(path);
    if (!header.isPicture())
        return false;
    sizeLabel->setText(header.actualSize.isValid() ? sizeText(header.actualSize) : QString());
    if (PictureLoader::fitsBudget(header, preview->size() * preview->devicePixelRatioF()))
        preview->loadPicture(path, header.actualSize);
    else
        preview->showNote(tr("This picture is too large to preview."), header.actualSize);
    m_selectedIsPicture = true;
    updateMenuItems();
    return true;
}

void MainWindow::pictureShown(const QString& path, const QImage& /*image*/, QSize actualSize)
{
    // A folder selected meanwhile keeps the size text it found.
    if (path == m_shownPath)
        sizeLabel->setText(sizeText(actualSize));
}

void MainWindow::pictureFailed(const QString& path)
{
    // A picture that does not decode is not a picture for this window: while it is still the
    // selected item, it is shown as a file that is not a picture.
    if (path != m_shownPath || themeTree->selectedPath() != path)
        return;
    m_selectedIsPicture = false;
    enableTextItems();
    sizeLabel->setText(QString());
    loadTextFile(path);
    updateMenuItems();
}
