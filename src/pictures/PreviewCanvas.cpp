/*
 * Shows one picture, logo or note, and keeps a decoded picture sharp. loadPicture hands the path
 * to the decoder and shows a busy bar. pictureDecoded takes only results for the path still shown.
 * A resize that leaves the decoded image smaller than its drawn area starts a short timer for a
 * sharper decode. Every change of what is shown goes through display(), which first drops the
 * pending decode and stops the timer.
 */
#include "PreviewCanvas.h"

#include "PreviewGeometry.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>

PreviewCanvas::PreviewCanvas(QWidget* parent)
    : QWidget(parent), m_progress(new QProgressBar(this)), m_note(new QLabel(this))
{
    setAccessibleName(QStringLiteral("Preview"));
    setFocusPolicy(Qt::NoFocus);
    m_decodeTimer.setSingleShot(true);
    // The timer is single-shot and restarted by every resize step, so a window dragged larger asks
    // for one decode, 100 ms after the size settles.
    m_decodeTimer.setInterval(100);
    connect(&m_decodeTimer, &QTimer::timeout, this, &PreviewCanvas::decodeAgainIfBlurred);
    connect(&m_decoder, &PictureDecoder::decoded, this, &PreviewCanvas::pictureDecoded);

    m_progress->setRange(0, 0); // how long a decode takes is not known beforehand
    m_progress->setTextVisible(false);
    m_progress->setAccessibleName(QStringLiteral("Loading picture"));
    m_progress->setFixedSize(200, 16);
    m_progress->hide();
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    m_note->hide();
}

void PreviewCanvas::loadPicture(const QString& path, QSize actualSize)
{
    display(path, QImage(), actualSize);
    setLoading(true);
    // The decode is asked for at the widget's size in device pixels: 400×300 at a ratio of 2 asks
    // for 800×600.
    m_decoder.decode(path, size() * devicePixelRatioF());
}

void PreviewCanvas::showNote(const QString& note, QSize actualSize)
{
    display(QString(), QImage(), actualSize);
    m_note->setText(note);
    m_note->setAccessibleName(note);
    m_note->show();
}

void PreviewCanvas::showLogo(const QImage& logo)
{
    display(QString(), logo, logo.size());
}

void PreviewCanvas::showRendered(const QImage& image, QSize actualSize)
{
    display(QString(), image, actualSize);
}

void PreviewCanvas::display(const QString& path, const QImage& image, QSize actualSize)
{
    // A decode still under way for an earlier path is abandoned before anything new is set.
    m_decoder.abandon();
    m_decodeTimer.stop();
    setLoading(false);
    m_note->hide();
    m_path = path;
    m_image = image;
    m_actualSize = actualSize;
    update();
}

void PreviewCanvas::setLoading(bool loading)
{
    m_loading = loading;
    m_progress->setVisible(loading);
}

void PreviewCanvas::pictureDecoded(const QString& path, const PictureLoader::Picture& picture)
{
    // A result for a path no longer shown is dropped; after a note or logo the path is empty and
    // nothing matches.
    if (path != m_path)
        return;
    // m_loading is true only for the first decode of a path; the sharper decodes started by a
    // resize run with it false.
    const bool firstDecode = m_loading;
    setLoading(false);
    if (picture.image.isNull()) {
        // A sharper decode that failed leaves the picture shown as it is.
        if (firstDecode)
            Q_EMIT pictureFailed(path);
        return;
    }
    m_image = picture.image;
    m_actualSize = picture.actualSize;
    update();
    Q_EMIT pictureShown(path, m_image, m_actualSize);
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

void PreviewCanvas::placeIndicators()
{
    const QRect area = rect();
    m_progress->move(area.center() - m_progress->rect().center());
    m_note->setGeometry(area.adjusted(12, 12, -12, -12));
}

void PreviewCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeIndicators();
    const QSize drawn = drawnRect().size() * devicePixelRatioF();
    // A sharper decode is worth it only while the image is smaller than the picture's actual size
    // and the drawn area, in device pixels, now exceeds the image on either side. An image already
    // at its actual size cannot get sharper.
    if (!m_path.isEmpty() && !m_loading && !m_image.isNull() && m_image.size() != m_actualSize &&
        (drawn.width() > m_image.width() || drawn.height() > m_image.height()))
        m_decodeTimer.start();
}

void PreviewCanvas::decodeAgainIfBlurred()
{
    // Through the same worker as every decode; the blurred picture stays until the sharp one
    // is ready.
    if (!m_path.isEmpty() && !m_loading)
        m_decoder.decode(m_path, size() * devicePixelRatioF());
}
