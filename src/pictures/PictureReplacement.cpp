#include "PictureReplacement.h"

#include "BackupName.h"
#include "DescriptorWrites.h"
#include "Drawing.h"
#include "FileDescriptor.h"
#include "PictureCompleteness.h"
#include "PictureFile.h"
#include "PictureLoader.h"
#include "TemporaryJournal.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace PictureReplacement
{

namespace
{
// How many numbered backup names are tried before giving up; a folder holding that many
// backups of one picture is not a case to serve.
constexpr int kBackupNumbers = 1000;

constexpr qint64 kCopyChunk = qint64(1) << 20;

// A copy is decoded this small where its format allows, which reads all of it all the same.
constexpr QSize kCheckFit(256, 256);

Outcome failure(const QString& reason)
{
    Outcome outcome;
    outcome.error = reason;
    return outcome;
}

Outcome cancellation()
{
    Outcome outcome;
    outcome.cancelled = true;
    return outcome;
}

bool isCancelled(const std::atomic_bool* cancelled)
{
    return cancelled && cancelled->load();
}

bool isTaken(const QByteArray& path)
{
    struct stat status {
    };
    // lstat: a dangling link holds its name too.
    return ::lstat(path.constData(), &status) == 0;
}

// rename(2) that never replaces an existing item. Where the file system cannot refuse a taken
// name itself, a hard link under the new name (which fails on a taken name) and the removal of
// the old name do the same. errno says why it failed.
bool renameWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    if (::unlink(from.constData()) == 0)
        return true;
    const int reason = errno;
    ::unlink(to.constData());
    errno = reason;
    return false;
}

// A file on its way in, the new picture or a copy of the old one for its backup: a hidden file
// with a unique name beside the picture, removed again unless it took its final name. Its short
// name is never made from the picture's own, which may already be as long as the file system
// allows.
class PendingFile
{
public:
    PendingFile(const QString& folder, QLatin1String kind)
        : m_path(QFile::encodeName(folder + QStringLiteral("/.vellumary-") + kind +
                                   QStringLiteral("-XXXXXX"))),
          m_file(::mkostemp(m_path.data(), O_CLOEXEC))
    {
        if (m_file.isOpen())
            m_journalEntry = TemporaryJournal::Entry(m_path);
        else
            m_path.clear();
    }
    ~PendingFile()
    {
        m_file.close();
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    bool isOpen() const { return m_file.isOpen(); }
    int descriptor() const { return m_file.get(); }
    const QByteArray& path() const { return m_path; }

    // Flushed to disk before it takes a name, so a power cut never leaves a half-written
    // picture under it. Some file systems report a failed write only at close.
    bool finish() { return ::fsync(m_file.get()) == 0 && m_file.close(); }
    // Whole, and about to take the name: a run killed before it does leaves it to the next
    // start to put there, should nothing else hold the name by then.
    void recordWhole(const QByteArray& name) { m_journalEntry.recordWhole(name); }
    void keep() { m_path.clear(); }

private:
    QByteArray m_path;
    FileDescriptor m_file;
    TemporaryJournal::Entry m_journalEntry; // goes after the file has its name or is removed
};

// The new file is the picture's successor: it gets the picture's permission bits and, where
// allowed, its owner and group, rather than those of a private temporary file.
void takeOverAttributes(int descriptor, const QByteArray& picture)
{
    struct stat status {
    };
    if (::stat(picture.constData(), &status) != 0)
        return;
    if (::fchown(descriptor, status.st_uid, status.st_gid) != 0) {
        // Only root may give a file away: the new file then stays the user's own.
    }
    if (::fchmod(descriptor, status.st_mode & 07777) != 0) {
        // The new file keeps the private bits it was made with.
    }
}

bool copyBytes(const QString& replacementPath, int descriptor, const std::atomic_bool* cancelled,
               QString* error)
{
    PictureFile source(replacementPath, cancelled);
    if (!source.openForReading()) {
        *error = source.errorString();
        return false;
    }
    QByteArray chunk(kCopyChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 got = source.read(chunk.data(), chunk.size());
        if (got < 0) {
            *error = source.errorString();
            return false;
        }
        if (got == 0)
            return true;
        if (!writeAll(descriptor, chunk.constData(), got)) {
            *error = qt_error_string(errno);
            return false;
        }
    }
}

// How link(2) fails on a file system (FAT, many network shares) without second names for a
// file, or with no more for this one, or when the system forbids this process one: the backup
// is then a copy.
bool hasNoSecondName(int error)
{
    return error == EPERM || error == EXDEV || error == ENOTSUP || error == ENOSYS ||
           error == EMLINK;
}

// A whole copy of the picture under a temporary name beside it, flushed to disk, with the
// picture's permissions and times; null, with error set, when it could not be made.
std::unique_ptr<PendingFile> copyOfPicture(const QFileInfo& picture, const QByteArray& picturePath,
                                           QString* error)
{
    auto copy = std::make_unique<PendingFile>(picture.absolutePath(), QLatin1String("backup"));
    if (!copy->isOpen()) {
        *error = qt_error_string(errno);
        return nullptr;
    }
    takeOverAttributes(copy->descriptor(), picturePath);
    if (!copyBytes(picture.absoluteFilePath(), copy->descriptor(), nullptr, error))
        return nullptr;
    struct stat status {
    };
    if (::stat(picturePath.constData(), &status) == 0) {
        const struct timespec times[2] = {status.st_atim, status.st_mtim};
        if (::futimens(copy->descriptor(), times) != 0) {
            // The copy is dated now; its bytes are what matters.
        }
    }
    if (!copy->finish()) {
        *error = qt_error_string(errno);
        return nullptr;
    }
    return copy;
}

struct Backup {
    QString path; // empty when no backup could be made, and error says why
    QString error;
    // What the backup name was given.
    struct stat placed {
    };
};

// The old picture under the first free backup name, while it keeps its own name too: as a
// second name of the same file or, where the file system cannot give one, as a whole copy.
// No existing item is ever replaced.
Backup keepBackup(const QFileInfo& picture, const QByteArray& picturePath)
{
    Backup backup;
    std::unique_ptr<PendingFile> copy; // made once a second name is refused
    for (int number = 1; number <= kBackupNumbers; ++number) {
        const QString candidate =
            picture.absolutePath() + QLatin1Char('/') + backupName(picture.fileName(), number);
        const QByteArray candidateBytes = QFile::encodeName(candidate);
        if (isTaken(candidateBytes))
            continue;
        bool placed = false;
        if (!copy) {
            placed = ::link(picturePath.constData(), candidateBytes.constData()) == 0;
            if (!placed && hasNoSecondName(errno)) {
                copy = copyOfPicture(picture, picturePath, &backup.error);
                if (!copy)
                    return backup;
            }
        }
        if (copy)
            placed = renameWithoutReplacing(copy->path(), candidateBytes);
        if (placed) {
            if (copy)
                copy->keep();
            ::lstat(candidateBytes.constData(), &backup.placed);
            backup.path = candidate;
            return backup;
        }
        if (errno != EEXIST) { // else taken meanwhile: the next number
            backup.error = qt_error_string(errno);
            return backup;
        }
    }
    backup.error = qt_error_string(EEXIST);
    return backup;
}

// Takes back the backup name given, while it still names what it was given and the picture
// still holds its own name.
void removeBackup(const Backup& backup, const QByteArray& picturePath)
{
    const QByteArray path = QFile::encodeName(backup.path);
    struct stat status {
    };
    if (::lstat(path.constData(), &status) == 0 && status.st_dev == backup.placed.st_dev &&
        status.st_ino == backup.placed.st_ino && isTaken(picturePath))
        ::unlink(path.constData());
}

QImage refuse(Outcome* outcome, const QString& reason)
{
    outcome->unusable = true;
    outcome->error = reason;
    return {};
}

// The picture in the file, decoded at most `fit` large (see PictureLoader::load); null when it
// does not decode whole, or would take more memory than the preview may. A file cut short would
// put a picture in the theme that no browser shows, or shows in part.
QImage decodeWhole(PictureFile& file, QSize fit, const QString& tooLargeReason, Outcome* outcome)
{
    PictureLoader::Picture picture = PictureLoader::load(file, fit);
    if (picture.format == "svg") {
        // A drawing is drawn, not decoded, and by the drawing's own rules: no picture it names
        // is loaded for the check.
        if (!file.seek(0))
            return refuse(outcome, QStringLiteral("its picture data is damaged or incomplete"));
        const QByteArray text = file.read(Drawing::kTextLimit + 1);
        if (Drawing::isTooLong(text.size()))
            return refuse(outcome, tooLargeReason);
        QImage drawn = Drawing::render(text, fit).image;
        if (drawn.isNull())
            return refuse(outcome, QStringLiteral("its picture data is damaged or incomplete"));
        return drawn;
    }
    if (picture.tooLarge)
        return refuse(outcome, tooLargeReason);
    if (picture.image.isNull() || !file.seek(0) ||
        !PictureCompleteness::isWhole(file, picture.format))
        return refuse(outcome, QStringLiteral("its picture data is damaged or incomplete"));
    return std::move(picture.image);
}

// What takes the picture's name is the copy, so the copy is what must decode whole.
bool copyDecodesWhole(const QByteArray& copyPath, const QString& replacementPath,
                      const std::atomic_bool* cancelled, Outcome* outcome)
{
    PictureFile copy(QFile::decodeName(copyPath), cancelled);
    copy.setFormatHint(PictureFile::formatHintOf(replacementPath));
    if (!copy.openForReading()) {
        outcome->error = copy.errorString();
        return false;
    }
    const QString tooLarge = QStringLiteral("it is too large to be read whole");
    return !decodeWhole(copy, kCheckFit, tooLarge, outcome).isNull();
}

// The picture drawn over the whole of a new picture of the given size, its proportions not
// kept. JPEG has no transparency: what was transparent shows white, as on a blank picture.
QImage scaledToFill(QImage picture, QSize size)
{
    // Bilinear drawing is quick and true enough down to half the size; below that it skips
    // pixels, where the box filter of a smooth scale averages them.
    if (size.width() * 2 < picture.width() || size.height() * 2 < picture.height()) {
        QImage scaled = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!scaled.hasAlphaChannel())
            return scaled;
        return scaledToFill(std::move(scaled), size);
    }
    // In the format the painter draws from, converted once here rather than by every band.
    picture.convertTo(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                : QImage::Format_RGB32);
    QImage canvas(size, QImage::Format_RGB32);
    if (picture.hasAlphaChannel())
        canvas.fill(Qt::white);
    // Bands of the canvas are drawn side by side: each row depends on the picture alone.
    const int bands = std::clamp(QThread::idealThreadCount(), 1, 4);
    const int bandHeight = (size.height() + bands - 1) / bands;
    uchar* const pixels = canvas.bits();
    auto drawBand = [&](int top) {
        const int height = std::min(bandHeight, size.height() - top);
        if (height <= 0)
            return;
        QImage band(pixels + qsizetype(top) * canvas.bytesPerLine(), size.width(), height,
                    canvas.bytesPerLine(), canvas.format());
        QPainter painter(&band);
        if (!picture.hasAlphaChannel())
            painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(0, -top);
        painter.drawImage(QRect(QPoint(0, 0), size), picture);
    };
    std::vector<std::thread> helpers;
    for (int band = 1; band < bands; ++band)
        helpers.emplace_back(drawBand, band * bandHeight);
    drawBand(0);
    for (std::thread& helper : helpers)
        helper.join();
    return canvas;
}

bool writeResized(const QString& replacementPath, QSize size, int descriptor,
                  const std::atomic_bool* cancelled, Outcome* outcome)
{
    QImage image;
    {
        PictureFile file(replacementPath, cancelled);
        if (!file.openForReading()) {
            outcome->error = file.errorString();
            return false;
        }
        image = decodeWhole(file, {}, QStringLiteral("it is too large to be resized"), outcome);
    }
    if (image.isNull() || isCancelled(cancelled))
        return false;
    // At most the decoded picture and the scaled one are held at once.
    image = scaledToFill(std::move(image), size);
    // Encoded in memory first: a write that fails half way is then a plain write error.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    if (!writer.write(image)) {
        outcome->error = writer.errorString();
        return false;
    }
    image = QImage();
    if (!writeAll(descriptor, jpeg.constData(), jpeg.size())) {
        outcome->error = qt_error_string(errno);
        return false;
    }
    return true;
}

