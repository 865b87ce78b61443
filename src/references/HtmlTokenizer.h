#pragma once

#include <QByteArrayView>

#include <vector>

// Reading a page's markup as the HTML standard's tokenizer reads it, which is what decides the
// elements and attributes a browser builds: tags and their attributes (quoted, unquoted or
// bare, a repeated one dropped), comments with their odd endings ("<!-->", "--!>"), markup
// declarations and bogus comments, and the elements whose content is no markup (script,
// style, textarea, title, xmp, iframe, noembed, noframes, plaintext). A tag the page's end
// cuts off is dropped, as a browser drops it. Inside SVG and MathML the tokenizer reads on,
// until an HTML element breaks out.
namespace References
{

struct HtmlAttribute {
    QByteArrayView name;       // as written
    qsizetype valueBegin = -1; // the value's bytes in the page, without quotes;
    qsizetype valueEnd = -1;   // -1 for an attribute without a value
};

class HtmlReader
{
public:
    virtual ~HtmlReader() = default;
    // A start tag, its name as written.
    virtual void startTag(QByteArrayView name, const std::vector<HtmlAttribute>& attributes) = 0;
    // The text of a style element: bytes [begin, end) of the page.
    virtual void styleText(qsizetype begin, qsizetype end) = 0;
};

void tokenizeHtml(QByteArrayView page, HtmlReader& reader);

} // namespace References
