/*
 * Runs one picture replacement on a thread of its own. start() makes and starts the thread, which
 * runs work(). The destructor cancels and waits, so the thread never outlives the members it
 * reads.
 */
#include "PictureReplacementJob.h"

#include <QThread>

PictureReplacementJob::PictureReplacementJob(const QString& picturePath,
                                             const QString& replacementPath, QSize resizeTo)
    : m_picturePath(picturePath), m_replacementPath(replacementPath), m_resizeTo(resizeTo)
{
}

PictureReplacementJob::~PictureReplacementJob()
{
    // Only a started job has a thread to stop and wait for.
    if (m_thread) {
        cancel();
        m_thread->wait();
    }
}

void PictureReplacementJob::start()
{
    m_thread.reset(QThread::create([this] { work(); }));
    m_thread->start();
}

void PictureReplacementJob::work()
{
    m_outcome =
        m_resizeTo.isValid()
            ? PictureReplacement::replaceWithResized(m_picturePath, m_replacementPath, m_resizeTo,
                                                     &m_cancelled)
            : PictureReplacement::replaceWithCopy(m_picturePath, m_replacementPath, &m_cancelled);
    // Raised only after the outcome is stored, so whoever sees it true reads a finished outcome.
    m_finished.store(true);
}