// Writes the new picture beside the old one, gives the old one a backup name as well, and then
// renames the new one over the old one's name, which so holds a whole picture at every moment.
template <typename WriteContents>
Outcome replace(const QString& picturePath, const std::atomic_bool* cancelled,
                WriteContents writeContents)
{
    const QFileInfo picture(picturePath);
    const QString folder = picture.absolutePath();
    const QByteArray picturePathBytes = QFile::encodeName(picture.absoluteFilePath());

    PendingFile pending(folder, QLatin1String("replace"));
    if (!pending.isOpen())
        return failure(qt_error_string(errno));
    takeOverAttributes(pending.descriptor(), picturePathBytes);
    Outcome written;
    if (!writeContents(pending, &written))
        return isCancelled(cancelled) ? cancellation() : written;
    if (!pending.finish())
        return failure(qt_error_string(errno));
    // Up to here the folder is as it was; a cancel that comes later is too late.
    if (isCancelled(cancelled))
        return cancellation();
    pending.recordWhole(picturePathBytes);

    const Backup backup = keepBackup(picture, picturePathBytes);
    if (backup.path.isEmpty())
        return failure(backup.error);
    // The backup is on disk before the picture's name moves on to the new file.
    syncFolder(folder);
    if (::rename(pending.path().constData(), picturePathBytes.constData()) != 0) {
        const int reason = errno;
        removeBackup(backup, picturePathBytes);
        return failure(qt_error_string(reason));
    }
    pending.keep();
    syncFolder(folder);
    Outcome outcome;
    outcome.replaced = true;
    outcome.backupPath = backup.path;
    return outcome;
}
} // namespace

