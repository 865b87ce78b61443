#pragma once

#include <QByteArrayView>

// The bytes a name is read from in a text. Most names are made of letters, digits and a few
// marks; a name with other characters in it (a font maker's "Inter[wght].woff2", a camera's
// "photo (1).jpg") is only read where a string holds it whole.
namespace References
{

// The bytes of file names as themes write them, including "@" of "logo@2x.png" and "%" of an
// escape; UTF-8 sequences too. Everything else ends a token.
struct TokenBytes {
    bool in[256] = {};
    constexpr TokenBytes()
    {
        for (int c = 0; c < 256; ++c) {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            const bool digit = c >= '0' && c <= '9';
            in[c] = letter || digit || c >= 0x80 || c == '_' || c == '-' || c == '.' || c == '@' ||
                    c == '+' || c == '~' || c == '%';
        }
    }
};
inline constexpr TokenBytes tokenBytes;

inline bool isTokenByte(char c)
{
    return tokenBytes.in[static_cast<unsigned char>(c)];
}

inline bool isQuote(char c)
{
    return c == '"' || c == '\'' || c == '`';
}

// Bytes that no theme gives a file name, but that end a string's name where they stand: markup,
// template code, and the separators of paths and lists of them.
inline bool isNeverInAName(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f || c == '<' || c == '>' || c == '{' || c == '}' || c == '|' ||
           c == '\\' || c == '*' || c == ';' || c == ':';
}

// Whether the name holds a byte that ends a token, so that only a string can hold it whole.
inline bool isBeyondTokens(QByteArrayView name)
{
    for (const char c : name) {
        if (!isTokenByte(c))
            return true;
    }
    return false;
}

// The name that a string holds around the dot at `dot`: from the string's opening quote or its
// last "/" before the dot, to its closing quote or a query or fragment, on one line. Empty
// ({-1, -1}) when the dot is in no string, or the name holds bytes no file name of a theme is
// given (markup, template code, a path's separators). The ends of the bytes count as quotes,
// so that a reference's bytes, read without their quotes, hold their name too.
// `resume` is where the next dot worth reading is: every dot before it gives the same answer,
// so that a text is read once however many dots it holds.
struct StringName {
    qsizetype begin = -1;
    qsizetype end = -1;
    qsizetype resume = 0;
};
StringName stringNameAround(QByteArrayView bytes, qsizetype dot);

// The bytes of the distinct folders kept from one text, far more than any theme's file writes.
inline constexpr qsizetype kFoldersKept = 1 << 20;

// The folders written in front of the name that starts at `begin`, as a path of a theme spells
// them: "assets/img/" of "url.'/assets/img/a.png'", "./fonts/" of "file:./fonts/a.woff2" (a
// scheme without a host left off). Empty for a name without folders. `elsewhere` when the path is
// an address with a host ("https://cdn.example/css/a.css", "//cdn.example/a.css"): it names no
// file of the theme, and nor do folders longer than any theme's (1 KiB).
struct WrittenFolders {
    QByteArrayView folders;
    bool elsewhere = false;
};
WrittenFolders writtenFolders(QByteArrayView bytes, qsizetype begin);

} // namespace References
