#pragma once

#include <QList>
#include <QString>

// One entry of a folder as the theme tree lists it.
struct FolderEntry {
    QString name;
    bool isDir = false; // a link to a folder counts as a folder
};

// The folder's entries sorted by name ignoring case, skipping hidden names (ItemPath).
// Cheaper than QDir's sorted listing for large folders: the lower-case sort key is made
// once per entry instead of once per comparison.
QList<FolderEntry> visibleEntries(const QString& folder);
