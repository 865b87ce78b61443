#pragma once

#include "BackgroundJob.h"
#include "CopyWalk.h"
#include "TemporaryJournal.h"

#include <QString>

#include <atomic>
#include <memory>

class QThread;

// Copies an item (a file, or a folder with everything in it) into a folder on a thread of its
// own. The copy is built inside a hidden staging folder beside where it goes and takes its
// final name only once it is whole, so nothing half-made ever carries that name; a copy that
// is cancelled, fails or is never placed is removed again.
class ThemeCopier : public BackgroundJob
{
public:
    ThemeCopier(const QString& source, const QString& destinationFolder, const QString& name);
    ~ThemeCopier() override;

    // Makes the staging folder and starts copying; false (with the system's reason) when the
    // destination folder takes no new items.
    bool start(QString* error);
    // Runs the whole copy on the calling thread.
    CopyWalk::Result run();

    bool isFinished() const override { return m_finished.load(); }
    qint64 itemsDone() const override { return m_progress.itemsDone.load(); }
    qint64 itemsTotal() const override { return m_total.load(); }
    void cancel() override { m_progress.cancelled.store(true); }

    // What the copy came to; only meaningful once finished.
    const CopyWalk::Result& result() const { return m_result; }
    bool wasCancelled() const { return m_progress.cancelled.load(); }
    QString finalPath() const;

    // Gives the finished copy its final name beside the staging folder; false (with the
    // system's reason) when the copy is not whole or an item has taken the name meanwhile,
    // which is never replaced.
    bool place(QString* error);
    // Removes the staging folder with whatever it holds.
    void discard();

private:
    bool makeStaging(QString* error);
    void work();

    QString m_source;
    QString m_folder;
    QString m_name;
    QString m_staging; // the hidden folder the copy is built in; empty once placed or removed
    TemporaryJournal::Entry m_stagingEntry;
    CopyWalk::Progress m_progress;
    CopyWalk::Result m_result;
    std::atomic<qint64> m_total{0};
    std::atomic<bool> m_finished{false};
    std::unique_ptr<QThread> m_thread;
};
