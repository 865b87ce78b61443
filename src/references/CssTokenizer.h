#pragma once

#include <QByteArrayView>

// A style sheet split into tokens the way a browser splits it (CSS Syntax Level 3), so that a
// url( after a colon, an escaped name or a string holding "url(" are read as the browser reads
// them. It works on the bytes as they are, UTF-8 or a single-byte encoding alike: every byte
// from 0x80 up is a character that may be part of a name. Comments produce no tokens.
namespace Css
{

enum class TokenType : unsigned char {
    End,
    Whitespace,
    Ident,
    Function,
    AtKeyword,
    Hash,
    String,
    BadString,
    Url,
    BadUrl,
    Number,
    Percentage,
    Dimension,
    Delim,
    Cdo,
    Cdc,
    Colon,
    Semicolon,
    Comma,
    OpenSquare,
    CloseSquare,
    OpenParen,
    CloseParen,
    OpenCurly,
    CloseCurly,
};

// Offsets into the tokenized bytes. The value is the name as written (of an ident, a function
// without its parenthesis, an at-keyword without its @, a hash without its #), a string's
// contents without its quotes, or an unquoted URL without the white space around it.
struct Token {
    TokenType type = TokenType::End;
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype valueBegin = 0;
    qsizetype valueEnd = 0;
};

class Tokenizer
{
public:
    explicit Tokenizer(QByteArrayView text) : m_text(text) {}

    // The next token; End, again and again, after the last.
    Token next();

    // The next token that is not white space, an ident, a number, a percentage, a dimension, a
    // hash, a delimiter, a colon, a semicolon, a comma or a markup comment mark, nor, unless
    // `blocks` is set, a bracket. Those are passed over byte by byte, without being made into
    // tokens, so that a long sheet is read quickly; the tokens returned are the ones next()
    // would return.
    Token nextNotPlain(bool blocks);

    // Whether a name as written, with its escapes decoded, is the lower-case ASCII word in any
    // case: "URL" and "u\72 l" are both "url".
    static bool nameIs(QByteArrayView written, QByteArrayView lowerCaseWord);

private:
    int peek(qsizetype at) const;
    bool isValidEscape(qsizetype at) const;
    bool startsIdentSequence(qsizetype at) const;
    bool startsNumber(qsizetype at) const;
    qsizetype skipComment(qsizetype at) const;
    qsizetype skipWhitespace(qsizetype at) const;
    qsizetype skipEscape(qsizetype afterBackslash) const;
    qsizetype skipIdentSequence(qsizetype at) const;
    qsizetype skipBadUrlRemnants(qsizetype at) const;

    Token numeric(qsizetype begin);
    Token identLike(qsizetype begin);
    Token string(qsizetype begin);
    Token url(qsizetype begin, qsizetype afterParenthesis);
    Token finish(TokenType type, qsizetype begin, qsizetype end, qsizetype valueBegin,
                 qsizetype valueEnd);

    QByteArrayView m_text;
    qsizetype m_at = 0;
};

} // namespace Css
