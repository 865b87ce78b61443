// Whether a picture file is whole is asked of every JPEG, GIF and BMP the picture preview and
// Replace Picture read, before their decoders would make up what a cut file lacks.

#include "FuzzCheck.h"
#include "PictureCompleteness.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace
{
bool isWhole(const QByteArray& bytes, const QByteArray& format)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    FUZZ_CHECK(buffer.open(QIODevice::ReadOnly));
    return PictureCompleteness::isWhole(buffer, format);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray format : {"jpeg", "gif", "bmp"}) {
        // Each walk stops at the picture's end: what follows it cannot make it a cut file. A
        // BMP header shorter than its full size is left to the decoder either way.
        if (isWhole(bytes, format) && (format != "bmp" || bytes.size() >= 34))
            FUZZ_CHECK(isWhole(bytes + QByteArray(17, '\xff'), format));
    }
    FUZZ_CHECK(isWhole(bytes, "png"));
    return 0;
}
