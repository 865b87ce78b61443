#pragma once

#include "ReferenceScanner.h"

#include <QByteArrayView>

#include <vector>

namespace References
{

// The references a style sheet, or the declarations of a style attribute, hold: each URL token,
// url("...") and url('...'), the string after @import, and the strings directly inside
// image-set(). Offsets are from the start of `css`, lines are left for the caller; in the
// order they are written.
void findStyleSheetReferences(QByteArrayView css, std::vector<WrittenReference>& found);

} // namespace References
