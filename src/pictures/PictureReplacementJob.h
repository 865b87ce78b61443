#pragma once

#include "BackgroundJob.h"
#include "PictureReplacement.h"

#include <QSize>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

// A picture's replacement on a thread of its own: decoding, scaling and writing a large picture
// take seconds, during which the window keeps painting. Cancelled in time, it leaves the folder
// as it was.
class PictureReplacementJob : public BackgroundJob
{
public:
    // With an invalid resizeTo, the replacement's bytes are copied as they are.
    PictureReplacementJob(const QString& picturePath, const QString& replacementPath,
                          QSize resizeTo);
    ~PictureReplacementJob() override;

    void start();

    bool isFinished() const override { return m_finished.load(); }
    // How long a decode takes is not known beforehand.
    qint64 itemsDone() const override { return 0; }
    qint64 itemsTotal() const override { return 0; }
    void cancel() override { m_cancelled.store(true); }

    // Only meaningful once finished.
    const PictureReplacement::Outcome& outcome() const { return m_outcome; }

private:
    void work();

    QString m_picturePath;
    QString m_replacementPath;
    QSize m_resizeTo;
    PictureReplacement::Outcome m_outcome;
    std::atomic_bool m_cancelled{false};
    std::atomic_bool m_finished{false};
    std::unique_ptr<QThread> m_thread;
};
