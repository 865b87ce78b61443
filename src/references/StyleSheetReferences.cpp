/*
 * Scans a style sheet's tokens once for the places that name files. URL tokens are always taken.
 * After @import or url( the next token that is not white space is taken when it is a string. A
 * stack of open blocks is kept so that other strings are taken only when the innermost open block
 * is an image-set().
 */
#include "StyleSheetReferences.h"

#include "CssTokenizer.h"

namespace References
{
namespace
{

using Css::TokenType;

// The blocks a string can be inside: only one directly inside image-set() names a file.
enum class Block : unsigned char { Parenthesis, ImageSet, Square, Curly };

bool isImageSet(QByteArrayView name)
{
    return Css::Tokenizer::nameIs(name, "image-set") ||
           Css::Tokenizer::nameIs(name, "-webkit-image-set");
}

} // namespace

void findStyleSheetReferences(QByteArrayView css, std::vector<WrittenReference>& found)
{
    Css::Tokenizer tokenizer(css);
    // The blocks open inside the outermost image-set(), which is the first; brackets elsewhere
    // make no difference.
    std::vector<Block> open;
    // ")" closes a plain parenthesis or the image-set() itself; "]" and "}" close only their own
    // kind, so a stray closer leaves the stack as it was.
    auto close = [&open](Block block) {
        const bool closes = block == Block::Parenthesis
                                ? !open.empty() && (open.back() == Block::Parenthesis ||
                                                    open.back() == Block::ImageSet)
                                : !open.empty() && open.back() == block;
        if (closes)
            open.pop_back();
    };
    Css::Token token = tokenizer.nextNotPlain(false);
    while (token.type != TokenType::End) {
        const QByteArrayView value =
            css.sliced(token.valueBegin, token.valueEnd - token.valueBegin);
        // After @import and url(, the next token but white space names a file if it is a string.
        bool stringNext = false;
        switch (token.type) {
        case TokenType::Url:
            addTrimmedReference(css, token.valueBegin, token.valueEnd, found);
            break;
        case TokenType::String:
            if (!open.empty() && open.back() == Block::ImageSet)
                addTrimmedReference(css, token.valueBegin, token.valueEnd, found);
            break;
        case TokenType::AtKeyword:
            stringNext = Css::Tokenizer::nameIs(value, "import");
            break;
        case TokenType::Function:
            stringNext = Css::Tokenizer::nameIs(value, "url");
            // A function inside an image-set() is pushed as a plain parenthesis, so the string in
            // image-set("a.png" type("image/png")) is taken and "image/png" is not.
            if (!stringNext && isImageSet(value))
                open.push_back(Block::ImageSet);
            else if (!open.empty())
                open.push_back(Block::Parenthesis);
            break;
        case TokenType::OpenParen:
            open.push_back(Block::Parenthesis);
            break;
        case TokenType::OpenSquare:
            open.push_back(Block::Square);
            break;
        case TokenType::OpenCurly:
            open.push_back(Block::Curly);
            break;
        case TokenType::CloseParen:
            close(Block::Parenthesis);
            break;
        case TokenType::CloseSquare:
            close(Block::Square);
            break;
        case TokenType::CloseCurly:
            close(Block::Curly);
            break;
        default:
            break;
        }
        if (!stringNext) {
            token = tokenizer.nextNotPlain(!open.empty());
            continue;
        }
        do
            token = tokenizer.next();
        while (token.type == TokenType::Whitespace);
        // Any other token is left for the switch on the next round, so a "(" or "{" right after is
        // still counted.
        if (token.type == TokenType::String) {
            addTrimmedReference(css, token.valueBegin, token.valueEnd, found);
            token = tokenizer.nextNotPlain(!open.empty());
        }
    }
}

} // namespace References
