#include "CodeLexers.h"

#include "QsciHeaders.h"

#include <QFont>
#include <QPalette>

namespace
{

// Scintilla numbers styles below this; higher numbers are its own (line numbers, braces).
constexpr int kLexerStyles = 128;

struct RoleColours {
    QColor comment, string, number, keyword, name, error;
};

// Tuned for contrast against white and against a dark grey paper respectively.
const RoleColours kOnLight{QColor(0x3a, 0x7d, 0x2c), QColor(0xa3, 0x15, 0x15),
                           QColor(0x09, 0x6a, 0x86), QColor(0x1a, 0x3c, 0xc8),
                           QColor(0x80, 0x2a, 0x8f), QColor(0xc0, 0x00, 0x00)};
const RoleColours kOnDark{QColor(0x7c, 0xb8, 0x6c), QColor(0xe6, 0x9a, 0x7a),
                          QColor(0x9c, 0xd8, 0xb0), QColor(0x6c, 0xa8, 0xf0),
                          QColor(0xd0, 0x9c, 0xe0), QColor(0xff, 0x70, 0x70)};

bool isDark(const QColor& paper)
{
    return paper.lightnessF() < 0.5;
}

} // namespace

QsciLexer* makeLexer(CodeLanguage language, QObject* parent, qsizetype textLength)
{
    switch (language) {
    case CodeLanguage::Plain:
        return nullptr;
    case CodeLanguage::Css:
        return new QsciLexerCSS(parent);
    // Read as SCSS, the indented syntax's code is told from its comments, so that only they
    // are prose; as plain text all of it would be.
    case CodeLanguage::Sass:
    case CodeLanguage::Scss:
    case CodeLanguage::Less: {
        auto* lexer = new QsciLexerCSS(parent);
        // Variables, nesting and // comments: without these a sheet of either reads as errors.
        if (textLength > longestNestedSheet)
            return lexer;
        if (language != CodeLanguage::Less)
            lexer->setSCSSLanguage(true);
        else
            lexer->setLessLanguage(true);
        return lexer;
    }
    case CodeLanguage::Html:
        return new QsciLexerHTML(parent);
    case CodeLanguage::Template: {
        auto* lexer = new QsciLexerHTML(parent);
        // Django's {{ }}, {% %} and {# #} are the delimiters of every template language themes
        // are written in, so their code is told from the page's text.
        lexer->setDjangoTemplates(true);
        return lexer;
    }
    case CodeLanguage::JavaScript:
        return new QsciLexerJavaScript(parent);
    case CodeLanguage::Xml:
        return new QsciLexerXML(parent);
    case CodeLanguage::Json:
        return new QsciLexerJSON(parent);
    case CodeLanguage::Yaml:
        return new QsciLexerYAML(parent);
    case CodeLanguage::Settings:
        return new QsciLexerProperties(parent);
    case CodeLanguage::Markdown:
        return new QsciLexerMarkdown(parent);
    case CodeLanguage::Shell:
        return new QsciLexerBash(parent);
    }
    return nullptr;
}

StyleRole styleRoleOf(const QString& description)
{
    const auto has = [&description](const char* word) {
        return description.contains(QLatin1String(word), Qt::CaseInsensitive);
    };
    if (has("unclosed") || has("bad"))
        return StyleRole::Error;
    if (has("comment"))
        return StyleRole::Comment;
    if (has("string") || has("quoted") || has("CDATA") || has("regex") || has("code"))
        return StyleRole::String;
    if (has("number") || has("value") || has("entity"))
        return StyleRole::Number;
    // "Key" alone: a settings file's names, where "keyword" is a keyword.
    if (has("attribute") || has("property") || has("identifier") || has("variable") ||
        has("scalar") || has("expansion") || has("link") ||
        description.compare(QLatin1String("key"), Qt::CaseInsensitive) == 0)
        return StyleRole::Name;
    if (has("keyword") || has("tag") || has("selector") || has("class") || has("directive") ||
        has("rule") || has("pseudo") || has("important") || has("header") || has("section"))
        return StyleRole::Keyword;
    return StyleRole::Text;
}

void colourLexer(QsciLexer& lexer, const QPalette& palette, const QFont& font)
{
    lexer.setDefaultFont(font);
    lexer.setFont(font, -1);
    const QColor paper = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    const RoleColours& roles = isDark(paper) ? kOnDark : kOnLight;
    lexer.setDefaultPaper(paper);
    lexer.setDefaultColor(text);
    lexer.setPaper(paper, -1);
    lexer.setColor(text, -1);
    for (int style = 0; style < kLexerStyles; ++style) {
        const QString description = lexer.description(style);
        if (description.isEmpty())
            continue;
        switch (styleRoleOf(description)) {
        case StyleRole::Text:
            break;
        case StyleRole::Comment:
            lexer.setColor(roles.comment, style);
            break;
        case StyleRole::String:
            lexer.setColor(roles.string, style);
            break;
        case StyleRole::Number:
            lexer.setColor(roles.number, style);
            break;
        case StyleRole::Keyword:
            lexer.setColor(roles.keyword, style);
            break;
        case StyleRole::Name:
            lexer.setColor(roles.name, style);
            break;
        case StyleRole::Error:
            lexer.setColor(roles.error, style);
            break;
        }
    }
}

bool isProseStyle(const QsciLexer* lexer, int style)
{
    if (!lexer)
        return true;
    if (qobject_cast<const QsciLexerMarkdown*>(lexer)) {
        // Markdown is prose throughout, but for its code and its links' addresses.
        return style != QsciLexerMarkdown::CodeBackticks &&
               style != QsciLexerMarkdown::CodeDoubleBackticks &&
               style != QsciLexerMarkdown::CodeBlock && style != QsciLexerMarkdown::Link;
    }
    if (qobject_cast<const QsciLexerHTML*>(lexer)) {
        // The markup lexers give the text between tags their default style. Attribute values
        // are class names, addresses and script, not prose.
        if (style == QsciLexerHTML::Default)
            return true;
        if (style == QsciLexerHTML::HTMLDoubleQuotedString ||
            style == QsciLexerHTML::HTMLSingleQuotedString)
            return false;
    }
    switch (styleRoleOf(lexer->description(style))) {
    case StyleRole::Comment:
    case StyleRole::String:
        return true;
    default:
        return false;
    }
}
