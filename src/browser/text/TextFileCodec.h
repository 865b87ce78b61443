#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// How a text file was stored, so that an edited file goes back to disk in its own form.
struct TextFileFormat {
    enum class Encoding { Utf8, Utf8Bom, Latin1 };
    enum class LineEnding { Lf, CrLf, Cr };
    Encoding encoding = Encoding::Utf8;
    LineEnding lineEnding = LineEnding::Lf;
};

struct DecodedText {
    QString text; // line breaks as "\n"
    TextFileFormat format;
    bool binary = false; // holds a NUL byte: not a text to edit
};

// Valid UTF-8 (with or without a byte-order mark) is read as UTF-8, anything else as Latin-1,
// which maps every byte to one character and back. The file's line ending is the first one
// found; a file without any counts as LF.
DecodedText decodeTextFile(const QByteArray& bytes);

// The text in the file's own encoding and line ending; nullopt when a character has no place
// in that encoding (a typed "€" in a Latin-1 file).
std::optional<QByteArray> encodeTextFile(const QString& text, const TextFileFormat& format);
