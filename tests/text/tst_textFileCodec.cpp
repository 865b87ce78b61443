/*
 * Checks the codec that turns file bytes into editor text and back. decodeTextFile reports the
 * text, its encoding, its most common line ending and whether it looks binary; encodeTextFile must
 * return the same bytes for untouched text, keep the file's encoding and BOM for edited text, and
 * return nothing when the text cannot be stored. One shared row table feeds both the decode test
 * and the round-trip test, and a last test checks that CodeArea gives back every character it
 * loads.
 */
#include "CodeArea.h"
#include "TextFileCodec.h"

#include <QTest>

using Encoding = TextFileFormat::Encoding;
using LineEnding = TextFileFormat::LineEnding;

// QtTest runs each _data slot before the test slot of the same name to fill its rows.
class TextFileCodecTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decode_readsEncodingAndLineEnding_data();
    void decode_readsEncodingAndLineEnding();
    void encode_untouchedTextGivesTheSameBytes_data();
    void encode_untouchedTextGivesTheSameBytes();
    void encode_editedTextKeepsTheFileForm_data();
    void encode_editedTextKeepsTheFileForm();
    void area_keepsEveryCharacter();
};

namespace
{

// Rows shared by the decode and round-trip tests; binary defaults to false, so only the nul-byte
// row sets it.
void addFileRows()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<LineEnding>("lineEnding");
    QTest::addColumn<bool>("binary");

    const auto row = [](const char* name, const QByteArray& bytes, const QString& text,
                        Encoding encoding, LineEnding ending, bool binary = false) {
        QTest::addRow("%s", name) << bytes << text << encoding << ending << binary;
    };
    // An empty file reports UTF-8 and LF, the same form as a file with no line break.
    row("empty", "", "", Encoding::Utf8, LineEnding::Lf);
    row("utf-8 lf", "a {\n}\n", "a {\n}\n", Encoding::Utf8, LineEnding::Lf);
    row("utf-8 multibyte", "\xE2\x82\xAC \xC3\xBC\n", QStringLiteral("\u20AC \u00FC\n"),
        Encoding::Utf8, LineEnding::Lf);
    row("utf-8 with bom, crlf",
        "\xEF\xBB\xBF"
        "a\r\nb\r\n",
        "a\r\nb\r\n", Encoding::Utf8Bom, LineEnding::CrLf);
    // Only the first BOM marks the encoding; the second stays in the text as U+FEFF.
    row("second bom is text", "\xEF\xBB\xBF\xEF\xBB\xBFx", QStringLiteral("\uFEFFx"),
        Encoding::Utf8Bom, LineEnding::Lf);
    row("crlf without final newline", "a\r\nb", "a\r\nb", Encoding::Utf8, LineEnding::CrLf);
    row("cr", "a\rb\r", "a\rb\r", Encoding::Utf8, LineEnding::Cr);
    row("no line break", "abc", "abc", Encoding::Utf8, LineEnding::Lf);
    row("latin-1", "caf\xE9\n", QStringLiteral("caf\u00E9\n"), Encoding::Latin1, LineEnding::Lf);
    row("latin-1 crlf", "\xA9 2004\r\nna\xEFve", QStringLiteral("\u00A9 2004\r\nna\u00EFve"),
        Encoding::Latin1, LineEnding::CrLf);
    // This row and the next two are not valid UTF-8, so the whole file is read as Latin-1 with one
    // character per byte.
    row("utf-8 sequence cut at the end", "ab\xE2\x82", QStringLiteral("ab\u00E2\u0082"),
        Encoding::Latin1, LineEnding::Lf);
    row("encoded surrogate", "\xED\xA0\x80", QStringLiteral("\u00ED\u00A0\u0080"), Encoding::Latin1,
        LineEnding::Lf);
    row("overlong form", "\xC0\xAF", QStringLiteral("\u00C0\u00AF"), Encoding::Latin1,
        LineEnding::Lf);
    // A BOM followed by bytes that are not valid UTF-8 gives Latin-1, so the BOM bytes themselves
    // become three characters.
    row("bom before latin-1",
        "\xEF\xBB\xBF"
        "caf\xE9",
        QStringLiteral("\u00EF\u00BB\u00BF"
                       "caf\u00E9"),
        Encoding::Latin1, LineEnding::Lf);
    // The NUL byte marks the file binary, yet the text is still decoded; the length is passed so
    // the NUL is kept.
    row("nul byte", QByteArray("GIF89a\0\x01\n", 9), QStringLiteral("GIF89a\u0000\u0001\n"),
        Encoding::Utf8, LineEnding::Lf, true);
}

} // namespace

