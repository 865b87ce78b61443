#include "FileKinds.h"

#include <QByteArray>
#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <array>

namespace FileKinds
{
namespace
{

using L = CodeLanguage;
using R = ReferenceLanguage;
using Load = Loaded;

constexpr unsigned kBinary = NotReadForNames;

// Pages of every ending a web server serves as HTML; style sheets and scripts as browsers load
// them; pictures and fonts that browsers show (and PICT, which the picture chooser has always
// offered); the binary files themes carry; and the other text a theme is made of (PHP and
// template pages, settings, Markdown, build scripts), coloured in their own languages. Sass and
// Less are not read as the sheets a browser loads: their @import names partials by Sass's and
// Less's own rules, which the reference reader follows for them alone.
constexpr std::array kRows{
    FileKind{"7z", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"ai", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"avi", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"avif", "", L::Plain, R::None, Load::Picture, kBinary},
    FileKind{"bmp", "", L::Plain, R::None, Load::Picture, kBinary},
    FileKind{"bz2", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"cfg", "", L::Settings, R::None, Load::None, 0},
    FileKind{"cjs", "java", L::JavaScript, R::None, Load::Script, ReadsModules},
    FileKind{"class", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"css", "css", L::Css, R::Css, Load::StyleSheet, 0},
    FileKind{"editorconfig", "", L::Settings, R::None, Load::None, 0},
    FileKind{"eot", "", L::Plain, R::None, Load::Font, kBinary},
    FileKind{"eps", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"gif", "", L::Plain, R::None, Load::Picture, kBinary},
    FileKind{"gohtml", "", L::Template, R::None, Load::None, 0},
    FileKind{"gz", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"handlebars", "", L::Template, R::None, Load::None, 0},
    FileKind{"hbs", "", L::Template, R::None, Load::None, 0},
    FileKind{"heic", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"htm", "html", L::Html, R::Html, Load::None, HugoPage},
    FileKind{"html", "html", L::Html, R::Html, Load::None, HugoPage},
    FileKind{"ico", "", L::Plain, R::None, Load::Picture, kBinary},
    FileKind{"ini", "", L::Settings, R::None, Load::None, 0},
    FileKind{"jar", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"jpeg", "", L::Plain, R::None, Load::Picture, kBinary},
    FileKind{"jpg", "", L::Plain, R::None, Load::Picture, kBinary},
    FileKind{"js", "java", L::JavaScript, R::None, Load::Script, ReadsModules},
    FileKind{"json", "", L::Json, R::None, Load::None, 0},
    FileKind{"jsx", "", L::JavaScript, R::None, Load::None, ReadsModules},
    FileKind{"less", "", L::Less, R::None, Load::None, 0},
    FileKind{"liquid", "", L::Template, R::None, Load::None, 0},
    FileKind{"m4a", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"map", "", L::Plain, R::None, Load::None, NotReadForNames},
    FileKind{"markdown", "", L::Markdown, R::None, Load::None, HugoPage},
    FileKind{"md", "", L::Markdown, R::None, Load::None, HugoPage},
    FileKind{"mjs", "java", L::JavaScript, R::None, Load::Script, ReadsModules},
    FileKind{"mk", "", L::Plain, R::None, Load::None, BuildScript},
    FileKind{"mov", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"mp3", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"mp4", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"mustache", "", L::Template, R::None, Load::None, 0},
    FileKind{"njk", "", L::Template, R::None, Load::None, 0},
    FileKind{"ogg", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"ogv", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"otf", "", L::Plain, R::None, Load::Font, kBinary},
    FileKind{"pdf", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"php", "", L::Html, R::None, Load::None, 0},
    FileKind{"phtml", "", L::Html, R::None, Load::None, 0},
    FileKind{"pict", "", L::Plain, R::None, Load::Picture, kBinary},
    FileKind{"plist", "plist", L::Xml, R::None, Load::None, 0},
    FileKind{"png", "", L::Plain, R::None, Load::Picture, kBinary},
    FileKind{"properties", "", L::Settings, R::None, Load::None, 0},
    FileKind{"psd", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"rar", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"sass", "", L::Sass, R::None, Load::None, 0},
    FileKind{"scss", "", L::Scss, R::None, Load::None, 0},
    FileKind{"sh", "", L::Shell, R::None, Load::None, BuildScript},
    FileKind{"shtml", "html", L::Html, R::Html, Load::None, 0},
    FileKind{"svelte", "", L::Plain, R::None, Load::None, ReadsModules},
    FileKind{"svg", "", L::Xml, R::None, Load::Picture, 0},
    FileKind{"svgz", "", L::Plain, R::None, Load::Picture, kBinary},
    FileKind{"swf", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"tgz", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"tif", "", L::Plain, R::None, Load::Picture, kBinary},
    FileKind{"tiff", "", L::Plain, R::None, Load::Picture, kBinary},
    FileKind{"tmpl", "", L::Template, R::None, Load::None, 0},
    FileKind{"toml", "", L::Settings, R::None, Load::None, 0},
    FileKind{"ts", "", L::JavaScript, R::None, Load::None, ReadsModules},
    FileKind{"tsx", "", L::JavaScript, R::None, Load::None, ReadsModules},
    FileKind{"ttf", "", L::Plain, R::None, Load::Font, kBinary},
    FileKind{"twig", "", L::Template, R::None, Load::None, 0},
    FileKind{"vue", "", L::Plain, R::None, Load::None, ReadsModules},
    FileKind{"wav", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"webm", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"webp", "", L::Plain, R::None, Load::Picture, kBinary},
    FileKind{"woff", "", L::Plain, R::None, Load::Font, kBinary},
    FileKind{"woff2", "", L::Plain, R::None, Load::Font, kBinary},
    FileKind{"xhtml", "html", L::Html, R::Html, Load::None, 0},
    FileKind{"xml", "", L::Xml, R::None, Load::None, 0},
    FileKind{"xz", "", L::Plain, R::None, Load::None, kBinary},
    FileKind{"yaml", "", L::Yaml, R::None, Load::None, 0},
    FileKind{"yml", "", L::Yaml, R::None, Load::None, 0},
    FileKind{"zip", "", L::Plain, R::None, Load::None, kBinary},
};

constexpr bool bySuffix(const FileKind& a, const FileKind& b)
{
    return a.suffix < b.suffix;
}

// Looked up by halves, so the rows must stay in the order of their endings, each once.
static_assert(std::is_sorted(kRows.begin(), kRows.end(), bySuffix));
static_assert(std::adjacent_find(kRows.begin(), kRows.end(), [](const auto& a, const auto& b) {
                  return a.suffix == b.suffix;
              }) == kRows.end());

constexpr FileKind kNoKind{};

// The longest ending of the table, and then some: a longer one is of no kind.
constexpr qsizetype kLongestSuffix = 15;

// The ending as ASCII, lowered when asked; empty when it cannot be one of the table's.
std::string_view asciiOf(QStringView suffix, bool lower, std::array<char, kLongestSuffix>& buffer)
{
    if (suffix.size() > kLongestSuffix)
        return {};
    for (qsizetype i = 0; i < suffix.size(); ++i) {
        char16_t c = suffix[i].unicode();
        if (c >= 0x80)
            return {};
        if (lower && c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
        buffer[size_t(i)] = char(c);
    }
    return {buffer.data(), size_t(suffix.size())};
}

const FileKind& find(std::string_view suffix)
{
    if (suffix.empty())
        return kNoKind;
    const auto row = std::lower_bound(
        kRows.begin(), kRows.end(), suffix,
        [](const FileKind& kind, std::string_view wanted) { return kind.suffix < wanted; });
    return row != kRows.end() && row->suffix == suffix ? *row : kNoKind;
}

} // namespace

QStringView suffixOf(QStringView nameOrPath)
{
    const QStringView name = nameOrPath.sliced(nameOrPath.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : name.sliced(dot + 1);
}

const FileKind& ofName(QStringView nameOrPath)
{
    std::array<char, kLongestSuffix> buffer;
    return find(asciiOf(suffixOf(nameOrPath), true, buffer));
}

const FileKind& ofSuffix(QStringView suffix)
{
    std::array<char, kLongestSuffix> buffer;
    return find(asciiOf(suffix, false, buffer));
}

Loaded loadedAs(QStringView nameOrPath)
{
    const Loaded loaded = ofName(nameOrPath).loaded;
    if (loaded != Loaded::None)
        return loaded;
    // The formats of the image plug-ins installed, read once: the index asks for every file.
    static const QSet<QString> pictureFormats = [] {
        QSet<QString> formats;
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            formats.insert(QString::fromLatin1(format).toLower());
        return formats;
    }();
    const QStringView suffix = suffixOf(nameOrPath);
    return !suffix.isEmpty() && pictureFormats.contains(suffix.toString().toLower())
               ? Loaded::Picture
               : Loaded::None;
}

std::span<const FileKind> all()
{
    return kRows;
}

} // namespace FileKinds
