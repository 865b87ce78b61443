#pragma once

#include <QObject>
#include <QString>

class AnchoredPlacement;
class PictureDropTarget;
class PreviewCanvas;
class QGroupBox;
class QImage;
class QLabel;
class QWidget;

// The preview of the selected picture in its frame, with the picture's actual size below it.
// The controls are made in the window's content area and placed there with the window's other
// controls.
class PicturePreview : public QObject
{
    Q_OBJECT
public:
    PicturePreview(QWidget* content, AnchoredPlacement& placement);

    PreviewCanvas* canvas() const { return m_canvas; }
    PictureDropTarget* dropTarget() const { return m_dropTarget; }

    // The item the window shows; a picture that loads late only tells about this one.
    void setItem(const QString& path) { m_item = path; }
    const QString& item() const { return m_item; }

    // Shows the picture at path: false, with nothing changed, when the item is no picture.
    bool showPicture(const QString& path);
    void showLogo();
    // The canvas and its frame.
    void setVisible(bool shown);
    void showSize();
    void hideSize();
    void clearSize();

Q_SIGNALS:
    // The shown item looked like a picture but does not decode.
    void notAPicture(const QString& path);

private:
    void pictureShown(const QString& path, const QImage& image, QSize actualSize);
    void pictureFailed(const QString& path);

    QGroupBox* m_frame;
    PreviewCanvas* m_canvas;
    PictureDropTarget* m_dropTarget;
    QLabel* m_sizeLabel;
    QString m_item;
};
