#include "PageReferences.h"

#include "CondensedPage.h"
#include "StyleSheetReferences.h"

#include <QByteArray>

#include <gumbo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace References
{
namespace
{

bool isHtmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// The parser allocates for every token, node and attribute, and frees it all when the tree is
// destroyed: handing out memory from large blocks, all freed at once, makes that cheap.
class ParserMemory
{
public:
    ~ParserMemory()
    {
        for (char* block : m_blocks)
            std::free(block);
    }
    static void* allocate(void* self, size_t size)
    {
        return static_cast<ParserMemory*>(self)->take(size);
    }
    static void release(void*, void*) {}

private:
    void* take(size_t size)
    {
        size = (size + 15) & ~size_t(15);
        if (m_left < size) {
            const size_t blockSize = std::max<size_t>(size, 64 * 1024);
            auto* block = static_cast<char*>(std::malloc(blockSize));
            if (!block)
                qFatal("Out of memory while reading a page");
            m_blocks.push_back(block);
            m_next = block;
            m_left = blockSize;
        }
        void* at = m_next;
        m_next += size;
        m_left -= size;
        return at;
    }
    std::vector<char*> m_blocks;
    char* m_next = nullptr;
    size_t m_left = 0;
};

// The parser's tree, destroyed however the walk over it ends.
class ParsedPage
{
public:
    explicit ParsedPage(QByteArrayView page)
    {
        // The errors of a page are of no use here, and recording each costs an allocation.
        m_options.max_errors = 0;
        m_options.allocator = &ParserMemory::allocate;
        m_options.deallocator = &ParserMemory::release;
        m_options.userdata = &m_memory;
        m_output = gumbo_parse_with_options(&m_options, page.data(), size_t(page.size()));
    }
    ~ParsedPage() { gumbo_destroy_output(&m_options, m_output); }
    ParsedPage(const ParsedPage&) = delete;
    ParsedPage& operator=(const ParsedPage&) = delete;

    const GumboNode* document() const { return m_output->document; }

private:
    ParserMemory m_memory;
    GumboOptions m_options = kGumboDefaultOptions;
    GumboOutput* m_output = nullptr;
};

// The parser points into the bytes it reads for everything as written; a piece that lies
// elsewhere was made up by the parser and names nothing.
class Page
{
public:
    Page(QByteArrayView bytes, const CondensedPage& condensed, std::vector<WrittenReference>& found)
        : m_bytes(bytes), m_condensed(condensed), m_found(found)
    {
    }

    void takeAttribute(const GumboAttribute& attribute)
    {
        // An attribute written without a value has the parser point at its name instead.
        qsizetype begin = 0;
        qsizetype end = 0;
        if (!attribute.value || !*attribute.value ||
            !locate(attribute.original_value, &begin, &end))
            return;
        const char quote = m_bytes[begin];
        if (quote == '"' || quote == '\'') {
            ++begin;
            if (end > begin && m_bytes[end - 1] == quote)
                --end;
        }
        const char* name = attribute.name;
        if (isName(name, "href") || isName(name, "src") || isName(name, "poster"))
            addTrimmed(begin, end);
        else if (isName(name, "srcset"))
            takeSrcset(begin, end);
        else if (isName(name, "style"))
            takeStyleAttribute(begin, end);
    }

    void takeStyleText(const GumboText& text)
    {
        qsizetype begin = 0;
        qsizetype end = 0;
        if (locate(text.original_text, &begin, &end))
            takeStyleSheet(m_bytes.sliced(begin, end - begin), begin);
    }

private:
    static bool isName(const char* name, const char* wanted) { return qstricmp(name, wanted) == 0; }

    // Where in the page the piece of the parsed bytes is written.
    bool locate(const GumboStringPiece& piece, qsizetype* begin, qsizetype* end) const
    {
        const QByteArrayView parsed = m_condensed.bytes();
        const auto first = reinterpret_cast<quintptr>(parsed.data());
        const auto at = reinterpret_cast<quintptr>(piece.data);
        if (!piece.data || piece.length == 0 || at < first ||
            piece.length > size_t(parsed.size()) ||
            at - first > size_t(parsed.size()) - piece.length)
            return false;
        const auto offset = qsizetype(at - first);
        *begin = m_condensed.pageOffset(offset);
        *end = m_condensed.pageOffset(offset + qsizetype(piece.length));
        return true;
    }

    void addTrimmed(qsizetype begin, qsizetype end)
    {
        while (begin < end && isHtmlSpace(m_bytes[begin]))
            ++begin;
        while (end > begin && isHtmlSpace(m_bytes[end - 1]))
            --end;
        if (end > begin)
            m_found.push_back({begin, end - begin, 0});
    }

    // Candidates separated by commas, each an address up to white space, then descriptors up
    // to a comma outside parentheses; an address that ends in commas has no descriptors.
    void takeSrcset(qsizetype at, qsizetype end)
    {
        while (at < end) {
            while (at < end && (isHtmlSpace(m_bytes[at]) || m_bytes[at] == ','))
                ++at;
            qsizetype urlEnd = at;
            while (urlEnd < end && !isHtmlSpace(m_bytes[urlEnd]))
                ++urlEnd;
            qsizetype trimmed = urlEnd;
            while (trimmed > at && m_bytes[trimmed - 1] == ',')
                --trimmed;
            addTrimmed(at, trimmed);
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
    const CondensedPage& m_condensed;
    std::vector<WrittenReference>& m_found;
};

const GumboVector& childrenOf(const GumboNode& node)
{
    return node.type == GUMBO_NODE_DOCUMENT ? node.v.document.children : node.v.element.children;
}

} // namespace

void findPageReferences(QByteArrayView bytes, std::vector<WrittenReference>& found)
{
    // Without a tag there is nothing to parse; the parser counts offsets in 32 bits.
    if (!bytes.contains('<') || bytes.size() >= qsizetype(std::numeric_limits<unsigned>::max()))
        return;
    const CondensedPage condensed(bytes);
    const ParsedPage parsed(condensed.bytes());
    Page page(bytes, condensed, found);
    const std::size_t first = found.size();
    // A page may nest deeper than the call stack would go, so the tree is walked with a list.
    std::vector<const GumboNode*> pending{parsed.document()};
    while (!pending.empty()) {
        const GumboNode& node = *pending.back();
        pending.pop_back();
        if (node.type != GUMBO_NODE_DOCUMENT && node.type != GUMBO_NODE_ELEMENT &&
            node.type != GUMBO_NODE_TEMPLATE)
            continue;
        const GumboVector& children = childrenOf(node);
        if (node.type != GUMBO_NODE_DOCUMENT) {
            const GumboElement& element = node.v.element;
            for (unsigned k = 0; k < element.attributes.length; ++k)
                page.takeAttribute(*static_cast<const GumboAttribute*>(element.attributes.data[k]));
            if (element.tag == GUMBO_TAG_STYLE) {
                for (unsigned k = 0; k < children.length; ++k) {
                    const auto* child = static_cast<const GumboNode*>(children.data[k]);
                    if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE ||
                        child->type == GUMBO_NODE_CDATA)
                        page.takeStyleText(child->v.text);
                }
            }
        }
        for (unsigned k = 0; k < children.length; ++k)
            pending.push_back(static_cast<const GumboNode*>(children.data[k]));
    }

    // The parser copies an element, attributes and all, when it mends misnested formatting
    // tags: the same bytes are then found twice.
    const auto pageFound = found.begin() + std::ptrdiff_t(first);
    std::sort(pageFound, found.end(), [](const WrittenReference& a, const WrittenReference& b) {
        return a.offset < b.offset;
    });
    found.erase(std::unique(pageFound, found.end(),
                            [](const WrittenReference& a, const WrittenReference& b) {
                                return a.offset == b.offset;
                            }),
                found.end());
}

} // namespace References
