#include "TextFileSaver.h"

#include "DescriptorWrites.h"
#include "FileDescriptor.h"
#include "TemporaryJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

enum class Outcome { Saved, Failed, OwnerNotKept };

bool fail(QString* errorMessage, const QString& reason)
{
    if (errorMessage)
        *errorMessage = reason;
    return false;
}

bool fail(QString* errorMessage, int error)
{
    return fail(errorMessage, qt_error_string(error));
}

Outcome failed(QString* errorMessage, int error)
{
    fail(errorMessage, error);
    return Outcome::Failed;
}

std::optional<QByteArray> readAll(int descriptor)
{
    QByteArray bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::pread(descriptor, buffer, sizeof buffer, off_t(bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return bytes;
        bytes.append(buffer, got);
    }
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

mode_t modeForNewFiles()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes the bytes to a new hidden file beside the target and renames it over the target. The
// temporary name is short and never made from the file's own name, which may already be as
// long as the file system allows.
Outcome replaceFile(const QString& target, const QByteArray& bytes, const struct stat* original,
                    QString* errorMessage)
{
    const QString folder = QFileInfo(target).absolutePath();
    QByteArray temporary = QFile::encodeName(folder + QStringLiteral("/.vellumary-save-XXXXXX"));
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.isOpen())
        return failed(errorMessage, errno);
    // Goes only after the file has its name or is removed, so a kill leaves it recorded.
    const TemporaryJournal::Entry journalEntry(temporary);
    auto removeTemporary = qScopeGuard([&] { ::unlink(temporary.constData()); });

    const int descriptor = file.get();
    if (original) {
        // The owner goes first: changing it clears the set-user-ID bits that the mode then
        // restores. A new file that cannot belong to the old one's owner and group would
        // hand the user's file to someone else, so the caller writes in place instead.
        if (::fchown(descriptor, original->st_uid, original->st_gid) != 0)
            return Outcome::OwnerNotKept;
        if (::fchmod(descriptor, original->st_mode & 07777) != 0)
            return failed(errorMessage, errno);
    } else if (::fchmod(descriptor, modeForNewFiles()) != 0) {
        return failed(errorMessage, errno);
    }
    if (!writeAllAt(descriptor, bytes.constData(), bytes.size(), 0) || ::fsync(descriptor) != 0 ||
        !file.close())
        return failed(errorMessage, errno);
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
        return failed(errorMessage, errno);
    removeTemporary.dismiss();
    syncFolder(folder);
    return Outcome::Saved;
}

QString safetyCopyFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/Safety Copies");
}

// Copies the file's old bytes to the cache folder and flushes them, so that they survive even
// a crash in the middle of the in-place write. Returns the copy's path, or an empty text.
QString makeSafetyCopy(const QString& target, const QByteArray& oldBytes, QString* errorMessage)
{
    const QString folder = safetyCopyFolder();
    QDir().mkpath(folder);
    // The file's name helps the user recognise a copy that had to be kept.
    const QByteArray name = QFile::encodeName(QFileInfo(target).fileName());
    QByteArray copy = QFile::encodeName(folder) + '/' +
                      (name.size() <= 200 ? name : QByteArray("file")) + ".XXXXXX";
    FileDescriptor file(::mkostemp(copy.data(), O_CLOEXEC));
    const bool created = file.isOpen();
    if (created && writeAllAt(file.get(), oldBytes.constData(), oldBytes.size(), 0) &&
        ::fsync(file.get()) == 0 && file.close())
        return QFile::decodeName(copy);
    const int reason = errno;
    if (created)
        ::unlink(copy.constData());
    fail(errorMessage,
         QStringLiteral("No safety copy of the file could be made in \u201C%1\u201D: %2")
             .arg(folder, qt_error_string(reason)));
    return {};
}

// Writes the file itself, so that it stays the same file: same folder entry, owner, group and
// other names. Opened without truncating, so that the old bytes can be read first and put back
// when the write fails part way (a full disk).
bool writeInPlace(const QString& target, const QByteArray& bytes, QString* errorMessage)
{
    FileDescriptor file(::open(QFile::encodeName(target).constData(), O_RDWR | O_CLOEXEC));
    if (!file.isOpen())
        return fail(errorMessage, errno);
    const int descriptor = file.get();
    const std::optional<QByteArray> oldBytes = readAll(descriptor);
    if (!oldBytes)
        return fail(errorMessage, errno);
    const QString safetyCopy = makeSafetyCopy(target, *oldBytes, errorMessage);
    if (safetyCopy.isEmpty())
        return false;

    if (writeAllAt(descriptor, bytes.constData(), bytes.size(), 0) &&
        ::ftruncate(descriptor, off_t(bytes.size())) == 0 && ::fsync(descriptor) == 0 &&
        file.close()) {
        QFile::remove(safetyCopy);
        return true;
    }
    const int reason = errno;
    if (file.isOpen() && writeAllAt(descriptor, oldBytes->constData(), oldBytes->size(), 0) &&
        ::ftruncate(descriptor, off_t(oldBytes->size())) == 0 && ::fsync(descriptor) == 0) {
        QFile::remove(safetyCopy);
        return fail(errorMessage, reason);
    }
    return fail(errorMessage,
                QStringLiteral("%1. The file may be damaged; its earlier contents are kept in "
                               "\u201C%2\u201D.")
                    .arg(qt_error_string(reason), safetyCopy));
}

} // namespace

bool saveFileAtomically(const QString& path, const QByteArray& bytes, QString* errorMessage)
{
    const QString target = realTarget(path);
    if (target.isEmpty())
        return fail(errorMessage, ELOOP);

    const QByteArray nativeTarget = QFile::encodeName(target);
    struct stat original {
    };
    if (::stat(nativeTarget.constData(), &original) != 0) {
        if (errno != ENOENT)
            return fail(errorMessage, errno);
        return replaceFile(target, bytes, nullptr, errorMessage) == Outcome::Saved;
    }
    if (S_ISDIR(original.st_mode))
        return fail(errorMessage, EISDIR);
    if (!S_ISREG(original.st_mode))
        return fail(errorMessage, QStringLiteral("Not a regular file"));
    // Renaming over a write-protected file would succeed; the protection should not.
    if (::access(nativeTarget.constData(), W_OK) != 0)
        return fail(errorMessage, errno);

    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    const bool mustStayInPlace =
        original.st_nlink > 1 || ::access(folder.constData(), W_OK | X_OK) != 0;
    if (!mustStayInPlace) {
        const Outcome outcome = replaceFile(target, bytes, &original, errorMessage);
        if (outcome != Outcome::OwnerNotKept)
            return outcome == Outcome::Saved;
    }
    return writeInPlace(target, bytes, errorMessage);
}
