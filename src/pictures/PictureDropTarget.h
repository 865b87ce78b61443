#pragma once

#include <QObject>
#include <QString>

class QMimeData;
class QWidget;

// Lets a widget take a picture file dropped on it from the file manager: exactly one local file
// whose name is of the kind "image" (FileTypes). Any other drag is refused while it is over the
// widget, and a drop of it is ignored.
class PictureDropTarget : public QObject
{
    Q_OBJECT
public:
    explicit PictureDropTarget(QWidget* target);

    // The one picture file the drag carries, or an empty string.
    static QString pictureFile(const QMimeData* data);

Q_SIGNALS:
    void pictureDropped(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
