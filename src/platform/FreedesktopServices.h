#pragma once

#include "DesktopServices.h"

// The desktop services as the freedesktop.org standards define them: the file manager over
// D-Bus, the Trash specification and desktop entries.
class FreedesktopServices : public DesktopServices
{
public:
    void revealInFileManager(const QString& path) override;
    bool trashItem(const QString& path, QString* reason = nullptr) override;
    bool openFileWith(const QString& documentPath, const QString& applicationPath) override;
    bool openDocument(const QString& path) override;
    bool openUrl(const QUrl& url) override;
};
