/*
 * Keeps the file's present contents (the caller's copy when given) as an earlier version, passes
 * the history's last write error to the trouble record, then writes the new bytes atomically.
 */
#include "VersionedSave.h"

#include "FileHistory.h"
#include "HistoryTrouble.h"
#include "TextFileSaver.h"

bool VersionedSave::write(const QString& path, const QByteArray& bytes, QString* error,
                          const QByteArray* current) const
{
    if (current)
        m_history.keepVersion(path, *current);
    else
        m_history.keepVersion(path);
    m_trouble.report(m_history.lastWriteError());
    return saveFileAtomically(path, bytes, error);
}
