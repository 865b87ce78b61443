#pragma once

#include <QString>

class ReferenceIndex;

// What the commands need from the window that shows the theme, never its controls: the theme
// and the item it shows, the text edits it holds, and how it shows an item that changed.
class CommandHost
{
public:
    virtual ~CommandHost() = default;

    // The open theme folder; empty until one is opened.
    virtual QString themeFolder() const = 0;
    virtual bool hasSelection() const = 0;
    // The selected row's item path, or an empty string when no row is selected.
    virtual QString selectedPath() const = 0;
    // The selected row's name as the tree shows it.
    virtual QString selectedName() const = 0;

    // The text file whose edits the window shows; empty when none.
    virtual QString textFile() const = 0;
    // Saves pending edits of the shown text file, which stays shown. False when the user chose
    // to stay with edits that could not be saved.
    virtual bool commitTextFile() = 0;
    // The item was renamed: the shown text file and its earlier versions follow it.
    virtual void textFileRenamed(const QString& from, const QString& to) = 0;

    // The theme's references as it is on disk now; null when there is no theme.
    virtual const ReferenceIndex* freshReferenceIndex() = 0;
    // The references as last indexed in full; null while none is finished.
    virtual const ReferenceIndex* finishedReferenceIndex() = 0;
    // The theme's items changed: the references are indexed afresh.
    virtual void themeChanged() = 0;

    // Shows the folder as the theme, in place of the one shown, once the shown text file's
    // edits are saved; nothing changes when the user chose to stay with edits not saved.
    virtual void showTheme(const QString& folder) = 0;
    // Shows the selected item afresh from disk.
    virtual void reloadSelectedItem() = 0;
    // Lists the folder's row afresh and selects the item's row in it; false when the folder
    // has no row.
    virtual bool relistFolder(const QString& folderPath, const QString& itemPath) = 0;
    // The selected item has the new name and path: its row says so and it is shown afresh.
    virtual void selectedRenamed(const QString& name, const QString& path) = 0;
    // The selected item went to the Trash: its row goes and nothing is selected.
    virtual void selectedTrashed() = 0;
};
