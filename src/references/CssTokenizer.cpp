/*
 * Splits a style sheet's bytes into CSS tokens, either one at a time through next() or, through
 * nextNotPlain(), by jumping from one stop byte to the next and building only the tokens a caller
 * needs. Both advance the same read position m_at, which finish() sets to each token's end, so
 * calls to them can be interleaved and each goes on where the last token ended. A 256-entry class
 * table, built at compile time, lets names, white space, strings and URLs be passed in tight
 * loops. The const skip helpers take an offset and return the offset after what they passed. The
 * token builders numeric, identLike, string and url start from the first byte that next() has
 * chosen. Offsets past the text read as -1 through peek(), which is() never accepts.
 */
#include "CssTokenizer.h"

#include <cstring>

namespace Css
{
namespace
{

// What each byte can be, looked up in one step so that long names, white space and URLs are
// passed over in tight loops.
enum ByteClass : unsigned char {
    NameStart = 1,    // a letter, '_', a NUL (read as U+FFFD) or any byte from 0x80 up
    NameChar = 2,     // a name start, a digit or '-'
    Space = 4,        // space, tab, LF, CR, FF
    Digit = 8,        // 0-9
    Hex = 16,         // 0-9, a-f, A-F
    UrlPlain = 32,    // a byte an unquoted URL holds without a second look
    StringPlain = 64, // a byte a string holds without a second look (quotes are looked at)
};

// Built at compile time; each entry ORs together the flags of one byte, so a single lookup answers
// several questions. NUL is outside the non-printable ranges below, so it counts as a URL byte as
// well as a name start.
struct ByteClasses {
    unsigned char of[256] = {};
    constexpr ByteClasses()
    {
        for (int c = 0; c < 256; ++c) {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            const bool digit = c >= '0' && c <= '9';
            const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
            const bool nonPrintable =
                (c >= 0x01 && c <= 0x08) || c == 0x0b || (c >= 0x0e && c <= 0x1f) || c == 0x7f;
            unsigned char classes = 0;
            if (letter || c == '_' || c == 0 || c >= 0x80)
                classes |= NameStart | NameChar;
            if (digit)
                classes |= NameChar | Digit | Hex;
            if (c == '-')
                classes |= NameChar;
            if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
                classes |= Hex;
            if (space)
                classes |= Space;
            // An unquoted URL passes every byte but white space, control bytes, parentheses,
            // quotes and backslash; those end it, make it bad, or start an escape in url().
            if (!space && !nonPrintable && c != ')' && c != '(' && c != '"' && c != '\'' &&
                c != '\\')
                classes |= UrlPlain;
            // Only line breaks, backslash and the two quotes stop a string's fast loop; string()
            // then decides whether the quote met is the closing one.
            if (c != '\n' && c != '\r' && c != '\f' && c != '\\' && c != '"' && c != '\'')
                classes |= StringPlain;
            of[c] = classes;
        }
    }
};
constexpr ByteClasses byteClasses;

// The bytes nextNotPlain() stops at, for the full tokenizer to read; with or without the
// brackets of blocks.
struct StopBytes {
    bool at[256] = {};
    constexpr explicit StopBytes(bool blocks)
    {
        // Bytes where a token that nextNotPlain() may return, or a comment, can begin: '(' after a
        // function's name, quotes for strings, '/' for comments, '\\' for escaped names, '@' for
        // at-keywords, and '<' for the markup comment mark.
        for (const unsigned char c : {'(', '"', '\'', '/', '\\', '@', '<'})
            at[c] = true;
        // Inside blocks the brackets are returned to the caller, so they must stop the scan too.
        if (blocks) {
            for (const unsigned char c : {')', '[', ']', '{', '}'})
                at[c] = true;
        }
    }
};
constexpr StopBytes stopsOutsideBlocks(false);
constexpr StopBytes stopsInBlocks(true);

bool is(int c, unsigned char classes)
{
    // c is -1 past the end of the text, which matches no class.
    return c >= 0 && (byteClasses.of[c] & classes) != 0;
}

bool isNewline(int c)
{
    return c == '\n' || c == '\r' || c == '\f';
}

int lowerAscii(int c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

int hexValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    return lowerAscii(c) - 'a' + 10;
}

} // namespace

int Tokenizer::peek(qsizetype at) const
{
    // -1 stands for the end of the text, so callers can look ahead past the end without checking
    // bounds.
    return at < m_text.size() ? static_cast<unsigned char>(m_text[at]) : -1;
}

bool Tokenizer::isValidEscape(qsizetype at) const
{
    // At the end of the text peek gives -1, not a newline, so a backslash as the last byte counts
    // as a valid escape; skipEscape then consumes nothing after it.
    return peek(at) == '\\' && !isNewline(peek(at + 1));
}

bool Tokenizer::startsIdentSequence(qsizetype at) const
{
    const int c = peek(at);
    // '-' starts a name when followed by a name start, a second '-' (so "--x" is an ident) or an
    // escape.
    if (c == '-') {
        const int second = peek(at + 1);
        return is(second, NameStart) || second == '-' || isValidEscape(at + 1);
    }
    if (c == '\\')
        return isValidEscape(at);
    return is(c, NameStart);
}

bool Tokenizer::startsNumber(qsizetype at) const
{
    int c = peek(at);
    // The sign is skipped only to look past it: "+.5" and "-3" start numbers, "+." and "-x" do
    // not.
    if (c == '+' || c == '-')
        c = peek(++at);
    if (c == '.')
        return is(peek(at + 1), Digit);
    return is(c, Digit);
}

qsizetype Tokenizer::skipComment(qsizetype at) const
{
    const char* const data = m_text.data();
    const qsizetype size = m_text.size();
    for (qsizetype k = at + 2; k < size;) {
        const void* star = std::memchr(data + k, '*', size_t(size - k));
        if (!star)
            break;
        k = static_cast<const char*>(star) - data + 1;
        if (k < size && data[k] == '/')
            return k + 1;
    }
    // An unclosed comment runs to the end of the text.
    return size;
}

qsizetype Tokenizer::skipWhitespace(qsizetype at) const
{
    while (is(peek(at), Space))
        ++at;
    return at;
}

// Up to six hex digits and one white space after them (CR LF counting as one), or else any one
// character; at the end of the text, nothing.
qsizetype Tokenizer::skipEscape(qsizetype afterBackslash) const
{
    qsizetype at = afterBackslash;
    if (!is(peek(at), Hex))
        return at < m_text.size() ? at + 1 : at;
    for (int digits = 0; digits < 6 && is(peek(at), Hex); ++digits)
        ++at;
    // For \1234567 six digits are taken and '7' is left to the name; for \41 followed by CR LF
    // both bytes of the line break are consumed.
    if (peek(at) == '\r' && peek(at + 1) == '\n')
        return at + 2;
    return is(peek(at), Space) ? at + 1 : at;
}

qsizetype Tokenizer::skipIdentSequence(qsizetype at) const
{
    const char* const data = m_text.data();
    const qsizetype size = m_text.size();
    for (;;) {
        // Plain name bytes are read straight from the table. Only a backslash drops to the slower
        // escape path, and a backslash before a line break ends the name.
        while (at < size && (byteClasses.of[static_cast<unsigned char>(data[at])] & NameChar))
            ++at;
        if (!isValidEscape(at))
            return at;
        at = skipEscape(at + 1);
    }
}

// What follows a bad URL up to its closing parenthesis, which an escape does not close.
qsizetype Tokenizer::skipBadUrlRemnants(qsizetype at) const
{
    const qsizetype size = m_text.size();
    while (at < size) {
        const char c = m_text[at];
        if (c == ')')
            return at + 1;
        // Escapes are stepped over whole, so an escaped ')' stays inside the remnants; an unclosed
        // bad URL runs to the end of the text.
        at = isValidEscape(at) ? skipEscape(at + 1) : at + 1;
    }
    return size;
}

Token Tokenizer::finish(TokenType type, qsizetype begin, qsizetype end, qsizetype valueBegin,
                        qsizetype valueEnd)
{
    // Every token builder returns through here, and this is what moves the read position to the
    // token's end.
    m_at = end;
    return {type, begin, end, valueBegin, valueEnd};
}

Token Tokenizer::next()
{
    const qsizetype size = m_text.size();
    // Comments are skipped before the token's start is taken, several in a row included, so begin
    // never lies inside one.
    while (m_at + 1 < size && m_text[m_at] == '/' && m_text[m_at + 1] == '*')
        m_at = skipComment(m_at);
    const qsizetype begin = m_at;
    // End is empty and sits at the text's size; m_at stays there, so later calls keep returning
    // End.
    if (begin >= size)
        return {TokenType::End, size, size, size, size};

    const int c = static_cast<unsigned char>(m_text[begin]);
    auto single = [&](TokenType type) { return finish(type, begin, begin + 1, begin, begin); };
    switch (c) {
    case '"':
    case '\'':
        return string(begin);
    case '#':
        // A '#' accepts any name character next, digits and '-' included, unlike an ident's start:
        // "#12" is a hash whose value is "12".
        if (is(peek(begin + 1), NameChar) || isValidEscape(begin + 1)) {
            const qsizetype end = skipIdentSequence(begin + 1);
            return finish(TokenType::Hash, begin, end, begin + 1, end);
        }
        return single(TokenType::Delim);
    case '(':
        return single(TokenType::OpenParen);
    case ')':
        return single(TokenType::CloseParen);
    case ',':
        return single(TokenType::Comma);
    case ':':
        return single(TokenType::Colon);
    case ';':
        return single(TokenType::Semicolon);
    case '[':
        return single(TokenType::OpenSquare);
    case ']':
        return single(TokenType::CloseSquare);
    case '{':
        return single(TokenType::OpenCurly);
    case '}':
        return single(TokenType::CloseCurly);
    case '+':
    case '.':
        // "+1" and ".5" are numbers; "+a" and ".a" leave a lone delimiter.
        return startsNumber(begin) ? numeric(begin) : single(TokenType::Delim);
    case '-':
        // The order matters: "-1" must become a number before it could start a name, and "-->" is
        // checked before "--" would start an ident.
        if (startsNumber(begin))
            return numeric(begin);
        if (peek(begin + 1) == '-' && peek(begin + 2) == '>')
            return finish(TokenType::Cdc, begin, begin + 3, begin, begin);
        return startsIdentSequence(begin) ? identLike(begin) : single(TokenType::Delim);
    case '<':
        // Only the full "<!--" makes a Cdo; anything else after '<' leaves a single delimiter.
        if (m_text.sliced(begin).startsWith("<!--"))
            return finish(TokenType::Cdo, begin, begin + 4, begin, begin);
        return single(TokenType::Delim);
    case '@':
        if (startsIdentSequence(begin + 1)) {
            const qsizetype end = skipIdentSequence(begin + 1);
            return finish(TokenType::AtKeyword, begin, end, begin + 1, end);
        }
        return single(TokenType::Delim);
    case '\\':
        // A backslash before a line break is no escape and stays a delimiter.
        return isValidEscape(begin) ? identLike(begin) : single(TokenType::Delim);
    default:
        break;
    }
    if (is(c, Space)) {
        const qsizetype end = skipWhitespace(begin + 1);
        return finish(TokenType::Whitespace, begin, end, begin, begin);
    }
    if (is(c, Digit))
        return numeric(begin);
    // Bytes from 0x80 up and NUL fall here and start an ident.
    if (is(c, NameStart))
        return identLike(begin);
    return single(TokenType::Delim);
}

// Outside strings, comments and URLs, and with no escape in sight, a name runs from the byte
// after white space or punctuation to the next such byte; only the name right before a
// parenthesis or a backslash needs a second look: it may be a function's, or the start of the
// token the backslash belongs to. A name after a '#' is a hash's, and one that starts with a
// digit is a number's.
Token Tokenizer::nextNotPlain(bool blocks)
{
    const bool* const stops = blocks ? stopsInBlocks.at : stopsOutsideBlocks.at;
    const char* const data = m_text.data();
    const qsizetype size = m_text.size();
    for (;;) {
        qsizetype at = m_at;
        // Bytes before a stop can only belong to names, numbers, white space or punctuation, none
        // of which this method returns, so they are passed without being tokenized.
        while (at < size && !stops[static_cast<unsigned char>(data[at])])
            ++at;
        // No stop byte remains, so nothing left can make a returned token; m_at is set to the end,
        // and later calls return End too.
        if (at >= size) {
            m_at = size;
            return {TokenType::End, size, size, size, size};
        }
        qsizetype nameBegin = at;
        // Walks back over the name that ends at the stop byte, never past where this scan began,
        // because the name may belong to the token that the stop byte continues.
        while (nameBegin > m_at && is(static_cast<unsigned char>(data[nameBegin - 1]), NameChar))
            --nameBegin;
        const bool afterHash = nameBegin > m_at && data[nameBegin - 1] == '#';
        // A backslash continues the name before it, or the hash that name belongs to, so reading
        // restarts at its start. For "ur\6c(" next() then starts at 'u' and sees the whole
        // function name.
        if (data[at] == '\\')
            m_at = afterHash ? nameBegin - 1 : nameBegin;
        else if (data[at] == '(' && nameBegin < at && !afterHash && startsIdentSequence(nameBegin))
            m_at = nameBegin;
        else
            m_at = at;
        // next() also skips a comment that begins at a '/' stop. It may return a token that ends
        // past later stop bytes, such as a whole string.
        const Token token = next();
        switch (token.type) {
        case TokenType::Whitespace:
        case TokenType::Ident:
        case TokenType::Number:
        case TokenType::Percentage:
        case TokenType::Dimension:
        case TokenType::Hash:
        case TokenType::Delim:
        case TokenType::Colon:
        case TokenType::Semicolon:
        case TokenType::Comma:
        case TokenType::Cdo:
        case TokenType::Cdc:
            // Passed over: the scan goes on from the token's end, which finish() stored in m_at.
            continue;
        case TokenType::OpenParen:
        case TokenType::CloseParen:
        case TokenType::OpenSquare:
        case TokenType::CloseSquare:
        case TokenType::OpenCurly:
        case TokenType::CloseCurly:
            // Without blocks, a bracket is passed over like the others, such as a lone '(' or one
            // right after a comment.
            if (!blocks)
                continue;
            return token;
        default:
            // Functions, at-keywords, strings, bad strings, URLs, bad URLs and End reach the
            // caller.
            return token;
        }
    }
}

Token Tokenizer::numeric(qsizetype begin)
{
    qsizetype at = begin;
    if (peek(at) == '+' || peek(at) == '-')
        ++at;
    while (is(peek(at), Digit))
        ++at;
    // A fraction needs a digit after the '.', so "1." ends the number before the dot.
    if (peek(at) == '.' && is(peek(at + 1), Digit)) {
        at += 2;
        while (is(peek(at), Digit))
            ++at;
    }
    // An exponent counts only when a digit follows it, after an optional sign. "2e+3" is one
    // number, while in "2em" the 'e' starts the unit, giving a Dimension whose value is "em".
    if (peek(at) == 'e' || peek(at) == 'E') {
        const int sign = peek(at + 1);
        const qsizetype digits = at + ((sign == '+' || sign == '-') ? 2 : 1);
        if (is(peek(digits), Digit)) {
            at = digits + 1;
            while (is(peek(at), Digit))
                ++at;
        }
    }
    if (startsIdentSequence(at)) {
        const qsizetype end = skipIdentSequence(at);
        return finish(TokenType::Dimension, begin, end, at, end);
    }
    // The Percentage's value is the number without its '%': for "50%" it spans the two digits.
    if (peek(at) == '%')
        return finish(TokenType::Percentage, begin, at + 1, begin, at);
    return finish(TokenType::Number, begin, at, begin, at);
}

Token Tokenizer::identLike(qsizetype begin)
{
    const qsizetype nameEnd = skipIdentSequence(begin);
    // Only a '(' right after the name makes a function; white space in between leaves an ident.
    if (peek(nameEnd) != '(')
        return finish(TokenType::Ident, begin, nameEnd, begin, nameEnd);
    const QByteArrayView name = m_text.sliced(begin, nameEnd - begin);
    if (nameIs(name, "url")) {
        // A quoted URL is a function whose argument is a string; the white space before the
        // string is left for the next token.
        const int first = peek(skipWhitespace(nameEnd + 1));
        // An unquoted argument, or none, makes all of url(...) one token: "url( a.png )" gives a
        // Url whose value is "a.png".
        if (first != '"' && first != '\'')
            return url(begin, nameEnd + 1);
    }
    // The function's value is its name without the '('.
    return finish(TokenType::Function, begin, nameEnd + 1, begin, nameEnd);
}

Token Tokenizer::string(qsizetype begin)
{
    const char* const data = m_text.data();
    const qsizetype size = m_text.size();
    const char quote = data[begin];
    qsizetype at = begin + 1;
    for (;;) {
        while (at < size && (byteClasses.of[static_cast<unsigned char>(data[at])] & StringPlain))
            ++at;
        // A string still open at the end of the text is a String whose value runs to the end.
        if (at >= size)
            return finish(TokenType::String, begin, size, begin + 1, size);
        const char c = data[at];
        if (c == quote)
            return finish(TokenType::String, begin, at + 1, begin + 1, at);
        if (isNewline(c)) // an unescaped line break ends a string as a bad one, before the break
            return finish(TokenType::BadString, begin, at, begin + 1, at);
        if (c == '\\') {
            const int escaped = peek(at + 1);
            // A backslash before a line break carries the string over it, and CR LF is stepped
            // over as one break.
            if (escaped == '\r' && peek(at + 2) == '\n')
                at += 3;
            else if (isNewline(escaped))
                at += 2;
            else
                at = skipEscape(at + 1);
        } else {
            ++at; // the other quote
        }
    }
}

Token Tokenizer::url(qsizetype begin, qsizetype afterParenthesis)
{
    const char* const data = m_text.data();
    const qsizetype size = m_text.size();
    const qsizetype valueBegin = skipWhitespace(afterParenthesis);
    qsizetype at = valueBegin;
    for (;;) {
        while (at < size && (byteClasses.of[static_cast<unsigned char>(data[at])] & UrlPlain))
            ++at;
        if (at >= size)
            return finish(TokenType::Url, begin, size, valueBegin, size);
        const char c = data[at];
        if (c == ')')
            return finish(TokenType::Url, begin, at + 1, valueBegin, at);
        // White space in a URL may be followed only by ')' or the end of the text; anything else
        // makes the URL bad.
        if (is(static_cast<unsigned char>(c), Space)) {
            const qsizetype valueEnd = at;
            at = skipWhitespace(at);
            if (at >= size)
                return finish(TokenType::Url, begin, size, valueBegin, valueEnd);
            if (data[at] == ')')
                return finish(TokenType::Url, begin, at + 1, valueBegin, valueEnd);
            break;
        }
        // A quote, '(', a control byte or a backslash before a line break makes the URL bad; a
        // valid escape is stepped over.
        if (c != '\\' || !isValidEscape(at))
            break;
        at = skipEscape(at + 1);
    }
    const qsizetype end = skipBadUrlRemnants(at);
    // A bad URL has an empty value and takes in everything up to the next unescaped ')'.
    return finish(TokenType::BadUrl, begin, end, valueBegin, valueBegin);
}

bool Tokenizer::nameIs(QByteArrayView written, QByteArrayView lowerCaseWord)
{
    // Without escapes the name is compared byte by byte, with ASCII letters folded.
    if (!written.contains('\\')) {
        if (written.size() != lowerCaseWord.size())
            return false;
        for (qsizetype k = 0; k < written.size(); ++k) {
            if (lowerAscii(static_cast<unsigned char>(written[k])) != lowerCaseWord[k])
                return false;
        }
        return true;
    }
    // A Tokenizer over the name alone lends its escape helpers, its peek giving -1 past the name's
    // end.
    const Tokenizer escapes(written);
    qsizetype wordAt = 0;
    for (qsizetype at = 0; at < written.size();) {
        int character = static_cast<unsigned char>(written[at]);
        if (character == '\\') {
            const qsizetype escapeEnd = escapes.skipEscape(at + 1);
            // A hex escape is decoded to its code point: in "\55rl" the escape gives 0x55, 'U',
            // which lower-cases to 'u'.
            if (is(escapes.peek(at + 1), Hex)) {
                character = 0;
                for (qsizetype k = at + 1; k < escapeEnd && is(escapes.peek(k), Hex); ++k)
                    character = character * 16 + hexValue(escapes.peek(k));
            } else {
                character = escapes.peek(at + 1);
            }
            at = escapeEnd;
        } else {
            ++at;
        }
        if (wordAt >= lowerCaseWord.size() || lowerAscii(character) != lowerCaseWord[wordAt])
            return false;
        ++wordAt;
    }
    // Each byte or escape is one character of the word, and the name must use up the whole word,
    // so "ur" is not "url".
    return wordAt == lowerCaseWord.size();
}

} // namespace Css
