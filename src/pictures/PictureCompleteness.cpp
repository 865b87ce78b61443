#include "PictureCompleteness.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace PictureCompleteness
{

namespace
{
constexpr qint64 kChunk = qint64(1) << 16;

// The device's bytes one at a time, read a chunk at a time: pictures can be large.
class ByteReader
{
public:
    explicit ByteReader(QIODevice& device) : m_device(device) {}

    bool next(uchar* byte)
    {
        if (m_at == m_chunk.size() && !refill())
            return false;
        *byte = uchar(m_chunk.at(m_at++));
        return true;
    }

    bool skip(qint64 count)
    {
        while (count > 0) {
            if (m_at == m_chunk.size() && !refill())
                return false;
            const qint64 taken = std::min<qint64>(count, m_chunk.size() - m_at);
            m_at += taken;
            count -= taken;
        }
        return true;
    }

    // Skips to the next 0xff byte, which it reads.
    bool nextMarkerByte()
    {
        for (;;) {
            if (m_at == m_chunk.size() && !refill())
                return false;
            const char* from = m_chunk.constData() + m_at;
            const void* found = std::memchr(from, 0xff, size_t(m_chunk.size() - m_at));
            if (found) {
                m_at += static_cast<const char*>(found) - from + 1;
                return true;
            }
            m_at = m_chunk.size();
        }
    }

    bool read(int count, QByteArray* bytes)
    {
        bytes->clear();
        uchar byte = 0;
        for (int i = 0; i < count; ++i) {
            if (!next(&byte))
                return false;
            bytes->append(char(byte));
        }
        return true;
    }

private:
    bool refill()
    {
        m_chunk = m_device.read(kChunk);
        m_at = 0;
        return !m_chunk.isEmpty();
    }

    QIODevice& m_device;
    QByteArray m_chunk;
    qsizetype m_at = 0;
};

// Segment by segment, and through the compressed data after each start of scan, to the end of
// image marker. Data after it is allowed; a thumbnail inside a segment is skipped with it.
bool jpegIsWhole(ByteReader& bytes)
{
    uchar byte = 0;
    if (!bytes.next(&byte) || byte != 0xff || !bytes.next(&byte) || byte != 0xd8)
        return false;
    for (;;) {
        // Compressed data holds 0xff only as 0xff 0x00 or a restart marker.
        if (!bytes.nextMarkerByte())
            return false;
        do {
            if (!bytes.next(&byte))
                return false;
        } while (byte == 0xff); // fill bytes
        if (byte == 0xd9)
            return true;
        // A stuffed zero, a restart marker, or a marker without a length.
        if (byte == 0x00 || byte == 0x01 || (byte >= 0xd0 && byte <= 0xd7))
            continue;
        QByteArray length;
        if (!bytes.read(2, &length))
            return false;
        const int size = qFromBigEndian<quint16>(length.constData());
        if (size < 2 || !bytes.skip(size - 2))
            return false;
    }
}

bool skipSubBlocks(ByteReader& bytes)
{
    uchar size = 0;
    for (;;) {
        if (!bytes.next(&size))
            return false;
        if (size == 0)
            return true;
        if (!bytes.skip(size))
            return false;
    }
}

bool skipColourTable(ByteReader& bytes, uchar flags)
{
    return !(flags & 0x80) || bytes.skip(3 * (2 << (flags & 0x07)));
}

// Block by block to the trailer.
bool gifIsWhole(ByteReader& bytes)
{
    QByteArray screen;
    if (!bytes.skip(6) || !bytes.read(7, &screen) || !skipColourTable(bytes, uchar(screen.at(4))))
        return false;
    for (;;) {
        uchar kind = 0;
        if (!bytes.next(&kind))
            return false;
        if (kind == 0x3b)
            return true;
        if (kind == 0x21) {
            if (!bytes.skip(1) || !skipSubBlocks(bytes))
                return false;
        } else if (kind == 0x2c) {
            QByteArray descriptor;
            if (!bytes.read(9, &descriptor) || !skipColourTable(bytes, uchar(descriptor.at(8))) ||
                !bytes.skip(1) || !skipSubBlocks(bytes))
                return false;
        } else {
            return false;
        }
    }
}

// Long enough for the uncompressed rows its header promises. A header the decoder cannot use,
// or compressed rows whose length it does not give, are the decoder's to judge.
bool bmpIsWhole(QIODevice& device)
{
    const qint64 start = device.pos();
    const QByteArray header = device.read(34);
    if (header.size() < 26)
        return false;
    const auto at16 = [&](int offset) {
        return qFromLittleEndian<quint16>(header.constData() + offset);
    };
    const auto at32 = [&](int offset) {
        return qFromLittleEndian<qint32>(header.constData() + offset);
    };
    const qint64 dataStart = quint32(at32(10));
    const quint32 infoSize = quint32(at32(14));
    qint64 width = 0;
    qint64 height = 0;
    int bitsPerPixel = 0;
    if (infoSize == 12) {
        width = at16(18);
        height = at16(20);
        bitsPerPixel = at16(24);
    } else if (infoSize >= 40 && header.size() == 34) {
        width = at32(18);
        height = qAbs(qint64(at32(22)));
        bitsPerPixel = at16(28);
        const quint32 compression = quint32(at32(30));
        const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
        if (!uncompressed)
            return true;
    } else {
        return true;
    }
    if (width <= 0 || bitsPerPixel <= 0 || bitsPerPixel > 64)
        return true;
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    if (height > 0 && rowBytes > (std::numeric_limits<qint64>::max() - dataStart) / height)
        return false; // longer than any file
    return device.size() - start >= dataStart + rowBytes * height;
}
} // namespace

bool isWhole(QIODevice& device, const QByteArray& format)
{
    if (format == "bmp")
        return bmpIsWhole(device);
    ByteReader bytes(device);
    if (format == "jpeg")
        return jpegIsWhole(bytes);
    if (format == "gif")
        return gifIsWhole(bytes);
    return true;
}

} // namespace PictureCompleteness
