#pragma once

#include "Drawing.h"

#include <QObject>
#include <QString>

class DrawingRenderer;
class PictureDropTarget;
class PreviewCanvas;
class QGroupBox;
class QImage;
class QLabel;
class QRect;
class QWidget;

// The preview of the selected picture in its frame, with the picture's actual size below it.
// The controls are made in the window's content area; the window gives them their place.
class PicturePreview : public QObject
{
    Q_OBJECT
public:
    explicit PicturePreview(QWidget* content);

    PreviewCanvas* canvas() const { return m_canvas; }
    PictureDropTarget* dropTarget() const { return m_dropTarget; }

    // The item the window shows; a picture that loads late only tells about this one.
    void setItem(const QString& path) { m_item = path; }
    const QString& item() const { return m_item; }

    // Lays the frame, the canvas and the size out in the region, as they sit in the window's
    // right-hand side.
    void placeIn(const QRect& region);

    enum class Shown { NotAPicture, Picture, Drawing };
    // Shows the picture at path. NotAPicture, with nothing changed, when the item is no
    // picture; Drawing, with the canvas emptied, for a drawing, which is shown from its text.
    Shown showPicture(const QString& path);
    // Shows the drawing at path, a file of the theme, from its text. It is drawn away from the
    // window's thread, with the pictures it names from the theme only, and the last picture
    // stays until the new one is ready; a newer text supersedes it. A text that does not render
    // (while it is being typed) leaves the last drawing shown; one beyond the limits of
    // Drawing.h shows a note.
    void showDrawing(const QByteArray& svg, const QString& path, const QString& themeFolder);
    // The same for a text too long to draw, which need not be read (see Drawing::isTooLong).
    void showDrawingTooLarge();
    // Drops the drawing being drawn, as when the drawing is left.
    void stopDrawing();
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
    void setSizeText(const QString& text);
    void pictureShown(const QString& path, const QImage& image, QSize actualSize);
    void pictureFailed(const QString& path);
    void drawingRendered(const Drawing::Rendered& drawing);

    QGroupBox* m_frame;
    PreviewCanvas* m_canvas;
    PictureDropTarget* m_dropTarget;
    QLabel* m_sizeLabel;
    bool m_sizeShown = false; // the window shows the size, when there is one
    DrawingRenderer* m_drawings;
    QString m_item;
};
