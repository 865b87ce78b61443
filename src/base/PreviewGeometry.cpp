#include "PreviewGeometry.h"

#include <algorithm>

QRect previewRect(QSize canvas, QSize picture)
{
    const int cw = canvas.width(), ch = canvas.height();
    const int pw = picture.width(), ph = picture.height();
    if (pw <= 0 || ph <= 0)
        return {};
    if (pw <= cw && ph <= ch)
        return {(cw - pw) / 2, (ch - ph) / 2, pw, ph};
    const double r = std::min(double(cw) / pw, double(ch) / ph);
    return {int((cw - r * pw) / 2), int((ch - r * ph) / 2), int(r * pw), int(r * ph)};
}

QColor rowGradientColor(int y, int height)
{
    if (height <= 0)
        return {170, 180, 194};
    const double bottom = double(y) / height;
    const double top = double(height - y) / height;
    return {int(bottom * 130 + top * 170), int(bottom * 143 + top * 180),
            int(bottom * 160 + top * 194)};
}
