#include "FileManager.h"

#include "DescriptorWrites.h"
#include "FileDescriptor.h"
#include "GuardedRename.h"
#include "ItemPath.h"
#include "SystemReason.h"
#include "TrashFolders.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace FileManager
{

namespace
{

bool failed(QString* reason, int error)
{
    if (reason)
        *reason = systemReason(error);
    return false;
}

// The info file's text. Its path is kept as the file system spells it, escaped as in a URL
// ('/' kept), so that no byte of a name (a '%', a line break) changes where the item goes back.
QByteArray trashInfo(const QString& recordedPath)
{
    return "[Trash Info]\nPath=" +
           QUrl::toPercentEncoding(QFile::encodeName(recordedPath), QByteArrayLiteral("/")) +
           "\nDeletionDate=" +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8() +
           "\n";
}

} // namespace

bool moveToTrash(const QString& path, QString* reason)
{
    // The info file is named after the item plus ".trashinfo", and a counter when the name is
    // taken; a name without room for both is refused.
    constexpr qsizetype kLongestTrashableName = 255 - int(sizeof(".trashinfo")) - 8;
    const QFileInfo item(path);
    const QString name = item.fileName();
    if (QFile::encodeName(name).size() > kLongestTrashableName)
        return failed(reason, ENAMETOOLONG);
    const QString folder = QFileInfo(item.absolutePath()).canonicalFilePath();
    if (folder.isEmpty() || name.isEmpty() || !ItemPath::isOnDisk(path))
        return failed(reason, ENOENT);
    const QString original = QDir(folder).filePath(name);
    const TrashFolders::Trash trash = TrashFolders::trashFor(folder);
    if (trash.folder.isEmpty())
        return failed(reason, errno);
    // A Trash at the top of a mount records where the item was relative to that top, so that
    // it goes back wherever the disk is mounted next time.
    const QByteArray info =
        trashInfo(trash.top.isEmpty() ? original : QDir(trash.top).relativeFilePath(original));

    for (int copy = 1; copy < 1000; ++copy) {
        const QString trashedName = copy == 1 ? name : QStringLiteral("%1.%2").arg(name).arg(copy);
        const QByteArray infoPath =
            QFile::encodeName(trash.folder + QStringLiteral("/info/") + trashedName + ".trashinfo");
        // Claimed under a free name, written whole and on the disk before the item moves: an
        // item in the Trash without its info file could never be put back.
        FileDescriptor file(::open(infoPath.constData(),
                                   O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.isOpen()) {
            if (errno == EEXIST)
                continue;
            return failed(reason, errno);
        }
        if (!writeAll(file.get(), info.constData(), info.size()) || ::fsync(file.get()) != 0 ||
            !file.close()) {
            const int error = errno;
            ::unlink(infoPath.constData());
            return failed(reason, error);
        }
        if (renameWithoutReplacing(original,
                                   trash.folder + QStringLiteral("/files/") + trashedName))
            return true;
        const int error = errno;
        ::unlink(infoPath.constData());
        if (error != EEXIST) // an item without an info file holds the name: try the next
            return failed(reason, error);
    }
    return failed(reason, EEXIST);
}

namespace
{
constexpr auto kFileManagerService = "org.freedesktop.FileManager1";
} // namespace

void showItem(const QString& path)
{
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QDesktopServices::openUrl(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kFileManagerService), QStringLiteral("/org/freedesktop/FileManager1"),
        QString::fromLatin1(kFileManagerService), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // The bus starts a file manager that is not running, which can take seconds: the answer is
    // awaited away from the window. Without one, its folder opens in whatever shows folders.
    auto* answer =
        new QDBusPendingCallWatcher(bus.asyncCall(call, 10000), QCoreApplication::instance());
    QObject::connect(answer, &QDBusPendingCallWatcher::finished, answer,
                     [folder](QDBusPendingCallWatcher* finished) {
                         if (finished->isError())
                             QDesktopServices::openUrl(folder);
                         finished->deleteLater();
                     });
}

bool openWith(const QString& documentPath, const QString& applicationPath)
{
    if (applicationPath.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)) {
        GDesktopAppInfo* app =
            g_desktop_app_info_new_from_filename(QFile::encodeName(applicationPath).constData());
        if (!app)
            return false;
        GFile* document = g_file_new_for_path(QFile::encodeName(documentPath).constData());
        GList* files = g_list_append(nullptr, document);
        const gboolean launched = g_app_info_launch(G_APP_INFO(app), files, nullptr, nullptr);
        g_list_free(files);
        g_object_unref(document);
        g_object_unref(app);
        return launched;
    }
    return QProcess::startDetached(applicationPath, {documentPath});
}

} // namespace FileManager
