#include "NamerSearch.h"

#include <QMetaObject>

NamerSearch::NamerSearch(QObject* parent) : QObject(parent) {}

NamerSearch::~NamerSearch()
{
    // The lookup posts its end to this object: it must be over before the object goes.
    cancel();
    if (m_running.valid())
        m_running.wait();
}

void NamerSearch::start(const QString& item, ReferenceIndex::NamerLookup lookup)
{
    Request request{item, std::move(lookup)};
    if (!m_running.valid()) {
        run(std::move(request));
        return;
    }
    // Waiting for the old lookup here would stall the window for as long as its current file
    // takes to read: the new one starts when the old one reports.
    m_cancel->store(true);
    m_waiting = std::move(request);
}

void NamerSearch::cancel()
{
    if (m_cancel)
        m_cancel->store(true);
    m_waiting.reset();
}

void NamerSearch::run(Request request)
{
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_runningItem = request.item;
    m_running = std::async(std::launch::async,
                           [this, lookup = std::move(request.lookup), cancel = m_cancel] {
                               QList<ReferenceIndex::Use> namers = lookup.run(cancel.get());
                               QMetaObject::invokeMethod(
                                   this, [this] { finished(); }, Qt::QueuedConnection);
                               return namers;
                           });
}

void NamerSearch::finished()
{
    if (!m_running.valid())
        return;
    const QList<ReferenceIndex::Use> namers = m_running.get();
    const bool cancelled = m_cancel->load();
    const QString item = m_runningItem;
    if (m_waiting) {
        Request next = std::move(*m_waiting);
        m_waiting.reset();
        run(std::move(next));
    }
    if (!cancelled)
        Q_EMIT found(item, namers);
}
