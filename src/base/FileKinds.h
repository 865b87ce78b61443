#pragma once

#include <QStringView>

#include <span>
#include <string_view>

// What a file is, by its name's ending, for every part of the program that asks: the editor
// kind, the code area's colouring, the reference reader, the unused-files rule and the reading
// of names. One table, so that a page is a page to all of them.
namespace FileKinds
{

// The language a text file is written in, as far as colouring it goes.
enum class CodeLanguage {
    Plain,
    Css,
    Scss,
    Less,
    // Sass's indented syntax: no lexer reads it whole; the SCSS mode tells its comments,
    // variables and values from one another, and it writes colours as the other sheets do.
    Sass,
    // Pages, and PHP, which the page lexer reads where it is embedded.
    Html,
    // Pages with {{ }} and {% %} template code: Twig, Liquid, Nunjucks, Handlebars, Go.
    Template,
    JavaScript,
    Xml,
    Json,
    Yaml,
    // key = value settings in [sections]: TOML and .ini-like files.
    Settings,
    Markdown,
    Shell,
};

// What the reference reader reads a file as: a style sheet or an HTML page, the only files that
// hold references a browser follows.
enum class ReferenceLanguage { None, Css, Html };

// What a theme loads a file as, which makes it a file the unused-files rule counts.
enum class Loaded { None, Picture, Font, StyleSheet, Script };

enum Trait : unsigned {
    // Binary files, and source maps (a build writes them, no page loads them, and they name
    // every source file): never searched for the names of items.
    NotReadForNames = 1u << 0,
    // A script that loads modules by path, naming a script by its stem: './menu'.
    ReadsModules = 1u << 1,
    // A build script, whose folders are taken whole.
    BuildScript = 1u << 2,
    // Hugo renders a content file of this ending as a page; the ending is matched as Hugo
    // matches it, in lower case only.
    HugoPage = 1u << 3,
};

struct FileKind {
    std::string_view suffix;     // lower case, without the dot
    std::string_view editorKind; // "css", "html", "plist", "java", or empty for none
    CodeLanguage language = CodeLanguage::Plain;
    ReferenceLanguage references = ReferenceLanguage::None;
    Loaded loaded = Loaded::None;
    unsigned traits = 0;

    bool has(Trait trait) const { return (traits & trait) != 0; }
};

// The ending of a file's name: what follows its last dot, empty without one. A path gives its
// file's name first, so the dots of its folders do not count.
QStringView suffixOf(QStringView nameOrPath);

// The row of a file by its name's ending, in any case; the row of no kind for any ending the
// table does not know.
const FileKind& ofName(QStringView nameOrPath);

// The row of an ending written exactly so: an ending in capitals finds no row.
const FileKind& ofSuffix(QStringView suffix);

// What a theme loads the file as: as the table says, and a picture for any other ending Qt
// reads pictures of.
Loaded loadedAs(QStringView nameOrPath);

// Every row, in the order of their endings.
std::span<const FileKind> all();

} // namespace FileKinds
