#pragma once

#include "FolderListing.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The walk through a theme folder that the search and the reference index share, and the
// reading of the files it meets.
namespace ThemeWalk
{

// Every file's name is tested, whatever its size; only files of at most this many bytes have
// their contents read. The limit keeps a stray video or archive from stalling the search
// while leaving room for any style sheet or script a theme holds.
constexpr std::int64_t ContentsLimit = 16 * 1024 * 1024;

// What a walk tells its user. Every callback may be empty.
struct WalkCallbacks {
    // Polled before each entry. True ends the walk of the folder that polled; its enclosing
    // folders poll again before their next entries, so a check that stays true ends the whole
    // walk and one that is true once ends one folder only.
    std::function<bool()> cancelled;
    // An entry (file or folder) is about to be examined.
    std::function<void(const ListedEntry& entry)> entryExamined;
    // A file to examine: the open folder holding it, that folder's path ending in "/", and the
    // entry itself.
    std::function<void(int folderFd, const QString& folderPrefix, const ListedEntry& entry)> file;
};

// Walks folder and everything below it, in name order ignoring case (as QDir::Name |
// QDir::IgnoreCase lists it), folders depth first. Hidden files and folders (names beginning
// with ".") are left out with all they hold, as the tree hides them. Only what listFolder() lists
// is met: links to files are files, links to folders are not entered, names that are not valid
// UTF-8 are passed over. A folder that cannot be listed, or that holds itself (a folder mounted
// inside itself), is passed over.
void walkTheme(const QString& folder, const WalkCallbacks& callbacks);

// Reads whole files into one buffer that is reused from file to file.
class ContentsReader
{
public:
    // The bytes of the open folder's entry `name`, as large as the file was when opened; nothing
    // when it is not a regular file, is larger than ContentsLimit or cannot be read. The view
    // lasts until the next read.
    std::optional<QByteArrayView> read(int folderFd, const char* name);

private:
    char* bufferFor(std::size_t size);

    std::unique_ptr<char[]> m_buffer;
    std::size_t m_bufferSize = 0;
};

} // namespace ThemeWalk
