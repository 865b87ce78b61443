#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

// The paths a theme's text files write, with at least one "/" in them: "assets/img/a.png" in
// PHP, "./fonts/" in theme.json, "../css/x.css" in a script. Addresses with a host are no
// paths of the theme and are left out.
namespace References
{

struct WrittenPath {
    qsizetype offset = 0;
    qsizetype length = 0;
    int line = 0; // from 1
    // The path is a whole value: a string or an attribute that holds it alone, or the rest of
    // one after template code that gives the theme's address ('<?php echo $uri ?>/img/a.png').
    bool whole = false;
    // Template code is joined to the path ('/img/' . $name, img/{{ .name }}): what it names is
    // only known when the template runs.
    bool templated = false;
    // In a content page's fenced code block: an example the page shows, not a path it uses.
    bool example = false;
};

// In file order. A sentence's full stop after a path is no part of it, and a scheme without a
// host ("file:") is left off.
// A content page (Markdown) shows examples in fenced code blocks; an example is never a whole
// value.
std::vector<WrittenPath> writtenPathsIn(QByteArrayView bytes, bool contentPage = false);

// Whether the file is a content page that a site program renders (Markdown and the like, by
// the table of file kinds), whose fenced code shows examples.
bool isContentPage(const QString& path);

} // namespace References
