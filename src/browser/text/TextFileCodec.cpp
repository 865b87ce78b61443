/*
 * Turns file bytes into editable text with "\n" line breaks, and turns edited text back into bytes
 * in the same encoding and line ending. decodeTextFile marks input holding a NUL byte as binary,
 * removes a leading byte-order mark, and accepts the rest as UTF-8 only if it passes a strict
 * round trip; otherwise it reads all the bytes as Latin-1. It records the first line ending and
 * then makes every break "\n". encodeTextFile undoes this in reverse order: it restores the line
 * ending first and then encodes.
 */
#include "browser/text/TextFileCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace
{

const QByteArray utf8Bom("\xEF\xBB\xBF");

// Stateless, so that a sequence cut off at the end is an error rather than pending input;
// a byte-order mark after the one we strip is text and must stay.
constexpr auto strictUtf8 =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

// Text is returned only if decoding reports no error and encoding it again gives back exactly the
// input bytes; any difference sends the caller to the Latin-1 path.
std::optional<QString> strictlyUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, strictUtf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    // Only text that encodes back to the very same bytes counts as UTF-8.
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QByteArray back = encoder.encode(text);
    if (encoder.hasError() || QByteArrayView(back) != bytes)
        return std::nullopt;
    return text;
}

// The first break in the text decides. For "a\r\nb\nc" the '\r' at index 1 is followed by '\n', so
// the result is CrLf and the later LF is ignored.
TextFileFormat::LineEnding firstLineEnding(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\n')
            return TextFileFormat::LineEnding::Lf;
        if (text.at(i) == u'\r') {
            // The bounds check makes a '\r' at the very end count as Cr.
            const bool pair = i + 1 < text.size() && text.at(i + 1) == u'\n';
            return pair ? TextFileFormat::LineEnding::CrLf : TextFileFormat::LineEnding::Cr;
        }
    }
    return TextFileFormat::LineEnding::Lf;
}

} // namespace

DecodedText decodeTextFile(const QByteArray& bytes)
{
    DecodedText decoded;
    // The binary flag comes from the raw bytes, apart from the encoding choice, and decoding still
    // goes ahead.
    decoded.binary = bytes.contains('\0');

    const bool hasBom = bytes.startsWith(utf8Bom);
    const QByteArrayView body =
        hasBom ? QByteArrayView(bytes).sliced(utf8Bom.size()) : QByteArrayView(bytes);
    if (std::optional<QString> text = strictlyUtf8(body)) {
        decoded.text = std::move(*text);
        decoded.format.encoding =
            hasBom ? TextFileFormat::Encoding::Utf8Bom : TextFileFormat::Encoding::Utf8;
    } else {
        // The Latin-1 path decodes all the bytes, including a leading byte-order mark, because the
        // body after the mark already failed as UTF-8.
        decoded.text = QString::fromLatin1(bytes);
        decoded.format.encoding = TextFileFormat::Encoding::Latin1;
    }

    decoded.format.lineEnding = firstLineEnding(decoded.text);
    // "\r\n" must be replaced before a lone '\r'; in the other order "a\r\nb" would become
    // "a\n\nb".
    if (decoded.text.contains(u'\r')) {
        decoded.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        decoded.text.replace(u'\r', u'\n');
    }
    return decoded;
}

std::optional<QByteArray> encodeTextFile(const QString& text, const TextFileFormat& format)
{
    QString stored = text;
    // Line endings are applied before encoding, so mixed endings in the original file are saved as
    // the one recorded ending.
    switch (format.lineEnding) {
    case TextFileFormat::LineEnding::Lf:
        break;
    case TextFileFormat::LineEnding::CrLf:
        // "a\nb" becomes "a\r\nb".
        stored.replace(u'\n', QStringLiteral("\r\n"));
        break;
    case TextFileFormat::LineEnding::Cr:
        stored.replace(u'\n', u'\r');
        break;
    }

    if (format.encoding == TextFileFormat::Encoding::Latin1) {
        // One character above 0xFF refuses the whole save; nothing is substituted.
        for (const QChar c : std::as_const(stored)) {
            if (c.unicode() > 0xFF)
                return std::nullopt;
        }
        return stored.toLatin1();
    }

    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(stored);
    if (encoder.hasError())
        return std::nullopt; // a lone surrogate has no UTF-8 form
    // The mark is added after encoding, so it never passes through the encoder.
    if (format.encoding == TextFileFormat::Encoding::Utf8Bom)
        bytes.prepend(utf8Bom);
    return bytes;
}
