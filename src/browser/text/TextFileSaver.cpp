#include "browser/text/TextFileSaver.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

bool fail(QString* errorMessage, const QString& reason)
{
    if (errorMessage)
        *errorMessage = reason;
    return false;
}

// The file a path finally names, following symbolic links (also dangling ones, so that
// saving through a link never replaces the link itself by a file).
QString realTarget(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == 40)
            return {};
        info.setFile(info.symLinkTarget());
    }
    return info.absoluteFilePath();
}

} // namespace

bool saveFileAtomically(const QString& path, const QByteArray& bytes, QString* errorMessage)
{
    const QString target = realTarget(path);
    if (target.isEmpty())
        return fail(errorMessage, QStringLiteral("Too many levels of symbolic links"));

    const QByteArray nativeTarget = QFile::encodeName(target);
    struct stat original {
    };
    const bool exists = ::stat(nativeTarget.constData(), &original) == 0;
    if (exists) {
        if (!S_ISREG(original.st_mode))
            return fail(errorMessage, QStringLiteral("Not a regular file"));
        // Renaming over a write-protected file would succeed; the protection should not.
        if (::access(nativeTarget.constData(), W_OK) != 0)
            return fail(errorMessage, QStringLiteral("Permission denied"));
    }

    QSaveFile file(target);
    // Writing in place would leave a damaged file behind when the write fails half way.
    file.setDirectWriteFallback(false);
    // Unbuffered, so that a short write (a full disk) shows in write()'s result: a buffered
    // QSaveFile can lose a short write while flushing and then commit a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(errorMessage, file.errorString());
    if (exists) {
        // The new file takes the old one's place, so it takes its mode and, where we may,
        // its owner too (a save by root must not hand the user's file to root). The owner
        // goes first: changing it clears the set-user-ID bits that the mode then restores.
        if (::fchown(file.handle(), original.st_uid, original.st_gid) != 0) {
            // Not allowed for others' files; the saving user then owns the new file.
        }
        if (::fchmod(file.handle(), original.st_mode & 07777) != 0)
            return fail(errorMessage, QStringLiteral("Cannot keep the file's permissions"));
    }
    if (file.write(bytes) != bytes.size())
        return fail(errorMessage, file.errorString());
    if (!file.commit())
        return fail(errorMessage, file.errorString());
    return true;
}
