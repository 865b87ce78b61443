#pragma once

#include "CodeLanguage.h"

class QFont;
class QPalette;
class QObject;
class QsciLexer;

// The colouring of each language: which lexer reads it, the colours of its styles, and which
// styles hold prose (comments, strings, the text between tags, Markdown) rather than code.

// Null for plain text and for the languages no lexer reads. Sass's and Less's modes count the
// braces from the start of the text at every change, which in a text of megabytes (a build's
// output, not a sheet anyone writes) costs each keystroke more than all the rest; a text longer
// than this is read in the style sheet lexer's own mode.
constexpr qsizetype longestNestedSheet = 1024 * 1024;
QsciLexer* makeLexer(CodeLanguage language, QObject* parent, qsizetype textLength = 0);

// What a style of a lexer shows, judged by its name, so one colour table serves every lexer.
enum class StyleRole { Text, Comment, String, Number, Keyword, Name, Error };
StyleRole styleRoleOf(const QString& description);

// Colours every style of the lexer for the palette: text and paper as the palette has them,
// the roles in colours that stand out on that paper, whether light or dark.
void colourLexer(QsciLexer& lexer, const QPalette& palette, const QFont& font);

// True when text in that style is prose: for plain text, everything.
bool isProseStyle(const QsciLexer* lexer, int style);
