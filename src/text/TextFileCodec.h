#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// How a text file was stored, so that an edited file goes back to disk in its own form.
struct TextFileFormat {
    enum class Encoding { Utf8, Utf8Bom, Latin1 };
    enum class LineEnding { Lf, CrLf, Cr };
    Encoding encoding = Encoding::Utf8;
    LineEnding lineEnding = LineEnding::Lf; // for new lines: the most common ending
};

struct DecodedText {
    QString text; // every line break as the file has it
    TextFileFormat format;
    bool binary = false; // holds a NUL byte: not a text to edit
};

// Valid UTF-8 (with or without a byte-order mark) is read as UTF-8, anything else as Latin-1,
// which maps every byte to one character and back. Line breaks stay as they are, so that a
// file with mixed endings keeps each line's own; the ending for new lines is the most common
// one, LF when there is none or on a tie.
DecodedText decodeTextFile(const QByteArray& bytes);

// The text in the file's own encoding, line breaks as they are in the text; nullopt when a
// character has no place in that encoding (a typed "€" in a Latin-1 file).
std::optional<QByteArray> encodeTextFile(const QString& text, const TextFileFormat& format);
