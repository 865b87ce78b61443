/*
 * Finds a file's theme folder by climbing from the file's own folder towards the file system root.
 * At each folder it looks for a marker file or a style.css whose header marks a WordPress theme.
 * It stops before reaching the home folder or the root, and returns the file's own folder when no
 * folder matches.
 */
#include "ThemeRoot.h"

#include "ThemeConventions.h"
#include "ThemeWalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace
{

// Files whose presence alone marks a theme's root.
constexpr const char* kMarkers[] = {".git",      "package.json", "theme.json", "theme.toml",
                                    "hugo.toml", "config.toml",  "_config.yml"};

bool hasThemeHeader(const QString& folder)
{
    // Read without waiting on a pipe and within the theme walk's limit, as any theme file.
    const int folderFd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened counts as having no theme header.
    if (folderFd < 0)
        return false;
    ThemeWalk::ContentsReader reader;
    const std::optional<QByteArrayView> bytes = reader.read(folderFd, "style.css");
    ::close(folderFd);
    // Only a header of the WordPress kind marks a root.
    return bytes && References::themeKindMarkedBy(QStringLiteral("style.css"), *bytes) ==
                        References::ThemeKind::WordPress;
}

bool marksRoot(const QString& folder)
{
    const QDir dir(folder);
    for (const char* marker : kMarkers) {
        // QFileInfo::exists is also true for folders, so a .git folder counts.
        if (QFileInfo::exists(dir.filePath(QLatin1String(marker))))
            return true;
    }
    return hasThemeHeader(folder);
}

} // namespace

QString ThemeRoot::of(const QString& file)
{
    const QString own = QDir::cleanPath(QFileInfo(file).absolutePath());
    const QString home = QDir::cleanPath(QDir::homePath());
    // For /home/u/site/css/a.css with home /home/u, the loop checks /home/u/site/css, then
    // /home/u/site, and stops at /home/u without checking it.
    for (QString folder = own; folder != home && !QDir(folder).isRoot();) {
        if (marksRoot(folder))
            return folder;
        // The path() of a folder is its parent folder.
        folder = QFileInfo(folder).path();
    }
    return own;
}
