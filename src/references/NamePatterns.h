#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace References
{

// A name a template makes from a pattern, a printf placeholder standing for part of it:
// fmt.Printf "ananke/socials/%s.svg", sprintf('/img/icon-%d.png'). The pattern names every file
// of the folder its folders lead to whose name fits.
struct NamePattern {
    QByteArray folders; // as written, ending in "/"
    QByteArray before;  // the name's start before the placeholder
    QByteArray after;   // the name's rest after it, its ending in it
    int line = 0;       // from 1, of the first
    bool fits(QByteArrayView name) const
    {
        return name.size() > before.size() + after.size() && name.startsWith(before) &&
               name.endsWith(after);
    }
};
// The patterns with folders that the bytes write, each once, in file order.
std::vector<NamePattern> namePatternsIn(QByteArrayView bytes);

} // namespace References
