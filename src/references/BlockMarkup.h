#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// What a WordPress block theme's templates, parts and patterns hold of one another. They name
// no file: a template includes a part by its slug, the part's file name without ".html"
// (<!-- wp:template-part {"slug":"header"} /-->), and any of them a pattern by the slug its PHP
// header gives (<!-- wp:pattern {"slug":"theme/hero"} /-->, "Slug: theme/hero").
namespace References
{

struct SlugUse {
    enum Kind { Part, Pattern };
    Kind kind = Part;
    QByteArray slug;
    int line = 0; // from 1
};

// The parts and patterns that the block markup includes, in file order. A comment that is not
// closed, or whose attributes give no slug, includes nothing.
std::vector<SlugUse> slugUsesIn(QByteArrayView bytes);

// The slug a pattern's header gives, as WordPress reads it from the file's first 8 KiB; empty
// when it gives none.
QByteArray patternSlugOf(QByteArrayView bytes);

} // namespace References
