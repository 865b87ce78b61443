#pragma once

#include <QString>
#include <QUrl>

// The theme's files as the page preview addresses them: theme://local/<path in the theme>.
// A page's relative paths resolve within the scheme, so they lead to theme files only.
namespace ThemeScheme
{
inline constexpr char kName[] = "theme";
inline constexpr char kHost[] = "local";

// Registers the scheme with the engine; it must be done before the engine starts.
void registerScheme();
// The address of the theme file.
QUrl urlOf(const QString& themeFolder, const QString& path);
// The theme file the address names, or empty text when it names none: another scheme or host,
// or a path that leads out of the theme folder.
QString fileOf(const QString& themeFolder, const QUrl& url);
} // namespace ThemeScheme
