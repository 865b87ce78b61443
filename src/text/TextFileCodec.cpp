#include "TextFileCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace
{

const QByteArray utf8Bom("\xEF\xBB\xBF");

// Stateless, so that a sequence cut off at the end is an error rather than pending input;
// a byte-order mark after the one we strip is text and must stay.
constexpr auto strictUtf8 =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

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

TextFileFormat::LineEnding mostCommonLineEnding(const QString& text)
{
    qsizetype lf = 0, crLf = 0, cr = 0;
    const qsizetype size = text.size();
    const QChar* chars = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        if (chars[i] == u'\n') {
            ++lf;
        } else if (chars[i] == u'\r') {
            if (i + 1 < size && chars[i + 1] == u'\n') {
                ++crLf;
                ++i;
            } else {
                ++cr;
            }
        }
    }
    // On a tie the ending of most of the world's style sheets wins, then the older kinds.
    if (lf >= crLf && lf >= cr)
        return TextFileFormat::LineEnding::Lf;
    return crLf >= cr ? TextFileFormat::LineEnding::CrLf : TextFileFormat::LineEnding::Cr;
}

} // namespace

DecodedText decodeTextFile(const QByteArray& bytes)
{
    DecodedText decoded;
    decoded.binary = bytes.contains('\0');

    const bool hasBom = bytes.startsWith(utf8Bom);
    const QByteArrayView body =
        hasBom ? QByteArrayView(bytes).sliced(utf8Bom.size()) : QByteArrayView(bytes);
    if (std::optional<QString> text = strictlyUtf8(body)) {
        decoded.text = std::move(*text);
        decoded.format.encoding =
            hasBom ? TextFileFormat::Encoding::Utf8Bom : TextFileFormat::Encoding::Utf8;
    } else {
        decoded.text = QString::fromLatin1(bytes);
        decoded.format.encoding = TextFileFormat::Encoding::Latin1;
    }

    decoded.format.lineEnding = mostCommonLineEnding(decoded.text);
    return decoded;
}

std::optional<QByteArray> encodeTextFile(const QString& text, const TextFileFormat& format)
{
    if (format.encoding == TextFileFormat::Encoding::Latin1) {
        for (const QChar c : text) {
            if (c.unicode() > 0xFF)
                return std::nullopt;
        }
        return text.toLatin1();
    }

    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt; // a lone surrogate has no UTF-8 form
    if (format.encoding == TextFileFormat::Encoding::Utf8Bom)
        bytes.prepend(utf8Bom);
    return bytes;
}
