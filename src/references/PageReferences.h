#pragma once

#include "ReferenceScanner.h"

#include <QByteArrayView>

#include <vector>

namespace References
{

// The references an HTML page holds, read as a browser builds the page: the href, src,
// srcset and poster attributes of every element (SVG's included), the style sheets in style
// attributes and <style> elements. Comments, scripts and text name nothing. Offsets are into
// `page`, lines are left for the caller; in file order.
void findPageReferences(QByteArrayView page, std::vector<WrittenReference>& found);

} // namespace References
