#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

// The preview: the selected picture centred at its actual size, or scaled down to fit.
// Pictures are decoded at the size they are drawn at; when the canvas grows past that size the
// picture is decoded again, so it stays sharp.
class PreviewCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewCanvas(QWidget* parent = nullptr);

    void showPicture(const QString& path, const QImage& image, QSize actualSize);
    void showLogo(const QImage& logo);

    const QImage& image() const { return m_image; }
    QSize actualSize() const { return m_actualSize; }
    // The rectangle the picture is drawn into.
    QRect drawnRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void decodeAgainIfBlurred();

    QString m_path; // empty for the logo
    QImage m_image;
    QSize m_actualSize;
    QTimer m_decodeTimer;
};
