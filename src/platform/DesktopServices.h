#pragma once

#include <QString>
#include <QUrl>

#include <memory>

// What the desktop does for the program outside its own windows: the file manager, the
// Trash and the applications that open documents. Tests install a scripted implementation.
class DesktopServices
{
public:
    virtual ~DesktopServices() = default;

    // Shows the item selected in the file manager.
    virtual void revealInFileManager(const QString& path) = 0;
    // Moves the item to the Trash; false, with the reason when one is asked for, when it
    // could not be moved.
    virtual bool trashItem(const QString& path, QString* reason = nullptr) = 0;
    // Opens the document with an application: a desktop entry or an executable.
    virtual bool openFileWith(const QString& documentPath, const QString& applicationPath) = 0;
    // Opens the document in its default application.
    virtual bool openDocument(const QString& path) = 0;
    virtual bool openUrl(const QUrl& url) = 0;

    // The services in use; main() installs the desktop ones, tests their scripted ones.
    static DesktopServices& instance();
    static void install(std::shared_ptr<DesktopServices> services);
};
