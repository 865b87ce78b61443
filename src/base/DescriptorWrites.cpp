#include "DescriptorWrites.h"

#include "FileDescriptor.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
template <typename Write> bool writeEverything(qint64 size, Write write)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t written = write(done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        done += written;
    }
    return true;
}
} // namespace

bool writeAll(int descriptor, const char* data, qint64 size)
{
    return writeEverything(
        size, [&](qint64 done) { return ::write(descriptor, data + done, size_t(size - done)); });
}

bool writeAllAt(int descriptor, const char* data, qint64 size, off_t offset)
{
    return writeEverything(size, [&](qint64 done) {
        return ::pwrite(descriptor, data + done, size_t(size - done), offset + off_t(done));
    });
}

void syncFolder(const QString& folder)
{
    const FileDescriptor descriptor(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.isOpen())
        ::fsync(descriptor.get());
}
