#include "ReferenceScanner.h"

#include "PageReferences.h"
#include "StyleImports.h"
#include "StyleSheetReferences.h"

#include <cstring>

namespace References
{

void addTrimmedReference(QByteArrayView bytes, qsizetype begin, qsizetype end,
                         std::vector<WrittenReference>& found)
{
    while (begin < end && isMarkupSpace(bytes[begin]))
        ++begin;
    while (end > begin && isMarkupSpace(bytes[end - 1]))
        --end;
    if (end > begin)
        found.push_back({begin, end - begin, 0});
}

Language languageOf(const QString& fileName)
{
    return FileKinds::ofName(fileName).references;
}

namespace
{

void numberLines(QByteArrayView bytes, std::vector<WrittenReference>& found)
{
    // Found in file order, so the line count goes through the file once. Only a file with a
    // CR in it needs each byte looked at: in others a line is what follows each LF.
    const char* const data = bytes.data();
    // An empty view may have no data at all, which memchr must not be given.
    const bool hasCr = !bytes.isEmpty() && std::memchr(data, '\r', size_t(bytes.size())) != nullptr;
    int line = 1;
    qsizetype at = 0;
    for (WrittenReference& reference : found) {
        if (hasCr) {
            for (; at < reference.offset; ++at) {
                const char c = data[at];
                if (c == '\n' || (c == '\r' && (at + 1 >= bytes.size() || data[at + 1] != '\n')))
                    ++line;
            }
        } else {
            while (const void* lf = std::memchr(data + at, '\n', size_t(reference.offset - at))) {
                at = static_cast<const char*>(lf) - data + 1;
                ++line;
            }
            at = reference.offset;
        }
        reference.line = line;
    }
}

} // namespace

std::vector<WrittenReference> scanReferences(QByteArrayView bytes, Language language)
{
    std::vector<WrittenReference> found;
    if (language == Language::Css)
        findStyleSheetReferences(bytes, found);
    else if (language == Language::Html)
        findPageReferences(bytes, found);
    numberLines(bytes, found);
    return found;
}

std::vector<WrittenReference> scanFileReferences(QByteArrayView bytes, const QString& fileName)
{
    if (styleSourceOf(fileName) == StyleSource::None)
        return scanReferences(bytes, languageOf(fileName));
    std::vector<WrittenReference> found;
    findStyleImports(bytes, found);
    numberLines(bytes, found);
    return found;
}

} // namespace References
