/*
 * Holds one enabled flag per toolbar button in an array indexed by the Button enum, plus a
 * theme-open flag and a snapshot of what is shown. Each event method switches only the buttons it
 * lists, so the resulting state depends on the order of calls. The exception is selected(), which
 * clears every button and rebuilds the set. Menu items keep no state of their own: they are
 * computed on request from the theme flag and the snapshot.
 */
#include "BrowserState.h"

namespace
{
using B = BrowserState::Button;

// The buttons of the three sets beside Open and Colors, which every set leaves on.
constexpr std::initializer_list<B> kAnyItem{B::Search, B::CheckReferences, B::SaveThemeCopy,
                                            B::Reveal, B::Rename,          B::Trash};
// The text set and the picture set are switched as whole groups by selected().
constexpr std::initializer_list<B> kTextOnly{B::EditText, B::Find};
constexpr std::initializer_list<B> kPictureOnly{B::EditPicture, B::Replace};
} // namespace

QString BrowserState::nameOf(Button button)
{
    // The entries are indexed by enum value, so they must stay in enum order: Trash (index 6) is
    // "Delete" and EditPicture (index 9) is "EditImage".
    static const std::array<QString, kButtons> names{QStringLiteral("Openbtn"),
                                                     QStringLiteral("SearchTheme"),
                                                     QStringLiteral("CheckReferences"),
                                                     QStringLiteral("Saveas"),
                                                     QStringLiteral("Reveal"),
                                                     QStringLiteral("Rename"),
                                                     QStringLiteral("Delete"),
                                                     QStringLiteral("EditText"),
                                                     QStringLiteral("Find"),
                                                     QStringLiteral("EditImage"),
                                                     QStringLiteral("Replace"),
                                                     QStringLiteral("Colors")};
    return names[std::size_t(button)];
}

BrowserState::BrowserState()
{
    // Starting from all on, construction leaves every button enabled except Search,
    // CheckReferences, SaveThemeCopy and Find.
    m_buttons.fill(true);
    set({B::Search, B::CheckReferences, B::SaveThemeCopy, B::Find}, false);
}

void BrowserState::windowOpened()
{
    set({B::Reveal, B::Rename, B::Trash, B::EditText, B::EditPicture, B::Replace}, false);
}

void BrowserState::themeOpened()
{
    // Nothing here clears the theme flag; the SaveThemeCopy and CheckReferences menu items read
    // it.
    m_themeOpen = true;
    set({B::Search, B::CheckReferences, B::SaveThemeCopy}, true);
}

void BrowserState::selected(Selection selection)
{
    // Gone returns before anything changes, so the buttons set by the previous selection remain.
    if (selection == Selection::Gone)
        return;
    // Every other selection starts from all off, which also clears the theme buttons until
    // kAnyItem turns them back on.
    m_buttons.fill(false);
    set({B::Open, B::Colors}, true);
    if (selection == Selection::None)
        return;
    set(kAnyItem, true);
    // Drawing gives text true and picture true, so both sets; Folder and Picture give picture
    // only; Text gives text only.
    const bool text = selection == Selection::Text || selection == Selection::Drawing;
    // A folder has the picture's set, as a picture does.
    const bool picture = !text || selection == Selection::Drawing;
    set(kTextOnly, text);
    set(kPictureOnly, picture);
}

// Trash, Find, Search and the theme buttons keep whatever state they had.
void BrowserState::selectedTrashed()
{
    set({B::Reveal, B::Rename, B::EditText, B::EditPicture, B::Replace}, false);
}

bool BrowserState::isEnabled(Button button) const
{
    return m_buttons[std::size_t(button)];
}

bool BrowserState::isEnabled(MenuItem item) const
{
    switch (item) {
    case MenuItem::SaveThemeCopy:
    case MenuItem::CheckReferences:
        return m_themeOpen;
    case MenuItem::SaveItemAs:
        return m_shown.rowSelected;
    case MenuItem::Find:
    case MenuItem::SelectAll:
        return m_shown.textShown;
    case MenuItem::EarlierVersions:
        return m_shown.textFileTied;
    case MenuItem::Copy:
        return m_shown.textSelected || m_shown.pictureSelected;
    case MenuItem::PagePreview:
        return m_shown.previewAvailable;
    }
    // Reached only for a value outside the listed enumerators.
    return false;
}

void BrowserState::set(std::initializer_list<Button> buttons, bool enabled)
{
    for (const Button button : buttons)
        m_buttons[std::size_t(button)] = enabled;
}
