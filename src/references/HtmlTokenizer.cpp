/*
 * Walks a page's bytes once, from one '<' to the next, and hands each complete start tag, with its
 * attributes, and the text of each style element to an HtmlReader; end tags, comments and
 * declarations make no call. Each reading step takes the offset after what it has recognised and
 * returns the offset to go on from, or the page's size when the page ends inside it, so run()
 * keeps no position of its own. The only state kept from tag to tag is how deep the reading is
 * inside an svg or math element and which of the two opened it. That state decides whether script,
 * textarea and the other raw-text elements have their content skipped.
 */
#include "HtmlTokenizer.h"

#include "ReferenceScanner.h"

#include <cstring>

namespace References
{
namespace
{

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// Only ASCII letters are folded; bytes from 0x80 up must match exactly.
bool equalsCaseless(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k) {
        if (lower(a[k]) != lower(b[k]))
            return false;
    }
    return true;
}

bool isOneOf(QByteArrayView name, std::initializer_list<const char*> names)
{
    for (const char* candidate : names) {
        if (equalsCaseless(name, candidate))
            return true;
    }
    return false;
}

class Tokenizer
{
public:
    // The reader is held by reference and must outlive run().
    Tokenizer(QByteArrayView page, HtmlReader& reader) : s(page), n(page.size()), m_reader(reader)
    {
    }

    void run()
    {
        qsizetype i = 0;
        while (i < n) {
            // Text between tags is never looked at; only a '<' can start markup.
            const void* open = std::memchr(s.data() + i, '<', size_t(n - i));
            if (!open)
                return;
            i = static_cast<const char*>(open) - s.data();
            // A '<' as the page's last byte is text, and nothing follows it.
            if (i + 1 >= n)
                return;
            const char next = s[i + 1];
            if (next == '!')
                i = markupDeclaration(i + 2);
            else if (next == '?')
                i = bogusComment(i + 1);
            else if (next == '/')
                i = endTagOpen(i + 2);
            else if (isAsciiLetter(next))
                i = startTag(i + 1);
            else
                i += 1; // a '<' of text
        }
    }

private:
    // After "<!": a comment, or a DOCTYPE or anything else up to the next '>'.
    qsizetype markupDeclaration(qsizetype at)
    {
        // Only "<!--" opens a real comment; "<!DOCTYPE", "<![CDATA[" and the rest end at the first
        // '>'.
        if (at + 1 < n && s[at] == '-' && s[at + 1] == '-')
            return comment(at + 2);
        return bogusComment(at);
    }

    qsizetype bogusComment(qsizetype at)
    {
        const void* close = std::memchr(s.data() + at, '>', size_t(n - at));
        // With no '>' left, the rest of the page is the comment.
        return close ? static_cast<const char*>(close) - s.data() + 1 : n;
    }

    // After "<!--": "<!-->" and "<!--->" are whole comments; otherwise the comment ends at
    // "-->" or "--!>", however many dashes come before the '>'.
    qsizetype comment(qsizetype at)
    {
        if (at < n && s[at] == '>')
            return at + 1;
        if (at + 1 < n && s[at] == '-' && s[at + 1] == '>')
            return at + 2;
        // Each round finds the next '-' and needs a second one right after it; all further dashes
        // are taken, so "--->" ends the comment as "-->" does. In "--x" the loop's ++k after k =
        // end - 1 resumes the search at 'x'.
        for (qsizetype k = at; k + 1 < n; ++k) {
            const void* dash = std::memchr(s.data() + k, '-', size_t(n - k));
            if (!dash)
                return n;
            k = static_cast<const char*>(dash) - s.data();
            if (k + 1 >= n || s[k + 1] != '-')
                continue;
            qsizetype end = k + 2;
            while (end < n && s[end] == '-')
                ++end;
            if (end < n && s[end] == '>')
                return end + 1;
            if (end + 1 < n && s[end] == '!' && s[end + 1] == '>')
                return end + 2;
            k = end - 1;
        }
        return n;
    }

