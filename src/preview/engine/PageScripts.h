#pragma once

#include <QString>

class QWebEngineScriptCollection;

// What runs in every previewed document (and its frames) before the page's own scripts.
namespace PageScripts
{
// Puts the scripts in place of any earlier ones: fetch() of the theme's own files, which the
// engine allows only for web addresses; and, while the page may not reach other hosts, no
// WebRTC, whose connections go around every request the preview can check.
void install(QWebEngineScriptCollection& scripts, bool otherHostsAllowed);
} // namespace PageScripts