QSize pictureSize(const QString& path)
{
    const PictureLoader::Header header = PictureLoader::readHeader(path);
    if (!header.isPicture())
        return {};
    if (header.actualSize.isValid())
        return header.actualSize;
    if (header.isDrawing()) {
        PictureFile file(path);
        if (!file.openForReading())
            return {};
        const QByteArray text = file.read(Drawing::kTextLimit + 1);
        return Drawing::isTooLong(text.size()) ? QSize()
                                               : Drawing::render(text, QSize(1, 1)).actualSize;
    }
    // The few formats whose header does not tell the size are decoded to learn it.
    return PictureLoader::load(path).actualSize;
}

Outcome replaceWithCopy(const QString& picturePath, const QString& replacementPath,
                        const std::atomic_bool* cancelled)
{
    return replace(picturePath, cancelled, [&](const PendingFile& pending, Outcome* outcome) {
        return copyBytes(replacementPath, pending.descriptor(), cancelled, &outcome->error) &&
               copyDecodesWhole(pending.path(), replacementPath, cancelled, outcome);
    });
}

Outcome replaceWithResized(const QString& picturePath, const QString& replacementPath, QSize size,
                           const std::atomic_bool* cancelled)
{
    return replace(picturePath, cancelled, [&](const PendingFile& pending, Outcome* outcome) {
        return writeResized(replacementPath, size, pending.descriptor(), cancelled, outcome);
    });
}

} // namespace PictureReplacement
