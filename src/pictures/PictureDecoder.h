#pragma once

#include "PictureLoader.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <memory>

// Decodes pictures away from the user-interface thread, one at a time. Each request abandons
// the one before it: that decode stops at its next read and its result is dropped, so only the
// latest request is ever answered.
class PictureDecoder : public QObject
{
    Q_OBJECT
public:
    explicit PictureDecoder(QObject* parent = nullptr);
    ~PictureDecoder() override;

    // Decodes the picture for a canvas of size fit (see PictureLoader::load).
    void decode(const QString& path, QSize fit);
    void abandon();
    // Whether a request is waiting for its answer.
    bool isBusy() const { return m_waiting; }

Q_SIGNALS:
    // The answer to the latest request; a null image when the file did not decode.
    void decoded(const QString& path, const PictureLoader::Picture& picture);

private:
    void deliver(quint64 request, const QString& path, const PictureLoader::Picture& picture);

    // One worker: decodes run one after another, so at most one picture's pixels are held.
    QThreadPool m_pool;
    std::shared_ptr<std::atomic_bool> m_abandoned;
    quint64 m_request = 0;
    bool m_waiting = false;
};
