#pragma once

#include <QByteArray>
#include <QString>

class FileHistory;
class HistoryTrouble;

// Every write over a file the user edits goes this way: what the file holds is first kept as an
// earlier version, then the new bytes are saved so that a failed write never leaves a damaged
// file. Not keeping the version (no room in the history) is no reason to refuse the write; it
// is told to the history's trouble instead. The program makes one, over the user's history,
// and hands it to whatever saves.
class VersionedSave
{
public:
    VersionedSave(FileHistory& history, HistoryTrouble& trouble)
        : m_history(history), m_trouble(trouble)
    {
    }

    // The history every save keeps its versions in.
    FileHistory& history() const { return m_history; }
    // Whether versions are being kept.
    HistoryTrouble& trouble() const { return m_trouble; }

    // `current`, when given, is what the caller just read from the file, so that it is not read
    // again for the version. False, with the system's reason in error, when the write failed.
    bool write(const QString& path, const QByteArray& bytes, QString* error,
               const QByteArray* current = nullptr) const;

private:
    FileHistory& m_history;
    HistoryTrouble& m_trouble;
};
