#pragma once

#include <QString>

// The theme a file belongs to, for a file given on the command line or dropped on the window:
// the nearest folder above it that marks a theme's root (a Git work tree, a package.json, a
// style.css with a theme's header, theme.json, theme.toml, hugo.toml, config.toml or
// _config.yml), never the home folder or the file system's root; the file's own folder when no
// folder above marks one.
namespace ThemeRoot
{

QString of(const QString& file);

} // namespace ThemeRoot
