#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

// Finding the places where a style sheet or an HTML page names another file. The scan works on
// the file's bytes as they are, so that an update can put new bytes in exactly the same place
// and leave every other byte of the file alone.
namespace References
{

enum class Language { None, Css, Html };

// What a file is read as, by its name: style sheets and HTML pages hold references; nothing
// else is read.
Language languageOf(const QString& fileName);

// One reference as written: the bytes between the quotes or parentheses, without surrounding
// white space, and the line (from 1) it starts on. Lines end at LF, CR LF or a lone CR.
struct WrittenReference {
    qsizetype offset = 0;
    qsizetype length = 0;
    int line = 0;
};

// In a style sheet: url(...) with or without quotes, and @import "..." or @import url(...).
// In an HTML page: href, src and srcset attributes, url(...) in style attributes and in
// <style> blocks. Comments are passed over, and so are script blocks. In file order.
std::vector<WrittenReference> scanReferences(QByteArrayView bytes, Language language);

} // namespace References
