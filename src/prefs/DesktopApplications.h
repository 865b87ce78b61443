#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

// The applications of the desktop as GIO knows them: desktop entries in the XDG data folders'
// "applications" folders, and the MIME associations that name a default for a type. An
// application the user chose elsewhere may also be a plain executable file.
namespace DesktopApplications
{

// The folders that hold desktop entries, the user's own first, in the order GIO searches them.
QStringList applicationFolders();

// The desktop entry the MIME associations name as the default for the type; empty when none.
QString defaultFor(const QString& mimeType);

// Whether the program can launch the file: a desktop entry GIO accepts, or an executable file.
bool isApplication(const QString& path);

// The name the user knows the application by: a desktop entry's Name, else the file's name.
QString displayName(const QString& path);

// The application's icon from its desktop entry; the generic application icon when it has none.
QIcon icon(const QString& path);

} // namespace DesktopApplications
