#pragma once

#include <QRect>

// Where the right-hand side's panes go: the text area fills the side, the page preview (when
// shown) takes its share of the width on the right beyond a divider, and a drawing's picture
// (when shown) sits above the text. Arithmetic only, so that it is tested without a window.
namespace RightSideLayout
{

struct Places {
    QRect text;
    QRect picture; // the picture preview: the whole text place unless a drawing is shown
    QRect page;    // empty unless the page preview is shown
    QRect divider; // empty unless the page preview is shown
};

// `pageShare` is the page preview's share of the side's width, or negative when it is hidden.
Places arrange(QRect side, double pageShare, bool drawingShown);

// The page preview's share once the divider is dragged to x.
double shareForDivider(QRect side, int x);

} // namespace RightSideLayout
