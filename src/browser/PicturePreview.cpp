#include "PicturePreview.h"

#include "AnchoredPlacement.h"
#include "PictureDropTarget.h"
#include "PictureLoader.h"
#include "Pictures.h"
#include "PreviewCanvas.h"
#include "WindowLabel.h"

#include <QGroupBox>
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

PicturePreview::PicturePreview(QWidget* content, AnchoredPlacement& placement) : QObject(content)
{
    m_frame = new QGroupBox(content);
    m_frame->setObjectName(QStringLiteral("GroupBox1"));
    m_frame->setAccessibleName(QStringLiteral("Preview"));

    m_canvas = new PreviewCanvas(content);
    m_canvas->setObjectName(QStringLiteral("Canvas1"));
    connect(m_canvas, &PreviewCanvas::pictureShown, this, &PicturePreview::pictureShown);
    connect(m_canvas, &PreviewCanvas::pictureFailed, this, &PicturePreview::pictureFailed);
    m_dropTarget = new PictureDropTarget(m_canvas);

    m_sizeLabel = makeWindowLabel(QStringLiteral("Actual Image Size: 000 x 000"), 12, content);
    m_sizeLabel->setObjectName(QStringLiteral("StaticText3"));
    m_sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_sizeLabel->hide();

    using A = AnchoredPlacement;
    placement.add(m_frame, {360, 24, 516, 446}, A::All);
    placement.add(m_canvas, {368, 34, 498, 428}, A::All);
    placement.add(m_sizeLabel, {613, 472, 253, 20}, A::Right | A::Bottom);
}

bool PicturePreview::showPicture(const QString& path)
{
    // The header alone says whether this is a picture and how large it is; the decode runs
    // away from this thread, so a selection returns at once however large the picture.
    const PictureLoader::Header header = PictureLoader::readHeader(path);
    if (!header.isPicture())
        return false;
    m_sizeLabel->setText(header.actualSize.isValid() ? sizeText(header.actualSize) : QString());
    if (PictureLoader::fitsBudget(header, m_canvas->size() * m_canvas->devicePixelRatioF()))
        m_canvas->loadPicture(path, header.actualSize);
    else
        m_canvas->showNote(tr("This picture is too large to preview."), header.actualSize);
    return true;
}

void PicturePreview::showLogo()
{
    m_canvas->showLogo(Pictures::picture(QStringLiteral("logoPic")).toImage());
}

void PicturePreview::setVisible(bool shown)
{
    m_canvas->setVisible(shown);
    m_frame->setVisible(shown);
}

void PicturePreview::showSize()
{
    m_sizeLabel->show();
}

void PicturePreview::hideSize()
{
    m_sizeLabel->hide();
}

void PicturePreview::clearSize()
{
    m_sizeLabel->setText(QString());
}

void PicturePreview::pictureShown(const QString& path, const QImage& /*image*/, QSize actualSize)
{
    // A folder selected meanwhile keeps the size text it found.
    if (path == m_item)
        m_sizeLabel->setText(sizeText(actualSize));
}

void PicturePreview::pictureFailed(const QString& path)
{
    if (path == m_item)
        Q_EMIT notAPicture(path);
}
