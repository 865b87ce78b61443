/*
 * Tests HttpResponseReader, which is fed raw response bytes and reports a state, a status and a
 * body, against a table of well-formed and malformed answers with a body bound of 4096 bytes. Each
 * row is fed once whole and once a byte at a time. After the last byte, closed() must give Done or
 * Failed. A separate test feeds an endless header block line by line and checks that the reader
 * fails just as the head reaches maximumHead.
 */
#include "HttpResponseReader.h"

#include <QTest>

using State = HttpResponseReader::State;

namespace
{
// Each reader is handed this as its largest accepted body; the rows at 4096 and 4097 bytes sit on
// either side of it.
constexpr qsizetype bodyBound = 4 * 1024;

QByteArray ok(const QByteArray& headers, const QByteArray& body)
{
    // Joins a 200 status line, the given header lines (each ending in CRLF) and the blank line
    // before the body; with no length header, only the connection closing marks the end of the
    // body.
    return "HTTP/1.1 200 OK\r\n" + headers + "\r\n" + body;
}
} // namespace

class HttpResponseReaderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answer_data();
    void answer();
    void endlessHeaders_failAtTheHeadBound();
};

void HttpResponseReaderTest::answer_data()
{
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<bool>("whole"); // read to its end once the server has hung up
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    // The text is 14 bytes, which the Content-Length 14 rows name exactly and the cut-short row
    // overstates by 6.
    const QByteArray text = "Vellumary\n1.1\n";
    QTest::addRow("length told") << ok("Content-Length: 14\r\n", text) << true << 200 << text;
    QTest::addRow("line feeds only")
        << QByteArray("HTTP/1.0 200 OK\nContent-Length: 14\n\n" + text) << true << 200 << text;
    QTest::addRow("until the server hangs up") << ok({}, text) << true << 200 << text;
    // Chunk sizes are hex: 4 bytes, then 5 bytes with an extension after ';'. A zero-size chunk
    // and an empty trailer follow and end the 9-byte body.
    QTest::addRow("chunked") << ok("Transfer-Encoding: chunked\r\n",
                                   "4\r\nVell\r\n5;x=y\r\numary\r\n0\r\n\r\n")
                             << true << 200 << QByteArray("Vellumary");
    // The interim 100 answer must be skipped, so the final status is 200.
    QTest::addRow("interim answer first")
        << QByteArray("HTTP/1.1 100 Continue\r\n\r\n" + ok("Content-Length: 14\r\n", text)) << true
        << 200 << text;
    QTest::addRow("redirect") << QByteArray("HTTP/1.1 302 Found\r\nLocation: /moved\r\n"
                                            "Content-Length: 0\r\n\r\n")
                              << true << 302 << QByteArray();
    QTest::addRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << true << 204
                                << QByteArray();
    QTest::addRow("body as long as allowed")
        << ok({}, QByteArray(bodyBound, 'x')) << true << 200 << QByteArray(bodyBound, 'x');

    QTest::addRow("not HTTP") << text << false << 0 << QByteArray();
    QTest::addRow("nothing") << QByteArray() << false << 0 << QByteArray();
    // The head is read, so the status is 200, but the body stops 6 bytes short of the told length,
    // so the reader fails and gives no body.
    QTest::addRow("cut short") << ok("Content-Length: 20\r\n", text) << false << 200
                               << QByteArray();
    QTest::addRow("headers cut short")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-") << false << 0 << QByteArray();
    // 4097 is one past bodyBound, so the told length alone makes the read fail even though only 14
    // body bytes follow.
    QTest::addRow("told length over the bound")
        << ok("Content-Length: 4097\r\n", text) << false << 200 << QByteArray();
    QTest::addRow("body over the bound")
        << ok({}, QByteArray(bodyBound + 1, 'x')) << false << 200 << QByteArray();
    // 0x800 is 2048 bytes and arrives in full. The next chunk announces 0x801 = 2049 more, and
    // 2048 + 2049 = 4097 passes the bound even though those bytes never come.
    QTest::addRow("chunks over the bound")
        << ok("Transfer-Encoding: chunked\r\n", "800\r\n" + QByteArray(2048, 'x') + "\r\n801\r\n")
        << false << 200 << QByteArray();
    // A transfer coding other than chunked alone is refused, even with chunked last.
    QTest::addRow("compressed") << ok("Transfer-Encoding: gzip, chunked\r\n", text) << false << 200
                                << QByteArray();
    QTest::addRow("lengths disagree")
        << ok("Content-Length: 14\r\nContent-Length: 15\r\n", text) << false << 200 << QByteArray();
    QTest::addRow("header line without a name")
        << ok(": x\r\n", text) << false << 200 << QByteArray();
    // 101 hands the connection over to another protocol, so the read fails although the status is
    // 101.
    QTest::addRow("switching protocols")
        << QByteArray("HTTP/1.1 101 Switching Protocols\r\n\r\n" + text) << false << 101
        << QByteArray();
}

void HttpResponseReaderTest::answer()
{
    QFETCH(QByteArray, response);
    QFETCH(bool, whole);
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    // The same whether the bytes come all at once or one by one.
    for (const qsizetype piece : {qMax<qsizetype>(response.size(), 1), qsizetype(1)}) {
        HttpResponseReader reader(bodyBound);
        for (qsizetype at = 0; at < response.size(); at += piece)
            reader.read(response.mid(at, piece));
        // closed() stands for the server hanging up after the last byte; rows marked whole must
        // then be Done and all others Failed.
        QCOMPARE(reader.closed(), whole ? State::Done : State::Failed);
        QCOMPARE(reader.body(), body);
        // The status is compared only for successful reads and for rows where no head was ever
        // parsed (0); for a failed read after a head, it is not checked.
        if (whole || status == 0)
            QCOMPARE(reader.status(), status);
    }
}

void HttpResponseReaderTest::endlessHeaders_failAtTheHeadBound()
{
    HttpResponseReader reader(bodyBound);
    const QByteArray line = "X-Padding: " + QByteArray(51, 'x') + "\r\n";
    qsizetype fed = 0;
    // The feed starts with a status line, then repeats the 64-byte padding line while read() still
    // answers Head; fed counts only the bytes taken while the head was still open.
    for (QByteArray bytes = "HTTP/1.1 200 OK\r\n"; reader.read(bytes) == State::Head; bytes = line)
        fed += bytes.size();
    // Together with the next check, this pins the failure to the last line that fits: the accepted
    // bytes stay within maximumHead but are less than one line short of it.
    QVERIFY(fed <= HttpResponseReader::maximumHead);
    QVERIFY(fed > HttpResponseReader::maximumHead - line.size());
    QCOMPARE(reader.state(), State::Failed);
    // Failed is final: further bytes leave the reader failed.
    QCOMPARE(reader.read(line), State::Failed);
}

QTEST_GUILESS_MAIN(HttpResponseReaderTest)
#include "tst_httpResponseReader.moc"
