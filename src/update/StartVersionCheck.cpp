/*
 * Starts the version check and acts on its result. doVersionCheck creates a socket owned by the
 * main window, which deletes itself once it finishes or fails to start. When a fetch succeeds,
 * DownloadComplete stores the published name and version in the shared globals, then opens the
 * new-version window only if that version is newer and no prompt is already open.
 */
#include "StartVersionCheck.h"

#include "NewVersionWindow.h"
#include "VersionCheck.h"
#include "VersionCheckSocket.h"

#include <QPointer>
#include <QWidget>

#ifndef VELLUMARY_VERSION_CHECK
#define VELLUMARY_VERSION_CHECK 1
#endif

namespace VersionCheck
{

bool isBuiltIn()
{
    return VELLUMARY_VERSION_CHECK != 0;
}

void doVersionCheck(QWidget* mainWindow, std::chrono::milliseconds deadline)
{
    const QUrl address = versionInfoAddress();
    if (!isBuiltIn() || address.isEmpty())
        return;
    auto* socket = new VersionCheckSocket(mainWindow);
    socket->setObjectName(QStringLiteral("VersionCheckSocket1"));
    socket->setDeadline(deadline);
    QPointer<QWidget> window(mainWindow);
    QObject::connect(socket, &VersionCheckSocket::DownloadComplete, socket,
                     [window](const QByteArray& body) {
                         if (window)
                             DownloadComplete(window, body);
                     });
    QObject::connect(socket, &VersionCheckSocket::finished, socket, &QObject::deleteLater);
    if (!socket->get(address))
        socket->deleteLater();
}

void DownloadComplete(QWidget* mainWindow, const QByteArray& body)
{
    const VersionText text = readVersionText(body);
    theAppName = text.appName;
    theVersionString = text.version;
    if (!isNewer(theVersionString))
        return;
    // This persists across calls, so while one prompt is open a later result opens no second one;
    // the guarded pointer clears itself when that window is destroyed.
    static QPointer<NewVersionWindow> prompt;
    if (prompt)
        return;
    prompt = new NewVersionWindow(promptText(theAppName), mainWindow);
    prompt->show();
}

} // namespace VersionCheck
