#pragma once

#include "ReferenceScanner.h"

#include <QByteArrayView>

#include <vector>

namespace References
{

// The references an HTML page holds, its tags read as a browser's tokenizer reads them: the
// href, src, srcset and poster attributes of every element (SVG's xlink:href included), the
// style sheets in style
// attributes and <style> elements. Comments, scripts and text name nothing. Offsets are into
// `page`, lines are left for the caller; in file order.
void findPageReferences(QByteArrayView page, std::vector<WrittenReference>& found);

} // namespace References
