// Check References and the renames that keep references right read every style sheet and page
// of a theme (and the Sass and Less sheets that build them), as the theme's author or any download
// left them.

#include "FuzzCheck.h"
#include "ReferenceScanner.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
using References::Language;

// The line (from 1) at each offset, counted the plain way: LF, CR LF and a lone CR end a line.
std::vector<int> linesAt(QByteArrayView bytes)
{
    std::vector<int> lines(std::size_t(bytes.size()) + 1);
    int line = 1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        lines[std::size_t(i)] = line;
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++line;
    }
    lines[std::size_t(bytes.size())] = line;
    return lines;
}

void check(const std::vector<References::WrittenReference>& found, QByteArrayView bytes,
           const std::vector<int>& lines)
{
    qsizetype previousEnd = 0;
    for (const References::WrittenReference& reference : found) {
        // In file order, each one within the file, never overlapping another, trimmed.
        FUZZ_CHECK(reference.length > 0);
        FUZZ_CHECK(reference.offset >= previousEnd);
        FUZZ_CHECK(reference.offset + reference.length <= bytes.size());
        FUZZ_CHECK(!References::isMarkupSpace(bytes[reference.offset]));
        FUZZ_CHECK(!References::isMarkupSpace(bytes[reference.offset + reference.length - 1]));
        FUZZ_CHECK(reference.line == lines[std::size_t(reference.offset)]);
        previousEnd = reference.offset + reference.length;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::vector<int> lines = linesAt(bytes);
    check(References::scanReferences(bytes, Language::Css), bytes, lines);
    check(References::scanReferences(bytes, Language::Html), bytes, lines);
    // Sass and Less sheets, read for their imports with "//" comments besides.
    check(References::scanFileReferences(bytes, QStringLiteral("a.scss")), bytes, lines);
    check(References::scanFileReferences(bytes, QStringLiteral("a.less")), bytes, lines);
    FUZZ_CHECK(References::scanReferences(bytes, Language::None).empty());
    return 0;
}
