/*
 * Works out the right-hand side's pane rectangles as plain arithmetic. arrange splits the width
 * between text and page first, then splits the text's height with the picture; shareForDivider
 * turns a dragged divider position back into the page's share.
 */
#include "RightSideLayout.h"

#include "PreviewDivider.h"

#include <QtMath>

#include <algorithm>

namespace RightSideLayout
{

Places arrange(QRect side, double pageShare, bool drawingShown)
{
    Places places;
    places.text = side;
    if (pageShare >= 0) {
        // Neither the text nor the page is dragged narrower than a readable width.
        const int least = std::min(200, side.width() / 4);
        const int most = std::max(least, side.width() - PreviewDivider::kWidth - least);
        // For a side 1000 wide and share 0.4, the page is 400 wide; least is min(200, 250) = 200,
        // so the page stays between 200 and 1000 minus the divider minus 200.
        const int pageWidth = std::clamp(qRound(side.width() * pageShare), least, most);
        places.page = side.adjusted(side.width() - pageWidth, 0, 0, 0);
        places.divider = QRect(places.page.left() - PreviewDivider::kWidth, side.top(),
                               PreviewDivider::kWidth, side.height());
        // QRect's right edge is inclusive, so the text ends one pixel before the divider.
        places.text.setRight(places.divider.left() - 1);
    }
    places.picture = places.text;
    if (drawingShown) {
        // The picture takes two fifths of the text's height, at least 160 pixels: a text place 600
        // high gives a 240-high picture.
        places.picture.setHeight(std::max(places.text.height() * 2 / 5, 160));
        places.text.setTop(places.picture.bottom() + 1);
    }
    return places;
}

double shareForDivider(QRect side, int x)
{
    if (side.width() <= 0)
        return 0;
    const int pageLeft = x + PreviewDivider::kWidth;
    // right() + 1 is one past the last pixel, so the page's width over the side's width is its
    // share; a zero width returns 0 and never divides.
    return double(side.right() + 1 - pageLeft) / side.width();
}

} // namespace RightSideLayout
