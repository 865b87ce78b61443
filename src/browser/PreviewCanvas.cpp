#include "browser/PreviewCanvas.h"

#include "app/ProgramGlobals.h"
#include "browser/PictureLoader.h"
#include "browser/PreviewGeometry.h"

#include <QPainter>

PreviewCanvas::PreviewCanvas(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Preview"));
    setFocusPolicy(Qt::NoFocus);
    m_decodeTimer.setSingleShot(true);
    m_decodeTimer.setInterval(100);
    connect(&m_decodeTimer, &QTimer::timeout, this, &PreviewCanvas::decodeAgainIfBlurred);
}

void PreviewCanvas::showPicture(const QString& path, const QImage& image, QSize actualSize)
{
    m_path = path;
    m_image = image;
    m_actualSize = actualSize;
    update();
}

void PreviewCanvas::showLogo(const QImage& logo)
{
    m_path.clear();
    m_image = logo;
    m_actualSize = logo.size();
    update();
}

QRect PreviewCanvas::drawnRect() const
{
    return previewRect(size(), m_actualSize);
}

void PreviewCanvas::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(drawnRect(), m_image);
}

void PreviewCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize drawn = drawnRect().size() * devicePixelRatioF();
    if (!m_path.isEmpty() && m_image.size() != m_actualSize &&
        (drawn.width() > m_image.width() || drawn.height() > m_image.height()))
        m_decodeTimer.start();
}

void PreviewCanvas::decodeAgainIfBlurred()
{
    if (m_path.isEmpty())
        return;
    const PictureLoader::Picture picture =
        PictureLoader::load(m_path, size() * devicePixelRatioF());
    if (picture.image.isNull())
        return;
    m_image = picture.image;
    ProgramGlobals::theImage = m_image;
    update();
}
