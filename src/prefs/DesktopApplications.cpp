/*
 * Answers questions about desktop applications through GIO: which folders hold desktop entries,
 * which entry is the default for a MIME type, whether a path can be launched, and its name and
 * icon. Desktop entries are recognised by their ".desktop" suffix and loaded through
 * GDesktopAppInfo, wrapped in ObjectRef so that each early return drops its reference. Any other
 * path is treated as a plain executable, named by its file name and given the generic application
 * icon.
 */
#include "DesktopApplications.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStyle>

#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace DesktopApplications
{

namespace
{

bool isDesktopEntry(const QString& path)
{
    return path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
}

// Owns one GObject reference for the length of a scope.
template <typename T> struct ObjectRef {
    // Null when GIO refused to load the entry or the path was not a desktop entry; the destructor
    // then has nothing to release.
    T* object;
    explicit ObjectRef(T* o) : object(o) {}
    ~ObjectRef()
    {
        if (object)
            g_object_unref(object);
    }
    ObjectRef(const ObjectRef&) = delete;
    ObjectRef& operator=(const ObjectRef&) = delete;
    explicit operator bool() const { return object != nullptr; }
};

// A path without the ".desktop" suffix gives an empty reference without touching GIO, so callers
// need only test the result.
ObjectRef<GDesktopAppInfo> loadEntry(const QString& path)
{
    return ObjectRef<GDesktopAppInfo>(
        isDesktopEntry(path)
            ? g_desktop_app_info_new_from_filename(QFile::encodeName(path).constData())
            : nullptr);
}

QIcon genericApplicationIcon()
{
    // When the icon theme has no such icon, the style's standard file icon is used instead.
    return QIcon::fromTheme(QStringLiteral("application-x-executable"),
                            QApplication::style()->standardIcon(QStyle::SP_FileIcon));
}

} // namespace

QStringList applicationFolders()
{
    // GLib's own view of the XDG folders, so that the folders offered are the ones GIO reads.
    QStringList folders{QFile::decodeName(g_get_user_data_dir()) + QStringLiteral("/applications")};
    // GLib ends the system folder list with a null pointer.
    for (const gchar* const* dir = g_get_system_data_dirs(); *dir; ++dir)
        folders.append(QFile::decodeName(*dir) + QStringLiteral("/applications"));
    // removeDuplicates keeps the first occurrence, so a folder named twice stays in its earlier
    // place and the user's folder stays first.
    folders.removeDuplicates();
    return folders;
}

QString defaultFor(const QString& mimeType)
{
    // GIO hands over a new reference here, which ObjectRef releases; FALSE allows applications
    // that cannot open URIs.
    const ObjectRef<GAppInfo> app(
        g_app_info_get_default_for_type(mimeType.toUtf8().constData(), FALSE));
    // An application GIO knows by something other than a desktop entry has no entry file to name,
    // so the answer is empty.
    if (!app || !G_IS_DESKTOP_APP_INFO(app.object))
        return {};
    const char* file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(app.object));
    // An entry not loaded from a file has no filename.
    return file ? QFile::decodeName(file) : QString();
}

bool isApplication(const QString& path)
{
    // A desktop entry counts only if GIO can load it; an executable must be a regular file, since
    // a folder can also carry the executable bit.
    if (isDesktopEntry(path))
        return bool(loadEntry(path));
    const QFileInfo file(path);
    return file.isFile() && file.isExecutable();
}

QString displayName(const QString& path)
{
    // Read from the entry itself, so that an entry whose program has gone is still named.
    if (isDesktopEntry(path)) {
        GKeyFile* entry = g_key_file_new();
        QString name;
        if (g_key_file_load_from_file(entry, QFile::encodeName(path).constData(), G_KEY_FILE_NONE,
                                      nullptr)) {
            // The Name value for the current locale, falling back to the unlocalised Name.
            if (char* text =
                    g_key_file_get_locale_string(entry, G_KEY_FILE_DESKTOP_GROUP,
                                                 G_KEY_FILE_DESKTOP_KEY_NAME, nullptr, nullptr)) {
                name = QString::fromUtf8(text);
                g_free(text);
            }
        }
        g_key_file_free(entry);
        if (!name.isEmpty())
            return name;
    }
    // Also serves an entry without a readable Name: "editor.desktop" is shown as "editor.desktop".
    return QFileInfo(path).fileName();
}

QIcon icon(const QString& path)
{
    const ObjectRef<GDesktopAppInfo> entry = loadEntry(path);
    // The icon lives only as long as the entry, which stays referenced until the function returns.
    GIcon* named = entry ? g_app_info_get_icon(G_APP_INFO(entry.object)) : nullptr; // not owned
    if (named && G_IS_FILE_ICON(named)) {
        // g_file_get_path gives null for a file icon that is not local, which then falls through
        // to the generic icon.
        if (char* file = g_file_get_path(g_file_icon_get_file(G_FILE_ICON(named)))) {
            const QIcon fromFile(QFile::decodeName(file));
            g_free(file);
            if (!fromFile.isNull())
                return fromFile;
        }
    } else if (named && G_IS_THEMED_ICON(named)) {
        // Themed icons list names from most to least specific; the first one the current theme
        // provides wins.
        for (const gchar* const* name = g_themed_icon_get_names(G_THEMED_ICON(named)); *name;
             ++name) {
            const QIcon fromTheme = QIcon::fromTheme(QString::fromUtf8(*name));
            if (!fromTheme.isNull())
                return fromTheme;
        }
    }
    // Reached for a plain executable, an entry without an icon, or an icon that neither its file
    // nor the theme could supply.
    return genericApplicationIcon();
}

} // namespace DesktopApplications
