#pragma once

#include "VersionCheckSocket.h"

class QByteArray;
class QWidget;

namespace VersionCheck
{

// Starts fetching the version text for the main window and returns at once. When it tells of
// a newer version, the new-version window asks the user; every other outcome is silent.
// Nothing happens when the check was left out of this build or the maker's site is empty.
void doVersionCheck(QWidget* mainWindow,
                    std::chrono::milliseconds deadline = VersionCheckSocket::defaultDeadline);
// What a fetched version text leads to: remembered, and a newer version offered.
void DownloadComplete(QWidget* mainWindow, const QByteArray& body);
// False when the program was built without the version check.
bool isBuiltIn();

} // namespace VersionCheck