    // After "</".
    qsizetype endTagOpen(qsizetype at)
    {
        // "</>" is dropped altogether.
        if (at < n && s[at] == '>')
            return at + 1;
        // "</" before a non-letter, as in "</ p>", starts a bogus comment up to the next '>'.
        if (at >= n || !isAsciiLetter(s[at]))
            return bogusComment(at);
        Tag tag;
        const qsizetype after = readTag(at, tag);
        if (after < 0)
            return n;
        // Only an end tag named like the foreign root lowers the depth; at zero the page is read
        // as HTML again.
        if (m_foreign > 0 && equalsCaseless(tag.name, m_foreignRoot) && --m_foreign == 0)
            m_foreignRoot = nullptr;
        return after;
    }

    qsizetype startTag(qsizetype at)
    {
        Tag tag;
        const qsizetype after = readTag(at, tag);
        if (after < 0)
            return n; // cut off by the end of the page
        // Each complete start tag is reported, inside SVG or MathML too, before its name changes
        // any state.
        m_reader.startTag(tag.name, tag.attributes);
        const QByteArrayView name = tag.name;
        if (m_foreign > 0) {
            // An svg inside svg, or a math inside math, deepens the count, so the inner end tag
            // does not end foreign content; a self-closing one has no end tag to wait for.
            if (equalsCaseless(name, m_foreignRoot) && !tag.selfClosing)
                ++m_foreign;
            else if (breaksOutOfForeignContent(name))
                m_foreign = 0, m_foreignRoot = nullptr;
        }
        // An svg or math start tag outside foreign content begins it, unless it is written
        // self-closing, as in "<svg/>".
        if (m_foreign == 0 && !tag.selfClosing) {
            for (const char* root : {"svg", "math"}) {
                if (equalsCaseless(name, root)) {
                    m_foreign = 1;
                    m_foreignRoot = root;
                    return after;
                }
            }
        }
        // Style content is passed to the reader and skipped in HTML and foreign content alike;
        // reading resumes at the '<' of its end tag.
        if (equalsCaseless(name, "style")) {
            const qsizetype end = endTagOf("style", after);
            m_reader.styleText(after, end);
            return end;
        }
        if (m_foreign > 0)
            return after;
        if (isOneOf(name, {"script", "textarea", "title", "xmp", "iframe", "noembed", "noframes"}))
            return endTagOf(name, after);
        // Everything after a plaintext start tag is text, so nothing further is read.
        if (equalsCaseless(name, "plaintext"))
            return n;
        return after;
    }

    static bool breaksOutOfForeignContent(QByteArrayView name)
    {
        return isOneOf(
            name,
            {"b",      "big",  "blockquote", "body",  "br",   "center", "code",    "dd",   "div",
             "dl",     "dt",   "em",         "embed", "h1",   "h2",     "h3",      "h4",   "h5",
             "h6",     "head", "hr",         "i",     "img",  "li",     "listing", "menu", "meta",
             "nobr",   "ol",   "p",          "pre",   "ruby", "s",      "small",   "span", "strong",
             "strike", "sub",  "sup",        "table", "tt",   "u",      "ul",      "var"});
    }

    // Where the content of the element ends: at "</name" followed by white space, '/' or
    // '>', in any case; the page's end when there is none.
    qsizetype endTagOf(QByteArrayView name, qsizetype from) const
    {
        // k is set to each '<' in turn, and the loop's ++k moves the search past it.
        for (qsizetype k = from; k < n; ++k) {
            const void* open = std::memchr(s.data() + k, '<', size_t(n - k));
            if (!open)
                return n;
            k = static_cast<const char*>(open) - s.data();
            const qsizetype nameAt = k + 2;
            if (nameAt + name.size() > n || s[k + 1] != '/')
                continue;
            if (!equalsCaseless(s.sliced(nameAt, name.size()), name))
                continue;
            const qsizetype after = nameAt + name.size();
            // "</styles>" does not end a style element, "</STYLE >" does. The '<' is returned so
            // that run() reads the end tag itself.
            if (after >= n || isMarkupSpace(s[after]) || s[after] == '/' || s[after] == '>')
                return k;
        }
        return n;
    }