void TextFileCodecTest::decode_readsEncodingAndLineEnding_data()
{
    addFileRows();
    // Every line keeps its own ending; new lines take the most common one.
    const auto mixed = [](const char* name, const QByteArray& bytes, LineEnding ending) {
        // The bytes are plain ASCII, so the expected text is the bytes read as Latin-1.
        QTest::addRow("%s", name) << bytes << QString::fromLatin1(bytes) << Encoding::Utf8 << ending
                                  << false;
    };
    mixed("crlf then lf", "a {\r\n}\nb {}\n", LineEnding::Lf);
    mixed("lf then crlf", "a\nb\r\nc\r\n", LineEnding::CrLf);
    mixed("crlf with a lone cr", "a\r\nb\rc\r\n", LineEnding::CrLf);
    // Three lone CRs outnumber two CRLFs, so Cr wins here.
    mixed("cr before crlf", "a\r\r\nb\r\r\nc\r", LineEnding::Cr);
    // One CRLF and one LF are a tie, which goes to LF.
    mixed("tie goes to lf", "a\r\nb\n", LineEnding::Lf);
}

void TextFileCodecTest::decode_readsEncodingAndLineEnding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(Encoding, encoding);
    QFETCH(LineEnding, lineEnding);
    QFETCH(bool, binary);

    const DecodedText decoded = decodeTextFile(bytes);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.format.encoding, encoding);
    QCOMPARE(decoded.format.lineEnding, lineEnding);
    QCOMPARE(decoded.binary, binary);
}

// Reuses the decode rows, so every decoded file, mixed and binary ones included, must encode back
// to its exact bytes.
void TextFileCodecTest::encode_untouchedTextGivesTheSameBytes_data()
{
    decode_readsEncodingAndLineEnding_data();
}

void TextFileCodecTest::encode_untouchedTextGivesTheSameBytes()
{
    QFETCH(QByteArray, bytes);

    const DecodedText decoded = decodeTextFile(bytes);
    const std::optional<QByteArray> encoded = encodeTextFile(decoded.text, decoded.format);
    QVERIFY(encoded);
    QCOMPARE(*encoded, bytes);
}

void TextFileCodecTest::encode_editedTextKeepsTheFileForm_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("editedText");
    QTest::addColumn<bool>("encodable");
    QTest::addColumn<QByteArray>("expected");

    // Edited text keeps the Latin-1 bytes and the CRLF endings it was typed with.
    QTest::addRow("latin-1 crlf") << QByteArray("caf\xE9\r\n")
                                  << QStringLiteral("caf\u00E9 cr\u00E8me\r\nnew\r\n") << true
                                  << QByteArray("caf\xE9 cr\xE8me\r\nnew\r\n");
    // Latin-1 has no euro sign, so encoding returns no value instead of losing the character.
    QTest::addRow("euro typed into latin-1")
        << QByteArray("caf\xE9\n") << QStringLiteral("caf\u00E9 \u20AC\n") << false << QByteArray();
    QTest::addRow("euro typed into utf-8")
        << QByteArray("cafe\n") << QStringLiteral("cafe \u20AC\n") << true
        << QByteArray("cafe \xE2\x82\xAC\n");
    QTest::addRow("bom kept") << QByteArray("\xEF\xBB\xBF"
                                            "a\rb")
                              << QStringLiteral("a\rb\rc") << true
                              << QByteArray("\xEF\xBB\xBF"
                                            "a\rb\rc");
    // A lone surrogate cannot be encoded even in the UTF-8 form that x was read in.
    QTest::addRow("lone surrogate")
        << QByteArray("x") << QString(QChar(0xD800)) << false << QByteArray();
}

void TextFileCodecTest::encode_editedTextKeepsTheFileForm()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, editedText);
    QFETCH(bool, encodable);
    QFETCH(QByteArray, expected);

    const std::optional<QByteArray> encoded =
        encodeTextFile(editedText, decodeTextFile(bytes).format);
    QCOMPARE(encoded.has_value(), encodable);
    if (encodable)
        QCOMPARE(*encoded, expected);
}

void TextFileCodecTest::area_keepsEveryCharacter()
{
    // No-break spaces and line separators are common in pages and scripts; the area must
    // hand them back unchanged, or an edit elsewhere would rewrite them.
    const QString text = QStringLiteral("a\u00A0b\nc\u2028d\r\n\re\u00A0\U0001F600");
    CodeArea area;
    area.loadText(text);
    QCOMPARE(area.text(), text);
    // The text holds three line breaks (LF, CRLF and a lone CR) and so four lines; U+2028 does not
    // start a line here.
    QCOMPARE(area.lines(), 4);
}

QTEST_MAIN(TextFileCodecTest)
#include "tst_textFileCodec.moc"
