#include "VersionedSave.h"

#include "FileHistory.h"
#include "HistoryTrouble.h"
#include "TextFileSaver.h"

FileHistory& VersionedSave::history()
{
    static FileHistory userHistory;
    return userHistory;
}

bool VersionedSave::write(const QString& path, const QByteArray& bytes, QString* error,
                          const QByteArray* current)
{
    if (current)
        history().keepVersion(path, *current);
    else
        history().keepVersion(path);
    HistoryTrouble::instance().report(history().lastWriteError());
    return saveFileAtomically(path, bytes, error);
}
