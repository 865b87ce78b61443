#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <utility>

// Reads one HTTP/1.x response as its bytes arrive, within fixed bounds: the status line and the
// headers together may not pass maximumHead bytes, and the body may not pass the given size.
// Whatever passes a bound, is not HTTP, or uses a transfer coding other than chunked makes the
// reading fail at once, so a server cannot make it keep more than that.
class HttpResponseReader
{
public:
    enum class State {
        Head,   // status line and headers still to come
        Body,   // headers read, body still to come
        Done,   // the whole response is read
        Failed, // not an HTTP response this reader takes; nothing more is read
    };

    static constexpr qsizetype maximumHead = 8 * 1024;

    explicit HttpResponseReader(qsizetype maximumBody);

    // Takes the next bytes from the connection.
    State read(const QByteArray& bytes);
    // The connection has ended: a body without a told length ends with it.
    State closed();

    State state() const { return m_state; }
    // Once the headers are read: the status code and the first value of a header (its name in
    // any case), without surrounding blanks.
    int status() const { return m_status; }
    QByteArray header(const QByteArray& name) const;
    const QByteArray& body() const { return m_body; }

private:
    enum class Framing { Length, Chunked, UntilClosed };
    enum class ChunkPart { Size, Data, DataEnd };

    void readHead(const QByteArray& bytes, qsizetype& used);
    bool takeHead(const QByteArray& head);
    bool chooseFraming();
    void readBody(const QByteArray& bytes, qsizetype from);
    void readChunked(const QByteArray& bytes, qsizetype from);
    bool takeChunkSize(const QByteArray& line);
    void fail();

    const qsizetype m_maximumBody;
    State m_state = State::Head;
    qsizetype m_headBytes = 0; // every head so far, interim ones included
    QByteArray m_head;
    int m_status = 0;
    QList<std::pair<QByteArray, QByteArray>> m_headers;
    Framing m_framing = Framing::UntilClosed;
    qsizetype m_length = 0;
    ChunkPart m_chunkPart = ChunkPart::Size;
    QByteArray m_chunkLine;
    qsizetype m_chunkLeft = 0;
    QByteArray m_body;
};
