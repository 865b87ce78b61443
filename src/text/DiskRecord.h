#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What a file on disk was when the program last read or wrote it, so that a change made by
// another program meanwhile is noticed before anything is written over it.
struct DiskRecord {
    qint64 size = -1;
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    quint64 device = 0;
    QByteArray hash; // of the contents

    // The record of a file whose contents are known to be `bytes`; an empty record when the
    // file is not there.
    static DiskRecord of(const QString& path, const QByteArray& bytes);
    // The record of any item, its contents unread: enough to tell that it changed.
    static DiskRecord of(const QString& path);
};

// A file's bytes as one read found them, with the record of that moment, so that a save can
// check the file against its record and keep the bytes as an earlier version from one read.
struct DiskContents {
    DiskRecord record;               // empty when nothing is at the path
    std::optional<QByteArray> bytes; // none when the file could not be read

    static DiskContents read(const QString& path);
    // The bytes read, while the file still looks as it did then; null once it may have changed.
    const QByteArray* currentBytes(const QString& path) const;
};

enum class DiskChange {
    None,
    Changed,  // other contents, or another file put in its place with other contents
    Vanished, // moved away or deleted
};

// Compares what the file holds now with the record. The contents decide: a touch, or a file put
// back with the same bytes, is no change, while a rewrite within the file system's time
// resolution still is one.
DiskChange compareWithDisk(const DiskContents& now, const DiskRecord& record);

// A cheap look for activation: true when anything the file system records (size, time,
// identity) differs, without reading the contents. An item that was not there and still is
// not has not changed.
bool metadataChanged(const QString& path, const DiskRecord& record);
