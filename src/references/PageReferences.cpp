#include "PageReferences.h"

#include "HtmlTokenizer.h"
#include "StyleSheetReferences.h"

#include <QByteArray>

#include <cstring>

namespace References
{
namespace
{

// The page's references, taken from its tags as the tokenizer reads them.
class Page : public HtmlReader
{
public:
    Page(QByteArrayView bytes, std::vector<WrittenReference>& found)
        : m_bytes(bytes), m_found(found)
    {
    }

    void startTag(QByteArrayView, const std::vector<HtmlAttribute>& attributes) override
    {
        for (const HtmlAttribute& attribute : attributes) {
            if (attribute.valueEnd <= attribute.valueBegin)
                continue;
            const QByteArrayView name = attribute.name;
            // SVG's older spelling of href is in the XLink namespace.
            if (isName(name, "href") || isName(name, "src") || isName(name, "poster") ||
                isName(name, "xlink:href"))
                addTrimmedReference(m_bytes, attribute.valueBegin, attribute.valueEnd, m_found);
            else if (isName(name, "srcset"))
                takeSrcset(attribute.valueBegin, attribute.valueEnd);
            else if (isName(name, "style"))
                takeStyleAttribute(attribute.valueBegin, attribute.valueEnd);
        }
    }

    void styleText(qsizetype begin, qsizetype end) override
    {
        if (end > begin)
            takeStyleSheet(m_bytes.sliced(begin, end - begin), begin);
    }

private:
    // Attribute names are ASCII, in any case.
    static bool isName(QByteArrayView name, const char* wanted)
    {
        return name.compare(QByteArrayView(wanted), Qt::CaseInsensitive) == 0;
    }

    // Candidates separated by commas, each an address up to white space, then descriptors up
    // to a comma outside parentheses; an address that ends in commas has no descriptors.
    void takeSrcset(qsizetype at, qsizetype end)
    {
        while (at < end) {
            while (at < end && (isMarkupSpace(m_bytes[at]) || m_bytes[at] == ','))
                ++at;
            qsizetype urlEnd = at;
            while (urlEnd < end && !isMarkupSpace(m_bytes[urlEnd]))
                ++urlEnd;
            qsizetype trimmed = urlEnd;
            while (trimmed > at && m_bytes[trimmed - 1] == ',')
                --trimmed;
            addTrimmedReference(m_bytes, at, trimmed, m_found);
            at = urlEnd;
            if (trimmed != urlEnd)
                continue;
            bool inParentheses = false;
            for (; at < end && (inParentheses || m_bytes[at] != ','); ++at) {
                if (m_bytes[at] == '(')
                    inParentheses = true;
                else if (m_bytes[at] == ')')
                    inParentheses = false;
            }
        }
    }

    void takeStyleSheet(QByteArrayView css, qsizetype offset)
    {
        const std::size_t first = m_found.size();
        findStyleSheetReferences(css, m_found);
        for (std::size_t k = first; k < m_found.size(); ++k)
            m_found[k].offset += offset;
    }

    // A style attribute may write CSS's own characters as character references, most of all
    // the quotes a browser writes as &quot; when it saves a page. Those are read as what they
    // stand for, and each reference found covers the bytes as written.
    void takeStyleAttribute(qsizetype begin, qsizetype end)
    {
        const QByteArrayView written = m_bytes.sliced(begin, end - begin);
        if (!written.contains('&')) {
            takeStyleSheet(written, begin);
            return;
        }
        QByteArray css;
        std::vector<qsizetype> writtenAt; // of each byte of css, then of its end
        for (qsizetype at = begin; at < end;) {
            qsizetype next = at + 1;
            int c = m_bytes[at] == '&' ? characterReference(at, end, &next) : -1;
            if (c < 0) {
                c = static_cast<unsigned char>(m_bytes[at]);
                next = at + 1;
            }
            css.append(char(c));
            writtenAt.push_back(at);
            at = next;
        }
        writtenAt.push_back(end);
        std::vector<WrittenReference> inCss;
        findStyleSheetReferences(css, inCss);
        for (const WrittenReference& reference : inCss) {
            const qsizetype from = writtenAt[std::size_t(reference.offset)];
            const qsizetype to = writtenAt[std::size_t(reference.offset + reference.length)];
            m_found.push_back({from, to - from, 0});
        }
    }

    // The ASCII character the reference at `at` stands for, numeric or one of the names CSS's
    // punctuation goes by, and where it ends; -1 for any other.
    int characterReference(qsizetype at, qsizetype end, qsizetype* next) const
    {
        static constexpr struct {
            const char* name;
            char character;
        } names[] = {{"quot;", '"'},  {"apos;", '\''},   {"amp;", '&'},  {"lt;", '<'},
                     {"gt;", '>'},    {"lpar;", '('},    {"rpar;", ')'}, {"sol;", '/'},
                     {"bsol;", '\\'}, {"colon;", ':'},   {"semi;", ';'}, {"comma;", ','},
                     {"Tab;", '\t'},  {"NewLine;", '\n'}};
        const QByteArrayView rest = m_bytes.sliced(at + 1, end - at - 1);
        if (rest.startsWith('#')) {
            const bool hex = rest.size() > 1 && (rest[1] == 'x' || rest[1] == 'X');
            qsizetype k = hex ? 2 : 1;
            int value = 0;
            const qsizetype digitsBegin = k;
            for (; k < rest.size() && value < 0x80; ++k) {
                const char c = rest[k];
                const int digit = (c >= '0' && c <= '9')          ? c - '0'
                                  : hex && (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                  : hex && (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                                  : -1;
                if (digit < 0)
                    break;
                value = value * (hex ? 16 : 10) + digit;
            }
            if (k == digitsBegin || value <= 0 || value >= 0x80 || k >= rest.size() ||
                rest[k] != ';')
                return -1;
            *next = at + 1 + k + 1;
            return value;
        }
        for (const auto& named : names) {
            if (rest.startsWith(named.name)) {
                *next = at + 1 + qsizetype(std::strlen(named.name));
                return named.character;
            }
        }
        return -1;
    }

    QByteArrayView m_bytes;
    std::vector<WrittenReference>& m_found;
};

} // namespace

void findPageReferences(QByteArrayView bytes, std::vector<WrittenReference>& found)
{
    Page page(bytes, found);
    tokenizeHtml(bytes, page);
}

} // namespace References
