#include "TestTheme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TestTheme::TestTheme() : TestTheme(QDir::tempPath()) {}

TestTheme::TestTheme(const QString& parentFolder)
    : m_dir(parentFolder + QStringLiteral("/theme-XXXXXX"))
{
}

QString TestTheme::pathOf(const QString& relative) const
{
    return QDir(m_dir.path()).filePath(relative);
}

QString TestTheme::addFolder(const QString& relative)
{
    const QString full = pathOf(relative);
    QDir().mkpath(full);
    return full;
}

QString TestTheme::addFile(const QString& relative, const QByteArray& bytes)
{
    const QString full = pathOf(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return full;
}

QString TestTheme::addPicture(const QString& relative, QSize size, const char* format)
{
    const QString full = pathOf(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    image.save(full, format);
    return full;
}