    struct Tag {
        QByteArrayView name;
        std::vector<HtmlAttribute> attributes;
        bool selfClosing = false;
    };

    // The tag whose name starts at `at`: the place after its '>', or -1 when the page ends
    // first.
    qsizetype readTag(qsizetype at, Tag& tag) const
    {
        qsizetype k = at;
        // The tag name runs to white space, '/' or '>': "<a/b>" is named a and has an attribute b.
        while (k < n && !isMarkupSpace(s[k]) && s[k] != '/' && s[k] != '>')
            ++k;
        tag.name = s.sliced(at, k - at);
        for (;;) {
            while (k < n && isMarkupSpace(s[k]))
                ++k;
            if (k >= n)
                return -1;
            if (s[k] == '>')
                return k + 1;
            // A '/' ends the tag only right before '>'; anywhere else it is passed over like white
            // space.
            if (s[k] == '/') {
                if (k + 1 < n && s[k + 1] == '>') {
                    tag.selfClosing = true;
                    return k + 2;
                }
                ++k;
                continue;
            }
            // A name's first character may be anything, '=' too.
            const qsizetype nameBegin = k++;
            // '=' ends a name only after the name's first byte: in "<a =x>" the attribute is named
            // "=x" and has no value.
            while (k < n && !isMarkupSpace(s[k]) && s[k] != '/' && s[k] != '>' && s[k] != '=')
                ++k;
            HtmlAttribute attribute{s.sliced(nameBegin, k - nameBegin)};
            while (k < n && isMarkupSpace(s[k]))
                ++k;
            if (k >= n)
                return -1;
            if (s[k] == '=') {
                ++k;
                while (k < n && isMarkupSpace(s[k]))
                    ++k;
                if (k >= n)
                    return -1;
                // A quoted value runs to the same quote, taking in '>' and white space, and no
                // space is needed after it.
                if (s[k] == '"' || s[k] == '\'') {
                    const void* close = std::memchr(s.data() + k + 1, s[k], size_t(n - k - 1));
                    if (!close)
                        return -1;
                    attribute.valueBegin = k + 1;
                    attribute.valueEnd = static_cast<const char*>(close) - s.data();
                    k = attribute.valueEnd + 1;
                } else if (s[k] == '>') {
                    // In "<a href=>" the value is empty and sits at the '>'.
                    attribute.valueBegin = attribute.valueEnd = k;
                } else {
                    // An unquoted value runs to white space or '>', so a '/' is kept: "<a
                    // href=x/>" has the value "x/" and is not self-closing.
                    attribute.valueBegin = k;
                    while (k < n && !isMarkupSpace(s[k]) && s[k] != '>')
                        ++k;
                    if (k >= n)
                        return -1;
                    attribute.valueEnd = k;
                }
            }
            add(tag, attribute);
        }
    }

    // A name given twice keeps its first value.
    static void add(Tag& tag, const HtmlAttribute& attribute)
    {
        // Names are compared without ASCII case, so "HREF" after "href" is dropped.
        for (const HtmlAttribute& earlier : tag.attributes) {
            if (equalsCaseless(earlier.name, attribute.name))
                return;
        }
        tag.attributes.push_back(attribute);
    }

    QByteArrayView s;
    qsizetype n;
    HtmlReader& m_reader;
    int m_foreign = 0; // how deep inside SVG or MathML
    // Points at the literal "svg" or "math" that opened foreign content; null while m_foreign is
    // zero.
    const char* m_foreignRoot = nullptr;
};

} // namespace

void tokenizeHtml(QByteArrayView page, HtmlReader& reader)
{
    // Each call uses a fresh tokenizer, so no foreign-content state carries over from an earlier
    // page.
    Tokenizer(page, reader).run();
}

} // namespace References
