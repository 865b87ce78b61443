#include "browser/PictureFile.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PictureFile::PictureFile(const QString& path, const std::atomic_bool* abandoned)
    : QFile(path), m_path(path), m_abandoned(abandoned)
{
}

PictureFile::~PictureFile()
{
    close();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool PictureFile::openForReading()
{
    // O_NONBLOCK makes the open of a named pipe without a writer return at once; for a regular
    // file it changes nothing, and only a regular file is kept.
    const int fd =
        ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat status {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return false;
    }
    // The descriptor stays ours, closed once, whatever QFile made of it.
    m_fd = fd;
    return open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
}

qint64 PictureFile::readData(char* data, qint64 maxSize)
{
    if (m_abandoned && m_abandoned->load(std::memory_order_relaxed))
        return -1;
    return QFile::readData(data, maxSize);
}

QByteArray PictureFile::formatHint() const
{
    return QFileInfo(m_path).suffix().toLower().toLatin1();
}
