#pragma once

#include "DesktopServices.h"

// The desktop services as the Linux desktop provides them: the file manager over D-Bus, the
// Trash folders of each mount, and the desktop entries of the installed applications.
class FreedesktopServices : public DesktopServices
{
public:
    void revealInFileManager(const QString& path) override;
    bool trashItem(const QString& path, QString* reason = nullptr) override;
    bool openFileWith(const QString& documentPath, const QString& applicationPath) override;
    bool openDocument(const QString& path) override;
    bool openUrl(const QUrl& url) override;
};
