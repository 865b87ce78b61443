#include "PictureDropTarget.h"

#include "FileTypes.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QWidget>

PictureDropTarget::PictureDropTarget(QWidget* target) : QObject(target)
{
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

QString PictureDropTarget::pictureFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    // Several files name no one replacement.
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return {};
    const QString path = QFileInfo(urls.first().toLocalFile()).absoluteFilePath();
    if (!FileTypes::pImage().matches(QFileInfo(path).fileName()))
        return {};
    return path;
}

bool PictureDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (pictureFile(drag->mimeData()).isEmpty()) {
            drag->ignore();
        } else {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = pictureFile(drop->mimeData());
        if (path.isEmpty()) {
            drop->ignore();
            return true;
        }
        // The file stays where it is: only its bytes are taken.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // Answered once the drop has ended: the replacement may ask questions, and a dialog
        // opened inside the drop would keep the file manager waiting for its answer.
        QMetaObject::invokeMethod(
            this, [this, path] { Q_EMIT pictureDropped(path); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
