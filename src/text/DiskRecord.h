#pragma once

#include <QByteArray>
#include <QString>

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
};

enum class DiskChange {
    None,
    Changed,  // other contents, or another file put in its place with other contents
    Vanished, // moved away or deleted
};

// Compares the file with the record. Only when the sizes tie are the contents read and hashed:
// a touch, or a file put back with the same bytes, is no change, while a rewrite within the
// file system's time resolution still is one.
DiskChange compareWithDisk(const QString& path, const DiskRecord& record);

// A cheap look for activation: true when anything the file system records (size, time,
// identity) differs, without reading the contents.
bool metadataChanged(const QString& path, const DiskRecord& record);
