// Every file the user opens in the text area is decoded, and saved back in its own form: a
// file opened and saved unchanged must keep every byte.

#include "FuzzCheck.h"
#include "TextFileCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const DecodedText decoded = decodeTextFile(bytes);
    FUZZ_CHECK(decoded.binary == bytes.contains('\0'));
    if (decoded.format.encoding == TextFileFormat::Encoding::Utf8Bom)
        FUZZ_CHECK(bytes.startsWith("\xEF\xBB\xBF"));
    if (decoded.format.encoding != TextFileFormat::Encoding::Latin1)
        FUZZ_CHECK(QByteArrayView(bytes).isValidUtf8());
    else
        FUZZ_CHECK(decoded.text.size() == bytes.size());

    const std::optional<QByteArray> encoded = encodeTextFile(decoded.text, decoded.format);
    FUZZ_CHECK(encoded.has_value());
    FUZZ_CHECK(*encoded == bytes);

    // The same bytes as Latin-1 text, which maps every byte to a character and back.
    const std::optional<QByteArray> latin1 =
        encodeTextFile(QString::fromLatin1(bytes), {TextFileFormat::Encoding::Latin1, {}});
    FUZZ_CHECK(latin1 && *latin1 == bytes);
    return 0;
}
