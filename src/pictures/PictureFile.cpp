/*
 * Opens a theme picture through the descriptor ItemAccess gives, and lets a flag set from another
 * thread make every later read fail.
 */
#include "PictureFile.h"

#include "ItemAccess.h"

#include <QFileInfo>

#include <unistd.h>

PictureFile::PictureFile(const QString& path, const std::atomic_bool* abandoned)
    : QFile(path), m_path(path), m_formatHint(formatHintOf(path)), m_abandoned(abandoned)
{
}

PictureFile::~PictureFile()
{
    // QFile lets go of the descriptor first, since it was opened with DontCloseHandle; the
    // descriptor is then closed here, once.
    close();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool PictureFile::openForReading()
{
    const int fd = ItemAccess::openDescriptor(m_path);
    if (fd < 0)
        return false;
    // The descriptor stays ours, closed once, whatever QFile made of it.
    m_fd = fd;
    return open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
}

qint64 PictureFile::readData(char* data, qint64 maxSize)
{
    // A failed read makes the decoder give up.
    if (m_abandoned && m_abandoned->load(std::memory_order_relaxed))
        return -1;
    return QFile::readData(data, maxSize);
}

QByteArray PictureFile::formatHintOf(const QString& path)
{
    return QFileInfo(path).suffix().toLower().toLatin1();
}
