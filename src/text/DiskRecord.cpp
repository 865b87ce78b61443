#include "DiskRecord.h"

#include "ItemAccess.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace
{
QByteArray hashOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

bool statOf(const QString& path, struct stat* status)
{
    return ::stat(QFile::encodeName(path).constData(), status) == 0;
}

DiskRecord metadataOf(const struct stat& status)
{
    DiskRecord record;
    record.size = qint64(status.st_size);
    record.modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    record.inode = quint64(status.st_ino);
    record.device = quint64(status.st_dev);
    return record;
}
} // namespace

DiskRecord DiskRecord::of(const QString& path, const QByteArray& bytes)
{
    struct stat status {
    };
    if (!statOf(path, &status))
        return {};
    DiskRecord record = metadataOf(status);
    record.hash = hashOf(bytes);
    return record;
}

DiskRecord DiskRecord::of(const QString& path)
{
    struct stat status {
    };
    return statOf(path, &status) ? metadataOf(status) : DiskRecord{};
}

DiskContents DiskContents::read(const QString& path)
{
    DiskContents now;
    QFile file;
    if (ItemAccess::openForReading(path, file)) {
        QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            now.bytes = std::move(bytes);
    }
    now.record = now.bytes ? DiskRecord::of(path, *now.bytes) : DiskRecord::of(path);
    return now;
}

const QByteArray* DiskContents::currentBytes(const QString& path) const
{
    return bytes && !metadataChanged(path, record) ? &*bytes : nullptr;
}

bool metadataChanged(const QString& path, const DiskRecord& record)
{
    struct stat status {
    };
    if (!statOf(path, &status))
        return record.size >= 0;
    const DiskRecord now = metadataOf(status);
    return now.size != record.size || now.modifiedNs != record.modifiedNs ||
           now.inode != record.inode || now.device != record.device;
}

DiskChange compareWithDisk(const DiskContents& now, const DiskRecord& record)
{
    if (now.record.size < 0)
        return DiskChange::Vanished;
    if (record.size < 0 || now.record.size != record.size || !now.bytes)
        return DiskChange::Changed;
    return now.record.hash == record.hash ? DiskChange::None : DiskChange::Changed;
}
