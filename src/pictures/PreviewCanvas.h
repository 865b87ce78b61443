#pragma once

#include "PictureDecoder.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

// The preview: the selected picture centred at its actual size, or scaled down to fit.
// Pictures are decoded away from the user-interface thread at the size they are drawn at; a
// progress bar stands in the preview until the picture is ready. When the canvas grows past
// that size the picture is decoded again, so it stays sharp.
class PreviewCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewCanvas(QWidget* parent = nullptr);

    // Starts decoding the picture and shows it when it is ready; whatever the canvas showed or
    // was decoding before is dropped. actualSize is invalid when the header did not tell.
    void loadPicture(const QString& path, QSize actualSize);
    // Shows a note instead of a picture.
    void showNote(const QString& note, QSize actualSize);
    void showLogo(const QImage& logo);
    // Shows a picture made here rather than read from a file (a drawing from its text).
    void showRendered(const QImage& image, QSize actualSize);

    const QImage& image() const { return m_image; }
    QSize actualSize() const { return m_actualSize; }
    bool isLoading() const { return m_loading; }
    // The rectangle the picture is drawn into.
    QRect drawnRect() const;

Q_SIGNALS:
    void pictureShown(const QString& path, const QImage& image, QSize actualSize);
    // The picture being loaded did not decode; the canvas is left empty.
    void pictureFailed(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void display(const QString& path, const QImage& image, QSize actualSize);
    void setLoading(bool loading);
    void placeIndicators();
    void decodeAgainIfBlurred();
    void pictureDecoded(const QString& path, const PictureLoader::Picture& picture);

    QString m_path; // empty for the logo and notes
    QImage m_image;
    QSize m_actualSize;
    bool m_loading = false;
    PictureDecoder m_decoder;
    QProgressBar* m_progress;
    QLabel* m_note;
    QTimer m_decodeTimer;
};
