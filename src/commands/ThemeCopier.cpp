/*
 * Copies an item into a destination folder by building it first in a hidden staging folder made by
 * mkdtemp beside the destination. The copy runs on a thread of its own through start, or on the
 * caller's thread through run. place then renames the whole copy to its final name without
 * replacing anything, and discard removes the staging folder. The staging folder is recorded in
 * the temporary journal until it is placed or removed. The progress counters, the cancel flag and
 * the finished flag are atomics shared with the worker thread.
 */
#include "ThemeCopier.h"

#include "GuardedRename.h"
#include "SystemReason.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstdlib>
#include <cstring>

ThemeCopier::ThemeCopier(const QString& source, const QString& destinationFolder,
                         const QString& name)
    : m_source(source), m_folder(destinationFolder), m_name(name)
{
}

ThemeCopier::~ThemeCopier()
{
    // A running copy is cancelled and waited for, then any remaining staging is removed, so a copy
    // that was never placed does not survive.
    if (m_thread) {
        cancel();
        m_thread->wait();
    }
    discard();
}

QString ThemeCopier::finalPath() const
{
    return QDir(m_folder).filePath(m_name);
}

bool ThemeCopier::makeStaging(QString* error)
{
    // Hidden, so the theme tree and file managers pass it by while the copy grows.
    QByteArray pattern =
        QFile::encodeName(QDir(m_folder).filePath(QStringLiteral(".vellumary-copy-XXXXXX")));
    // mkdtemp replaces the six X characters inside pattern itself, so pattern then holds the real
    // folder name. On failure, errno gives the reason.
    if (!::mkdtemp(pattern.data())) {
        if (error)
            *error = systemReason(errno);
        return false;
    }
    // The journal entry is made before any copying starts, so leftovers are on record even if the
    // copy never finishes.
    m_stagingEntry = TemporaryJournal::Entry(pattern);
    m_staging = QFile::decodeName(pattern);
    return true;
}

bool ThemeCopier::start(QString* error)
{
    if (!makeStaging(error))
        return false;
    // Once m_thread is set, place, discard and the destructor wait for the worker before touching
    // the staging folder.
    m_thread.reset(QThread::create([this] { work(); }));
    m_thread->start();
    return true;
}

CopyWalk::Result ThemeCopier::run()
{
    QString error;
    if (!makeStaging(&error))
        return {CopyWalk::Result::Status::Failed, m_folder, error};
    work();
    return m_result;
}

void ThemeCopier::work()
{
    // The count runs first, so itemsTotal is known while copying proceeds. It also stops early on
    // cancel.
    m_total.store(CopyWalk::countItems(m_source, m_progress.cancelled));
    m_result = CopyWalk::copyTree(m_source, QDir(m_staging).filePath(m_name), m_progress);
    // This is set last, so m_result is written before isFinished reports true.
    m_finished.store(true);
}

bool ThemeCopier::place(QString* error)
{
    if (m_thread)
        m_thread->wait();
    // A cancelled copy is refused with ECANCELED even when the copy itself completed.
    if (m_staging.isEmpty() || m_result.status != CopyWalk::Result::Status::Copied ||
        wasCancelled()) {
        if (error)
            *error = systemReason(ECANCELED);
        return false;
    }
    // Fails when an item already has the final name; errno then carries the reason.
    if (!renameWithoutReplacing(QDir(m_staging).filePath(m_name), finalPath())) {
        if (error)
            *error = systemReason(errno);
        return false;
    }
    // The staging folder is now empty and is removed; its journal entry is dropped.
    QDir().rmdir(m_staging);
    m_staging.clear();
    m_stagingEntry.drop();
    return true;
}

void ThemeCopier::discard()
{
    if (m_thread)
        m_thread->wait();
    if (m_staging.isEmpty())
        return;
    // When the staging folder cannot be removed, its journal entry stays so that a later start can
    // retry.
    if (CopyWalk::removeTree(m_staging))
        m_stagingEntry.drop();
    else
        m_stagingEntry.leaveForNextStart();
    m_staging.clear();
}
