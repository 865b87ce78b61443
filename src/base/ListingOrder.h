#pragma once

#include <QString>

// The one order in which the program lists a folder's entries, wherever it walks one (the tree,
// the search, the copy): by name without regard to case, names that differ only in case by
// their exact spelling, so that the order is total and the same everywhere.
bool listedBefore(const QString& a, const QString& b);

// The key that listedBefore() compares first, for callers that sort many entries by it.
QString listingKey(const QString& name);
