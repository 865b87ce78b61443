#include "TestTheme.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <unistd.h>

QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

namespace
{
// Where the link leads, as written in it (not resolved against its folder).
QString linkText(const QString& path)
{
    char text[4096];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), text, sizeof(text));
    return length < 0 ? QStringLiteral("<unreadable>")
                      : QFile::decodeName(QByteArray(text, qsizetype(length)));
}
} // namespace

QStringList treeListing(const QString& root)
{
    QStringList lines;
    const auto describe = [&lines](const QString& path, const QString& relative) {
        const QFileInfo info(path);
        const QString mode = QString::number(int(info.permissions()), 16);
        if (info.isSymLink())
            lines.append(relative + QStringLiteral("|link|") + linkText(path));
        else if (info.isDir())
            lines.append(relative + QStringLiteral("|folder|") + mode);
        else
            lines.append(relative + QStringLiteral("|file|") + mode + QLatin1Char('|') +
                         QString::fromLatin1(fileContents(path).toHex()));
    };
    describe(root, QStringLiteral("."));
    if (QFileInfo(root).isDir() && !QFileInfo(root).isSymLink()) {
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            describe(path, QDir(root).relativeFilePath(path));
        }
    }
    lines.sort();
    return lines;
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
