/*
 * Runs Drawing::render on a one-thread pool and hands each result back on the object's thread,
 * numbering requests so that only the latest is answered. A request made while one draws waits in
 * m_next, replacing any that waited before it.
 */
#include "DrawingRenderer.h"

DrawingRenderer::DrawingRenderer(QObject* parent) : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
}

DrawingRenderer::~DrawingRenderer()
{
    abandon();
    // A worker posts its answer to this object: it must have ended before the object does.
    m_pool.waitForDone();
}

void DrawingRenderer::render(const QByteArray& svg, QSize fit, const Drawing::Place& place)
{
    abandon();
    m_waiting = true;
    if (m_drawing)
        m_next = Request{svg, fit, place};
    else
        start(Request{svg, fit, place});
}

void DrawingRenderer::abandon()
{
    if (m_abandoned)
        m_abandoned->store(true);
    m_next.reset();
    // Raising the number makes any answer already posted for an earlier request fail the check in
    // finished().
    ++m_request;
    m_waiting = false;
}

void DrawingRenderer::start(Request request)
{
    const quint64 number = m_request;
    // The worker shares this flag, so it outlives m_abandoned being reset or replaced.
    auto abandoned = std::make_shared<std::atomic_bool>(false);
    m_abandoned = abandoned;
    m_drawing = true;
    m_pool.start([this, number, request = std::move(request), abandoned] {
        const Drawing::Rendered drawing =
            Drawing::render(request.svg, request.fit, request.place, abandoned.get());
        QMetaObject::invokeMethod(
            this, [this, number, drawing] { finished(number, drawing); }, Qt::QueuedConnection);
    });
}

void DrawingRenderer::finished(quint64 request, const Drawing::Rendered& drawing)
{
    m_drawing = false;
    m_abandoned.reset();
    if (m_next) {
        // The answer just finished is dropped here, because a waiting request means render() has
        // superseded it.
        Request next = std::move(*m_next);
        m_next.reset();
        start(std::move(next));
        return;
    }
    // An answer posted just before its request was superseded arrives all the same.
    if (request != m_request)
        return;
    m_waiting = false;
    Q_EMIT rendered(drawing);
}
