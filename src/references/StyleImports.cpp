/*
 * Finds the import statements of Sass and Less sheets, works out which file each one leads to, and
 * rewrites them when that file is renamed. findStyleImports walks the tokens of a Css::Tokenizer
 * and starts a new tokenizer past each "//" line comment. It hands each string or url() after
 * @import, @use or @forward to addTrimmedReference. resolveImport tries the candidate files in the
 * compilers' order and lets `isFile` decide which exist. renameInImport uses it to tell whether an
 * import leads to the renamed file, then spells the new name the way the old one was written.
 */
#include "StyleImports.h"

#include "CssTokenizer.h"
#include "FileKinds.h"
#include "ReferenceResolution.h"

namespace References
{
namespace
{

using Css::TokenType;

bool isImportKeyword(QByteArrayView name)
{
    return Css::Tokenizer::nameIs(name, "import") || Css::Tokenizer::nameIs(name, "use") ||
           Css::Tokenizer::nameIs(name, "forward");
}

// Where the line that `at` is on ends: a "//" comment runs to there.
qsizetype lineEnd(QByteArrayView bytes, qsizetype at)
{
    // Either '\n' or '\r' ends the line, so a CRLF or lone CR file ends the comment too; with no
    // line end it returns bytes.size().
    while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r')
        ++at;
    return at;
}

QString nameOf(const QString& path)
{
    // With no slash, lastIndexOf gives -1 and the whole path is the name: "a/_b.scss" gives
    // "_b.scss", "_b.scss" stays as it is.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The endings a compiler adds to a name written without one, in the order it tries them.
std::vector<QLatin1StringView> addedEndings(StyleSource source)
{
    if (source == StyleSource::Less)
        return {QLatin1StringView(".less")};
    // Sass tries .scss first: "base" finds base.scss before base.sass.
    return {QLatin1StringView(".scss"), QLatin1StringView(".sass"), QLatin1StringView(".css")};
}

} // namespace

StyleSource styleSourceOf(const QString& nameOrPath)
{
    // Compared without case: "Main.SCSS" is Sass.
    const QStringView suffix = FileKinds::suffixOf(nameOrPath);
    if (suffix.compare(QLatin1StringView("scss"), Qt::CaseInsensitive) == 0 ||
        suffix.compare(QLatin1StringView("sass"), Qt::CaseInsensitive) == 0)
        return StyleSource::Sass;
    if (suffix.compare(QLatin1StringView("less"), Qt::CaseInsensitive) == 0)
        return StyleSource::Less;
    return StyleSource::None;
}

bool isStylePartial(const QString& nameOrPath)
{
    // Only the file name counts, not a folder on the path: "_lib/a.scss" is no partial,
    // "lib/_a.scss" is.
    return styleSourceOf(nameOrPath) == StyleSource::Sass &&
           nameOf(nameOrPath).startsWith(QLatin1Char('_'));
}

void findStyleImports(QByteArrayView bytes, std::vector<WrittenReference>& found)
{
    // A "//" comment ends at its line, which a browser's tokenizer does not know: the rest of
    // the sheet is read by a tokenizer started after it.
    qsizetype base = 0;
    Css::Tokenizer tokenizer(bytes);
    auto restartAt = [&](qsizetype at) {
        base = at;
        // The new tokenizer counts from 0 at `at`, which is why `base` is added back to every
        // offset in next().
        tokenizer = Css::Tokenizer(bytes.sliced(at));
    };
    auto next = [&] {
        for (;;) {
            Css::Token token = tokenizer.next();
            // A '/' delimiter whose next byte is also '/' begins a line comment; the bound check
            // keeps that next byte in range. Strings are whole tokens, so a "//" inside quotes is
            // never seen here.
            if (token.type == TokenType::Delim && base + token.end < bytes.size() &&
                bytes[base + token.begin] == '/' && bytes[base + token.end] == '/') {
                restartAt(lineEnd(bytes, base + token.end));
                continue;
            }
            // Offsets are moved back onto the whole sheet, so callers and addTrimmedReference
            // slice `bytes` directly.
            token.begin += base;
            token.end += base;
            token.valueBegin += base;
            token.valueEnd += base;
            return token;
        }
    };
    auto nextNotSpace = [&] {
        Css::Token token = next();
        while (token.type == TokenType::Whitespace)
            token = next();
        return token;
    };
    Css::Token token = next();
    while (token.type != TokenType::End) {
        // Every other token is passed over, so only the strings of these three statements are
        // taken.
        if (token.type != TokenType::AtKeyword ||
            !isImportKeyword(bytes.sliced(token.valueBegin, token.valueEnd - token.valueBegin))) {
            token = next();
            continue;
        }
        token = nextNotSpace();
        // Less's options: @import (reference, optional) "x";
        if (token.type == TokenType::OpenParen) {
            // An unclosed option list runs to End, which the outer loop then stops at.
            while (token.type != TokenType::End && token.type != TokenType::CloseParen)
                token = next();
            token = nextNotSpace();
        }
        // Sass imports a list: @import "a", "b";
        for (;;) {
            // The quoted form url("x") comes as a url Function token with the string after it; the
            // unquoted url(x) is a single Url token.
            if (token.type == TokenType::Function &&
                Css::Tokenizer::nameIs(
                    bytes.sliced(token.valueBegin, token.valueEnd - token.valueBegin), "url")) {
                token = nextNotSpace();
                if (token.type != TokenType::String)
                    break;
            }
            if (token.type != TokenType::String && token.type != TokenType::Url)
                break;
            addTrimmedReference(bytes, token.valueBegin, token.valueEnd, found);
            token = nextNotSpace();
            // The ")" that closes url("x") is stepped over before looking for a comma.
            if (token.type == TokenType::CloseParen)
                token = nextNotSpace();
            // The token that ends the list is not consumed: the outer loop looks at it again, so
            // an @import right after is still found.
            if (token.type != TokenType::Comma)
                break;
            token = nextNotSpace();
        }
    }
}

QString resolveImport(QByteArrayView written, const QString& holdingFile,
                      const QString& themeFolder, StyleSource source,
                      const std::function<bool(const QString&)>& isFile)
{
    // Empty when the written path names no file of the theme; a sheet that is neither Sass nor
    // Less gets nothing either.
    const QString plain = resolveReference(written, holdingFile, themeFolder);
    if (plain.isEmpty() || source == StyleSource::None)
        return {};
    const qsizetype slash = plain.lastIndexOf(QLatin1Char('/'));
    // The folder keeps its trailing slash: "css/base" splits into "css/" and "base".
    const QString folder = plain.left(slash + 1);
    const QString name = plain.mid(slash + 1);
    if (name.isEmpty())
        return {};
    // Only a dot after the first character counts: ".base" has no ending, "base.min" has one.
    const bool hasEnding = name.lastIndexOf(QLatin1Char('.')) > 0;
    const bool sass = source == StyleSource::Sass;
    std::vector<QString> candidates;
    // For Sass each name is tried bare first, then with "_".
    auto add = [&](const QString& at, const QString& stem) {
        candidates.push_back(at + stem);
        if (sass)
            candidates.push_back(at + QLatin1Char('_') + stem);
    };
    if (hasEnding) {
        add(folder, name);
    } else {
        // A Sass "@use 'base'" tries base.scss, _base.scss, base.sass, _base.sass, base.css,
        // _base.css, then base/index.scss, base/_index.scss and so on.
        for (const QLatin1StringView ending : addedEndings(source))
            add(folder, name + ending);
        // Sass takes a folder in by its index.
        for (const QLatin1StringView ending : addedEndings(source)) {
            // Less tries no index file.
            if (sass)
                add(plain + QLatin1Char('/'), QStringLiteral("index") + ending);
        }
    }
    // The first existing candidate wins, so a bare file comes before its partial.
    for (const QString& candidate : candidates) {
        if (isFile(candidate))
            return candidate;
    }
    return {};
}

QByteArray renameInImport(QByteArrayView written, const QString& holdingFile,
                          const QString& themeFolder, StyleSource source, const QString& renamed,
                          const QString& newName, bool utf8File,
                          const std::function<bool(const QString&)>& isFile)
{
    // `target` is the file the compiler picks, `plain` the path as written; they differ when "_"
    // or an ending was left off.
    const QString target = resolveImport(written, holdingFile, themeFolder, source, isFile);
    const QString plain = resolveReference(written, holdingFile, themeFolder);
    // When the import leads elsewhere, or to a file in another folder than the written one (an
    // index reached through its folder), it is renamed as a plain reference.
    const qsizetype slash = plain.lastIndexOf(QLatin1Char('/'));
    // A folder's _index is named by the folder, which keeps its name.
    if (target.isEmpty() || target != renamed ||
        target.left(target.lastIndexOf(QLatin1Char('/'))) != plain.left(slash))
        return renameInReference(written, holdingFile, themeFolder, renamed, newName, utf8File);
    const QString writtenName = plain.mid(slash + 1);
    QString spelled = newName;
    // "_" is dropped only when the import left it off: "_b.scss" renamed to "_c.scss", written
    // "b", becomes "c".
    if (source == StyleSource::Sass && !writtenName.startsWith(QLatin1Char('_')) &&
        spelled.startsWith(QLatin1Char('_')))
        spelled.remove(0, 1);
    // An ending is dropped only when none was written, and never when it would leave nothing:
    // ".scss" stays whole.
    if (writtenName.lastIndexOf(QLatin1Char('.')) <= 0) {
        for (const QLatin1StringView ending : addedEndings(source)) {
            if (spelled.endsWith(ending) && spelled.size() > ending.size()) {
                spelled.chop(ending.size());
                break;
            }
        }
    }
    // The last segment is spelled anew as a reference's is, escapes and all.
    return renameInReference(written, holdingFile, themeFolder, plain, spelled, utf8File);
}

} // namespace References
