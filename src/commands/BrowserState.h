#pragma once

#include <QString>

#include <array>

// The one rule of what the window offers: which toolbar buttons and which menu items are
// enabled. The toolbar's state follows what happened (built, the window opened, a theme
// opened, an item selected or trashed: each step sets what it sets and leaves the rest); the
// menus' follow what is shown now. It knows no widget: the toolbar and the menus follow it.
class BrowserState
{
public:
    enum class Button {
        Open,
        Search,
        CheckReferences,
        SaveThemeCopy,
        Reveal,
        Rename,
        Trash,
        EditText,
        Find,
        EditPicture,
        Replace,
        Colors,
    };
    static constexpr int kButtons = 12;
    // The toolbar item's name ("Openbtn", "SearchTheme", ...).
    static QString nameOf(Button button);

    // What the selected row holds.
    enum class Selection {
        None,    // no row selected
        Gone,    // a row whose item is no longer on disk: the buttons stay as they were
        Folder,  // a folder
        Picture, // a file that opens as a picture
        Drawing, // a picture written as text: both the picture's and the text's commands
        Text,    // any other file, shown as text or as a note
    };

    enum class MenuItem {
        SaveThemeCopy,
        CheckReferences,
        SaveItemAs,
        Find,
        SelectAll,
        EarlierVersions,
        Copy,
        PagePreview,
    };

    // The toolbar as it is built.
    BrowserState();

    // The window opened: only Open and Colors stay on.
    void windowOpened();
    void themeOpened();
    void selected(Selection selection);
    // The selected item went to the Trash.
    void selectedTrashed();

    bool isEnabled(Button button) const;
    bool isEnabled(MenuItem item) const;

    // What the menus' rules look at.
    struct Shown {
        bool rowSelected = false;
        bool textShown = false;       // the text area is on screen
        bool textFileTied = false;    // the area shows a file, whose versions can be listed
        bool textSelected = false;    // text is selected in the focused area
        bool pictureSelected = false; // a picture (or drawing) is the selection
        bool previewAvailable = false;
    };
    const Shown& shown() const { return m_shown; }
    void setShown(const Shown& shown) { m_shown = shown; }

private:
    void set(std::initializer_list<Button> buttons, bool enabled);

    std::array<bool, kButtons> m_buttons{};
    bool m_themeOpen = false;
    Shown m_shown;
};
