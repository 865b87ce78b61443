#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

// "Contains the search text, letters compared without regard to case" over raw bytes: a file's
// contents or a name's UTF-8 bytes. Bytes are taken as UTF-8 text and compared as
// QString::contains(text, Qt::CaseInsensitive) would compare them, so "É" finds "é" while a
// text that occurs in a picture's bytes still finds the picture.
//
// The needle is folded once. An ASCII needle is looked for in the bytes directly (a SIMD scan
// for its first and last byte in either case, then a folded compare of the rest); the rare
// non-ASCII characters that fold to an ASCII letter (KELVIN SIGN, LATIN SMALL LETTER LONG S)
// send a file to the general path. A non-ASCII needle always takes the general path: decode
// as UTF-8 and compare with Unicode case folding.
class TextMatcher
{
public:
    explicit TextMatcher(const QString& needle);

    bool isEmpty() const { return m_needle.isEmpty(); }
    bool foundIn(const char* data, std::size_t size) const;
    bool foundIn(const QByteArray& bytes) const { return foundIn(bytes.constData(), bytes.size()); }

private:
    bool foundAscii(const unsigned char* data, std::size_t size) const;
    bool foundUnicode(const char* data, std::size_t size) const;

    QString m_needle;
    bool m_ascii = true;
    bool m_foldsFromNonAscii = false; // the needle holds a 'k' or an 's'
    QByteArray m_folded;              // ASCII needle, lower case
    QByteArray m_caseBit;             // 0x20 where the needle byte is a letter, else 0
};
