#pragma once

#include "FileHistory.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The index of one file's history folder: which versions it holds, in the order they were kept.
// It is written whole through the safe saver, and when it cannot be read it is rebuilt from the
// version files themselves, so that versions on disk are never lost to a damaged index.

struct KeptVersion {
    FileVersion version;
    QDateTime kept; // when it entered the history, which decides which version is oldest
};

struct HistoryIndex {
    QString path;                // the file's path, which a rename of a folder above it seeks
    QList<KeptVersion> versions; // oldest first
    bool shortOfRoom = false;    // the file keeps fewer versions for want of room

    qint64 bytes() const;
};

// The folder's index, checked against its version files (rebuilt from them when unreadable or
// missing, its path then knownPath) and written back when it had to be repaired. None when the
// folder holds no history at all.
std::optional<HistoryIndex> readHistoryIndex(const QString& folder,
                                             const QString& knownPath = QString());
// False, with the system's reason in error when given, when the index could not be written.
bool writeHistoryIndex(const QString& folder, const HistoryIndex& index, QString* error = nullptr);

// A new version's id, which also names its file in the folder: the time it was kept.
QString newVersionId(const HistoryIndex& index, const QDateTime& kept);
// Only ids that can name a version file are read, never the index or a path outside the folder.
bool isVersionId(const QString& id);
