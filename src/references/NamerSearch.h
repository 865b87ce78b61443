#pragma once

#include "ReferenceIndex.h"

#include <QObject>

#include <atomic>
#include <future>
#include <memory>
#include <optional>

// Runs lookups of the files that name an item away from the window's thread, as they read the
// theme's text files: one at a time, a newer one cancelling an older one that has not finished.
class NamerSearch : public QObject
{
    Q_OBJECT
public:
    explicit NamerSearch(QObject* parent = nullptr);
    // Waits for the lookup under way, which is told to stop first.
    ~NamerSearch() override;

    // The lookup for the item replaces any under way or waiting.
    void start(const QString& item, ReferenceIndex::NamerLookup lookup);
    // No lookup is wanted any more: none reports.
    void cancel();

Q_SIGNALS:
    void found(const QString& item, const QList<ReferenceIndex::Use>& namers);

private:
    struct Request {
        QString item;
        ReferenceIndex::NamerLookup lookup;
    };
    void run(Request request);
    void finished();

    std::future<QList<ReferenceIndex::Use>> m_running;
    QString m_runningItem;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::optional<Request> m_waiting;
};
