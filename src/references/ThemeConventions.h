#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

// Themes made for a publishing program hold files that the program loads by their names
// alone, with no page or style sheet naming them: a WordPress theme's style.css and
// screenshot.png, a Hugo theme's images/tn.png. Such a theme is known by a file of its own.
namespace References
{

enum class ThemeKind { WordPress, Hugo };

// The kind of theme whose root holds this file, read as the bytes given: a style.css whose
// header comment gives a "Theme Name:" marks a WordPress theme, and so does a theme.json beside
// a templates/ folder (a block theme); a theme.toml marks a Hugo theme.
std::optional<ThemeKind> themeKindMarkedBy(const QString& fileName, QByteArrayView bytes,
                                           bool besideTemplates = false);

// The paths, relative to the theme's root, that the program loads by name.
const QStringList& filesLoadedByName(ThemeKind kind);

// The folders, relative to the theme's root, whose files of one ending the program loads by
// their names, at any depth: a block theme's templates/*.html, parts/*.html, patterns/*.php
// and style variations, styles/*.json.
struct LoadedFolder {
    QString folder;
    QString suffix;
};
const QList<LoadedFolder>& foldersLoadedByName(ThemeKind kind);
// Whether a file at this path may include a block theme's parts and patterns by their slugs:
// a template, a part or a pattern.
bool mayIncludeBySlug(QStringView path);
// Whether the file at this path is a block theme's pattern, which its header gives a slug.
bool isPattern(QStringView path);

// The folders, relative to the theme's root, that the program serves as if they were the root:
// Hugo's static/, and assets/ that its templates take resources from.
const QStringList& foldersServedAtRoot(ThemeKind kind);

// Whether a Hugo site keeps its settings in a file of this name; the site's pages are then in
// the "content" folder beside it.
bool isHugoSiteSettings(const QString& fileName);
// Whether a file of this name makes its folder a Hugo page bundle: Hugo publishes every other
// file in the bundle with the page, for its templates to list, whether or not a page names it.
bool isHugoBundlePage(const QString& fileName);

// "WordPress" or "Hugo".
QString programName(ThemeKind kind);

} // namespace References
