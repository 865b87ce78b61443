#pragma once

#include <QString>

// The language a text file is written in, as far as colouring it goes.
enum class CodeLanguage { Plain, Css, Html, JavaScript, Xml };

// By the item's kind, and for kinds the theme tree has no name for (other XML, short HTML
// names) by the name's ending.
CodeLanguage codeLanguageOf(const QString& path);
