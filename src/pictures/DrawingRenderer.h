#pragma once

#include "Drawing.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>

// Draws drawings away from the window's thread, one at a time, so that at most one drawing's
// pixels are made at once and a drawing that takes long holds up no more than the one after
// it. Each request supersedes the one before it: a drawing not yet begun is never drawn, one
// under way gives up at its next picture or before it draws, and its result is dropped, so only
// the latest request is ever answered.
class DrawingRenderer : public QObject
{
    Q_OBJECT
public:
    explicit DrawingRenderer(QObject* parent = nullptr);
    ~DrawingRenderer() override;

    // Draws the text for a canvas of size fit (see Drawing::render).
    void render(const QByteArray& svg, QSize fit, const Drawing::Place& place);
    // Drops the requests made so far: none is answered.
    void abandon();
    // Whether a request is waiting for its answer.
    bool isBusy() const { return m_waiting; }

Q_SIGNALS:
    // The answer to the latest request.
    void rendered(const Drawing::Rendered& drawing);

private:
    struct Request {
        QByteArray svg;
        QSize fit;
        Drawing::Place place;
    };
    void start(Request request);
    void finished(quint64 request, const Drawing::Rendered& drawing);

    QThreadPool m_pool;
    std::shared_ptr<std::atomic_bool> m_abandoned; // of the drawing under way
    std::optional<Request> m_next;                 // the latest request, while one is under way
    quint64 m_request = 0;
    bool m_drawing = false;
    bool m_waiting = false;
};
