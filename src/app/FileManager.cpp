#include "app/FileManager.h"

#include "app/DescriptorWrites.h"
#include "app/FileDescriptor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <QDateTime>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace FileManager
{

namespace
{

// Creates every missing folder of the absolute path with mode 0700, as the freedesktop base
// directory and Trash conventions ask for the user's data folder and the Trash. True when
// the whole path is there as folders.
bool makePrivateFolders(const QString& path)
{
    if (!QDir::isAbsolutePath(path))
        return false;
    QString folder;
    for (const QString& part : QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        folder += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(folder);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return QFileInfo(path).isDir();
}

// The home Trash, where QFile::moveToTrash puts items from the home's file system: "Trash"
// in the generic data folder ($XDG_DATA_HOME, else ~/.local/share).
QString homeTrash()
{
    const QString dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return dataFolder.isEmpty() ? QString() : dataFolder + QStringLiteral("/Trash");
}

// Qt's Trash looks at what a link leads to and refuses a link that leads nowhere (or to itself),
// so such a link is moved the way the desktop's Trash does it: an info file claimed under a
// free name, then the link itself renamed into the Trash's files.
bool moveBrokenLinkToTrash(const QString& path, const QString& trash)
{
    const QString name = QFileInfo(path).fileName();
    const QByteArray original = QUrl::toPercentEncoding(
        QFile::encodeName(QFileInfo(path).absoluteFilePath()), QByteArrayLiteral("/"));
    const QByteArray info = "[Trash Info]\nPath=" + original + "\nDeletionDate=" +
                            QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + "\n";
    for (int copy = 1; copy < 1000; ++copy) {
        const QString trashedName = copy == 1 ? name : QStringLiteral("%1.%2").arg(name).arg(copy);
        const QByteArray infoPath =
            QFile::encodeName(trash + QStringLiteral("/info/") + trashedName + ".trashinfo");
        FileDescriptor file(
            ::open(infoPath.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600));
        if (!file.isOpen()) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool written = writeAll(file.get(), info.constData(), info.size()) && file.close();
        const QByteArray target =
            QFile::encodeName(trash + QStringLiteral("/files/") + trashedName);
        struct stat taken {
        };
        const bool nameTaken = ::lstat(target.constData(), &taken) == 0;
        if (written && !nameTaken &&
            ::rename(QFile::encodeName(path).constData(), target.constData()) == 0)
            return true;
        ::unlink(infoPath.constData());
        if (!nameTaken)
            return false;
    }
    return false;
}

} // namespace

bool moveToTrash(const QString& path)
{
    // The Trash keeps an info file named after the item plus ".trashinfo" (and a counter when
    // the name is taken); Qt keeps retrying when that name is too long for the file system,
    // so such an item is refused here instead of freezing the program.
    constexpr qsizetype kLongestTrashableName = 255 - int(sizeof(".trashinfo")) - 8;
    if (QFile::encodeName(QFileInfo(path).fileName()).size() > kLongestTrashableName)
        return false;
    // Qt creates only the last folder of the home Trash; when the data folder above it is
    // missing, it takes the working directory for the Trash and fills it with "files" and
    // "info". So the whole Trash is made here first, and without it nothing is moved.
    const QString trash = homeTrash();
    if (trash.isEmpty() || !makePrivateFolders(trash + QStringLiteral("/files")) ||
        !makePrivateFolders(trash + QStringLiteral("/info")))
        return false;
    const QFileInfo item(path);
    if (item.isSymLink() && !item.exists())
        return moveBrokenLinkToTrash(path, trash);
    return QFile::moveToTrash(path);
}

namespace
{
constexpr auto kFileManagerService = "org.freedesktop.FileManager1";

bool fileManagerAvailable(const QDBusConnection& bus)
{
    if (!bus.isConnected())
        return false;
    const QString service = QString::fromLatin1(kFileManagerService);
    if (bus.interface()->isServiceRegistered(service))
        return true;
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().toStringList().contains(service);
}
} // namespace

void showItem(const QString& path)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (fileManagerAvailable(bus)) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromLatin1(kFileManagerService),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QString::fromLatin1(kFileManagerService), QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
        const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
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
