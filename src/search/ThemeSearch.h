#pragma once

#include <QString>

#include <functional>

// The theme search engine: a depth-first walk of a folder that tests each file's
// name, its contents or both against a search text. It needs no window: the search window
// passes callbacks that update its status line, append results and poll the
// cancel key.
namespace ThemeSearch
{

enum class SearchMode { Names, Contents, Both };

struct SearchCallbacks {
    // An entry (file or folder) is about to be examined.
    std::function<void(const QString& name)> entryExamined;
    // A file matched: its name and its absolute path.
    std::function<void(const QString& name, const QString& path)> hit;
    // Polled before each entry. True ends the scan of the folder that polled; its enclosing
    // folders poll again before their next entries, so a check that stays true ends the whole
    // search and one that is true once ends one folder only.
    std::function<bool()> cancelled;
};

// Searches folder and everything below it, in name order ignoring case (as QDir::Name |
// QDir::IgnoreCase lists it), folders depth first. Hidden files and folders (names beginning
// with ".") are left out with all they hold, as the tree hides them. Only regular files are tested;
// symbolic links to files are followed, symbolic links to folders are not entered, whatever the
// file system; names that are not valid UTF-8 are passed over. An entry that cannot be read, or
// that vanished since its folder was listed, has its contents test skipped; a folder that
// cannot be listed is passed over. Every callback may be empty.
void searchTheme(const QString& folder, const QString& searchString, SearchMode mode,
                 const SearchCallbacks& callbacks);

} // namespace ThemeSearch
