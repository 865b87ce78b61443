/*
 * Parses one HTTP/1.x response from bytes fed in batches of any size. read() gives each batch
 * first to readHead, which gathers lines up to the blank line that ends a head, skips interim 1xx
 * heads, and uses takeHead and chooseFraming to settle how the body is framed. What is left of the
 * same batch then goes to readBody, which reads by Content-Length, by chunked coding, or until the
 * connection closes. closed() ends an until-closed body. Any passed bound or malformed input calls
 * fail(), and read() then takes nothing more.
 */
#include "HttpResponseReader.h"

#include <optional>

namespace
{
// A chunk-size line is a few hex digits and perhaps an extension; nothing honest is longer.
constexpr qsizetype maximumChunkLine = 256;

// An interim answer, after which the real one follows. 101 is none: the connection would go on
// in another protocol.
bool isInterim(int status)
{
    // For example, 100 and 103 are interim; 101 and 200 are not.
    return status >= 100 && status < 200 && status != 101;
}

QByteArray withoutLineEnd(QByteArray line)
{
    // The LF is stripped first and then a CR before it, so both CRLF and bare LF line ends work.
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "HTTP/1.x 200 OK": the status code, or 0 when the line is no such status line.
int statusOf(const QByteArray& line)
{
    // "HTTP/1.1 200" is the shortest form: the minor version digit is at 7, a space at 8 and the
    // code at 9 to 11. A reason phrase must be set off by a space at 12.
    if (line.size() < 12 || !line.startsWith("HTTP/1.") || !isDigit(line.at(7)) ||
        line.at(8) != ' ' || (line.size() > 12 && line.at(12) != ' '))
        return 0;
    int status = 0;
    for (qsizetype i = 9; i < 12; ++i) {
        if (!isDigit(line.at(i)))
            return 0;
        status = status * 10 + (line.at(i) - '0');
    }
    return status;
}
} // namespace

HttpResponseReader::HttpResponseReader(qsizetype maximumBody) : m_maximumBody(maximumBody) {}

HttpResponseReader::State HttpResponseReader::read(const QByteArray& bytes)
{
    // readHead advances `used` past the head, so readBody starts at the first body byte of the
    // same batch.
    qsizetype used = 0;
    if (m_state == State::Head)
        readHead(bytes, used);
    if (m_state == State::Body)
        readBody(bytes, used);
    return m_state;
}

HttpResponseReader::State HttpResponseReader::closed()
{
    // Only an until-closed body may end with the connection. A close in the head, in the middle of
    // a length-framed body or inside a chunk is a failure, and Done stays Done.
    if (m_state == State::Body && m_framing == Framing::UntilClosed)
        m_state = State::Done;
    else if (m_state != State::Done)
        fail();
    return m_state;
}

QByteArray HttpResponseReader::header(const QByteArray& name) const
{
    // takeHead stores names in lower case, so the lookup ignores case. The first match wins, and a
    // missing header gives an empty array.
    const QByteArray wanted = name.toLower();
    for (const auto& [headerName, value] : m_headers) {
        if (headerName == wanted)
            return value;
    }
    return {};
}

void HttpResponseReader::readHead(const QByteArray& bytes, qsizetype& used)
{
    while (m_state == State::Head && used < bytes.size()) {
        const qsizetype lineEnd = bytes.indexOf('\n', used);
        const qsizetype end = lineEnd < 0 ? bytes.size() : lineEnd + 1;
        // The check runs before appending and counts interim heads too, so the head bytes kept
        // never pass maximumHead.
        if (m_headBytes + (end - used) > maximumHead)
            return fail();
        // This is where the line being finished starts in m_head: after its last newline, or at 0
        // when no newline is there yet.
        const qsizetype lineStart = m_head.lastIndexOf('\n') + 1;
        m_head.append(bytes.constData() + used, end - used);
        m_headBytes += end - used;
        used = end;
        if (lineEnd < 0)
            return; // the line goes on in later bytes

        const bool blankLine = withoutLineEnd(m_head.mid(lineStart)).isEmpty();
        if (!blankLine)
            continue;
        // A blank line at the start of m_head means no status line has come yet.
        if (lineStart == 0) {
            m_head.clear(); // blank lines before the status line are skipped
            continue;
        }
        // m_head is emptied before parsing, so the next head after an interim one starts fresh.
        const QByteArray head = std::exchange(m_head, {});
        if (!takeHead(head))
            return fail();
        // The state stays Head, so the loop goes on reading the next head from the same bytes.
        if (isInterim(m_status))
            continue; // the real answer follows
        if (!chooseFraming())
            return fail();
    }
}

bool HttpResponseReader::takeHead(const QByteArray& head)
{
    const QList<QByteArray> lines = head.split('\n');
    m_status = statusOf(withoutLineEnd(lines.first()));
    // The headers of an earlier interim head are dropped here.
    m_headers.clear();
    if (m_status == 0)
        return false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = withoutLineEnd(lines.at(i));
        if (line.isEmpty())
            continue;
        // The text is joined to the previous header's value with one space. A fold before any
        // header is malformed.
        if (line.startsWith(' ') || line.startsWith('\t')) {
            // An old-style continuation of the header above.
            if (m_headers.isEmpty())
                return false;
            m_headers.last().second += ' ' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed().toLower();
        // This rejects a line that has no colon or that starts with one.
        if (colon <= 0 || name.isEmpty())
            return false;
        m_headers.append({name, line.mid(colon + 1).trimmed()});
    }
    return true;
}

bool HttpResponseReader::chooseFraming()
{
    // Only 101 and codes under 100 still reach this point.
    if (m_status < 200)
        return false; // the connection would go on in another protocol
    // These responses carry no body, whatever their headers say.
    if (m_status == 204 || m_status == 304) {
        m_state = State::Done;
        return true;
    }
    // Transfer-Encoding outranks Content-Length. Only the single value "chunked" is taken, so
    // "gzip, chunked" fails.
    const QByteArray coding = header("transfer-encoding").toLower();
    if (!coding.isEmpty()) {
        if (coding != "chunked")
            return false; // compressed or layered codings are not asked for, nor taken
        m_framing = Framing::Chunked;
        m_state = State::Body;
        return true;
    }
    // Every Content-Length given (one header may list several) must tell the same length.
    std::optional<qint64> length;
    for (const auto& [name, value] : std::as_const(m_headers)) {
        if (name != "content-length")
            continue;
        // "Content-Length: 42, 42" gives 42. "42, 43", or a second header telling 43, fails.
        for (const QByteArray& item : value.split(',')) {
            bool ok = false;
            const qint64 told = item.trimmed().toLongLong(&ok);
            if (!ok || told < 0 || (length && *length != told))
                return false;
            length = told;
        }
    }
    // Without a length the body runs until closed(); readBody bounds it instead.
    if (!length) {
        m_framing = Framing::UntilClosed;
        m_state = State::Body;
        return true;
    }
    // An oversized length fails before any body byte is kept.
    if (*length > m_maximumBody)
        return false;
    m_framing = Framing::Length;
    m_length = qsizetype(*length);
    m_state = m_length == 0 ? State::Done : State::Body;
    return true;
}

void HttpResponseReader::readBody(const QByteArray& bytes, qsizetype from)
{
    const qsizetype available = bytes.size() - from;
    switch (m_framing) {
    case Framing::Length: {
        // Bytes past the told length are ignored.
        const qsizetype taken = qMin(available, m_length - m_body.size());
        m_body.append(bytes.constData() + from, taken);
        if (m_body.size() == m_length)
            m_state = State::Done;
        break;
    }
    case Framing::UntilClosed:
        // The bound is checked before appending, so m_body never passes m_maximumBody.
        if (m_body.size() + available > m_maximumBody)
            return fail();
        m_body.append(bytes.constData() + from, available);
        break;
    case Framing::Chunked:
        readChunked(bytes, from);
        break;
    }
}

void HttpResponseReader::readChunked(const QByteArray& bytes, qsizetype from)
{
    qsizetype at = from;
    while (m_state == State::Body && at < bytes.size()) {
        if (m_chunkPart == ChunkPart::Data) {
            // A chunk's data may span several batches; m_chunkLeft carries what remains between
            // them.
            const qsizetype taken = qMin(m_chunkLeft, bytes.size() - at);
            m_body.append(bytes.constData() + at, taken);
            at += taken;
            m_chunkLeft -= taken;
            if (m_chunkLeft == 0)
                m_chunkPart = ChunkPart::DataEnd;
            continue;
        }
        // The size line before each chunk, and the line break after its data.
        const qsizetype lineEnd = bytes.indexOf('\n', at);
        const qsizetype end = lineEnd < 0 ? bytes.size() : lineEnd + 1;
        // A partial line waits in m_chunkLine for later bytes, within maximumChunkLine.
        if (m_chunkLine.size() + (end - at) > maximumChunkLine)
            return fail();
        m_chunkLine.append(bytes.constData() + at, end - at);
        at = end;
        if (lineEnd < 0)
            return;
        const QByteArray line = withoutLineEnd(std::exchange(m_chunkLine, {}));
        // After the data only an empty line may follow; anything else means the told size was
        // wrong.
        if (m_chunkPart == ChunkPart::DataEnd) {
            if (!line.isEmpty())
                return fail();
            m_chunkPart = ChunkPart::Size;
        } else if (!takeChunkSize(line)) {
            return fail();
        }
    }
}

bool HttpResponseReader::takeChunkSize(const QByteArray& line)
{
    const qsizetype extension = line.indexOf(';');
    // For example, "1A;name=x" gives the digits "1A", which read as 26.
    const QByteArray digits = (extension < 0 ? line : line.left(extension)).trimmed();
    // At most 8 hex digits keeps a size below 16^8.
    if (digits.isEmpty() || digits.size() > 8)
        return false;
    qsizetype size = 0;
    for (const char c : digits) {
        const int digit = isDigit(c)               ? c - '0'
                          : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                   : -1;
        if (digit < 0)
            return false;
        size = size * 16 + digit;
    }
    if (size == 0) {
        // The loop in readChunked then stops, so any trailers and bytes after them are never read.
        m_state = State::Done; // the last chunk; trailers after it are of no use here
        return true;
    }
    // The whole body, counted across chunks, must stay within m_maximumBody.
    if (m_body.size() + size > m_maximumBody)
        return false;
    m_chunkLeft = size;
    m_chunkPart = ChunkPart::Data;
    return true;
}

void HttpResponseReader::fail()
{
    // Buffered data is dropped; the status and headers stay as they were.
    m_state = State::Failed;
    m_head.clear();
    m_chunkLine.clear();
    m_body.clear();
}
