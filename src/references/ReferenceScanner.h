#pragma once

#include "FileKinds.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

// Finding the places where a style sheet or an HTML page names another file. The scan works on
// the file's bytes as they are, so that an update can put new bytes in exactly the same place
// and leave every other byte of the file alone.
namespace References
{

using Language = FileKinds::ReferenceLanguage;

// What a file is read as, by its name in the table of file kinds: style sheets and HTML pages
// hold references; nothing else is read.
Language languageOf(const QString& fileName);

// One reference as written: the bytes between the quotes or parentheses, without surrounding
// white space, and the line (from 1) it starts on. Lines end at LF, CR LF or a lone CR.
struct WrittenReference {
    qsizetype offset = 0;
    qsizetype length = 0;
    int line = 0;
};

// Space, tab, LF, CR and FF: the white space of HTML and of CSS alike.
inline bool isMarkupSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Adds the reference written in bytes [begin, end) without the white space around it, as a
// browser reads an address; an empty one names nothing. The line is left for scanReferences.
void addTrimmedReference(QByteArrayView bytes, qsizetype begin, qsizetype end,
                         std::vector<WrittenReference>& found);

// In a style sheet: url(...) with or without quotes, @import "..." or @import url(...), and
// the strings of image-set(...), read as a browser reads them. In an HTML page, parsed as a
// browser parses it: href, src, srcset and poster attributes, and the same references in
// style attributes and <style> elements. Comments are passed over, and so are scripts. In
// file order.
std::vector<WrittenReference> scanReferences(QByteArrayView bytes, Language language);

// The references of the file by its name: a sheet that Sass or Less compiles refers by its
// imports only (see StyleImports.h), any other file as scanReferences() reads its language.
std::vector<WrittenReference> scanFileReferences(QByteArrayView bytes, const QString& fileName);

} // namespace References
