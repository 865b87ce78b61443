#include "ThemeSearch.h"

#include "TextMatcher.h"
#include "ThemeWalk.h"

#include <optional>

namespace ThemeSearch
{

void searchTheme(const QString& folder, const QString& searchString, SearchMode mode,
                 const SearchCallbacks& callbacks)
{
    using namespace ThemeWalk;
    if (searchString.isEmpty() || folder.isEmpty())
        return;
    const TextMatcher matcher(searchString);
    const bool names = mode != SearchMode::Contents;
    const bool contents = mode != SearchMode::Names;
    ContentsReader reader;

    WalkCallbacks walk;
    walk.cancelled = callbacks.cancelled;
    if (callbacks.entryExamined)
        walk.entryExamined = [&](const ListedEntry& entry) { callbacks.entryExamined(entry.name); };
    walk.file = [&](int folderFd, const QString& prefix, const ListedEntry& entry) {
        const auto hit = [&] {
            if (callbacks.hit)
                callbacks.hit(entry.name, prefix + entry.name);
        };
        if (names && matcher.foundIn(entry.rawName))
            hit();
        if (contents) {
            const std::optional<QByteArrayView> bytes =
                reader.read(folderFd, entry.rawName.constData());
            if (bytes && matcher.foundIn(bytes->data(), std::size_t(bytes->size())))
                hit();
        }
    };
    walkTheme(folder, walk);
}

} // namespace ThemeSearch
