#include "PicturePreview.h"

#include "DrawingRenderer.h"
#include "PictureDropTarget.h"
#include "PictureLoader.h"
#include "Pictures.h"
#include "PreviewCanvas.h"
#include "WindowLabel.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>

namespace
{
const QString kSizePlaceholder = QStringLiteral("Actual Image Size: 000 x 000");

QString sizeText(QSize actualSize)
{
    return QStringLiteral("Actual Image Size: %1 x %2")
        .arg(actualSize.width())
        .arg(actualSize.height());
}
} // namespace

PicturePreview::PicturePreview(QWidget* content) : QObject(content)
{
    m_frame = new QGroupBox(content);
    m_frame->setObjectName(QStringLiteral("GroupBox1"));
    m_frame->setAccessibleName(QStringLiteral("Preview"));

    m_canvas = new PreviewCanvas(content);
    m_canvas->setObjectName(QStringLiteral("Canvas1"));
    connect(m_canvas, &PreviewCanvas::pictureShown, this, &PicturePreview::pictureShown);
    connect(m_canvas, &PreviewCanvas::pictureFailed, this, &PicturePreview::pictureFailed);
    m_dropTarget = new PictureDropTarget(m_canvas);

    m_sizeLabel = makeWindowLabel(kSizePlaceholder, 12, content);
    m_sizeLabel->setObjectName(QStringLiteral("StaticText3"));
    m_sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_sizeLabel->hide();

    m_drawings = new DrawingRenderer(this);
    connect(m_drawings, &DrawingRenderer::rendered, this, &PicturePreview::drawingRendered);
}

void PicturePreview::placeIn(const QRect& region)
{
    // The frame keeps its margins in the region, the canvas its own in the frame, and the size
    // sits under the canvas's right edge.
    const QRect frame = region.adjusted(24, 24, -25, -32);
    const QRect canvas = frame.adjusted(8, 10, -10, -8);
    m_frame->setGeometry(frame);
    m_canvas->setGeometry(canvas);
    m_sizeLabel->setGeometry(canvas.right() - 252, frame.bottom() + 3, 253, 20);
}

PicturePreview::Shown PicturePreview::showPicture(const QString& path)
{
    stopDrawing();
    // A drawing is shown from its text, and its size with it once it is drawn: reading its
    // header as any picture's would draw it, with whatever pictures it names.
    if (Drawing::isDrawingFile(path)) {
        setSizeText(QString());
        m_canvas->showRendered(QImage(), QSize());
        return Shown::Drawing;
    }
    // The header alone says whether this is a picture and how large it is; the decode runs
    // away from this thread, so a selection returns at once however large the picture.
    const PictureLoader::Header header = PictureLoader::readHeader(path);
    if (!header.isPicture())
        return Shown::NotAPicture;
    setSizeText(header.actualSize.isValid() ? sizeText(header.actualSize) : QString());
    if (PictureLoader::fitsBudget(header, m_canvas->size() * m_canvas->devicePixelRatioF()))
        m_canvas->loadPicture(path, header.actualSize);
    else
        m_canvas->showNote(tr("This picture is too large to preview."), header.actualSize);
    return Shown::Picture;
}

void PicturePreview::showDrawing(const QByteArray& svg, const QString& path,
                                 const QString& themeFolder)
{
    if (Drawing::isTooLong(svg.size())) {
        showDrawingTooLarge();
        return;
    }
    m_drawings->render(svg, m_canvas->size() * m_canvas->devicePixelRatioF(),
                       Drawing::placeOf(path, themeFolder));
}

void PicturePreview::showDrawingTooLarge()
{
    Drawing::Rendered tooLarge;
    tooLarge.tooLarge = true;
    stopDrawing();
    drawingRendered(tooLarge);
}

void PicturePreview::stopDrawing()
{
    m_drawings->abandon();
}

void PicturePreview::drawingRendered(const Drawing::Rendered& drawing)
{
    if (drawing.tooLarge) {
        setSizeText(QString());
        m_canvas->showNote(tr("This drawing is too large to preview."), QSize());
        return;
    }
    if (drawing.image.isNull())
        return;
    setSizeText(sizeText(drawing.actualSize));
    m_canvas->showRendered(drawing.image, drawing.actualSize);
}

void PicturePreview::showLogo()
{
    stopDrawing();
    m_canvas->showLogo(Pictures::picture(QStringLiteral("logoPic")).toImage());
}

void PicturePreview::setVisible(bool shown)
{
    m_canvas->setVisible(shown);
    m_frame->setVisible(shown);
}

void PicturePreview::showSize()
{
    // The placeholder the label starts with is no size of anything: it shows once replaced.
    m_sizeShown = true;
    m_sizeLabel->setVisible(m_sizeLabel->text() != kSizePlaceholder);
}

void PicturePreview::hideSize()
{
    m_sizeShown = false;
    m_sizeLabel->hide();
}

void PicturePreview::setSizeText(const QString& text)
{
    m_sizeLabel->setText(text);
    m_sizeLabel->setVisible(m_sizeShown);
}

void PicturePreview::clearSize()
{
    setSizeText(QString());
}

void PicturePreview::pictureShown(const QString& path, const QImage& /*image*/, QSize actualSize)
{
    // A folder selected meanwhile keeps the size text it found.
    if (path == m_item)
        setSizeText(sizeText(actualSize));
}

void PicturePreview::pictureFailed(const QString& path)
{
    if (path == m_item)
        Q_EMIT notAPicture(path);
}
