#include "PictureDecoder.h"

PictureDecoder::PictureDecoder(QObject* parent) : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
}

PictureDecoder::~PictureDecoder()
{
    abandon();
    // A worker posts its answer to this object: it must have ended before the object does.
    m_pool.waitForDone();
}

void PictureDecoder::decode(const QString& path, QSize fit)
{
    abandon();
    const quint64 request = ++m_request;
    auto abandoned = std::make_shared<std::atomic_bool>(false);
    m_abandoned = abandoned;
    m_waiting = true;
    m_pool.start([this, request, path, fit, abandoned] {
        if (abandoned->load())
            return;
        const PictureLoader::Picture picture = PictureLoader::load(path, fit, abandoned.get());
        if (abandoned->load())
            return;
        QMetaObject::invokeMethod(
            this, [this, request, path, picture] { deliver(request, path, picture); },
            Qt::QueuedConnection);
    });
}

void PictureDecoder::abandon()
{
    if (m_abandoned)
        m_abandoned->store(true);
    m_abandoned.reset();
    ++m_request;
    m_waiting = false;
}

void PictureDecoder::deliver(quint64 request, const QString& path,
                             const PictureLoader::Picture& picture)
{
    // An answer posted just before its request was abandoned arrives all the same.
    if (request != m_request)
        return;
    m_waiting = false;
    m_abandoned.reset();
    Q_EMIT decoded(path, picture);
}
