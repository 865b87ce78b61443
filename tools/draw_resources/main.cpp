// Draws Vellumary's own pictures: the logo, the backdrops of the header and bottom bars and
// the toolbar icons, and saves them as PNG files into the folder given as the argument.
//
//   draw_resources <folder> [--preview <sheet.png>] [--icons <folder>]
//
// With --preview it also writes a sheet that shows every picture enlarged three times, and
// beside it (name ending "-window.png") a mock-up of the main window and the about box, for
// judging the set by eye. With --icons it also writes the application's icon into a hicolor
// icon theme tree (<folder>/hicolor/<size>x<size>/apps/vellumary.png) at the usual sizes.
//
// Style: flat, front-on shapes with soft vertical gradients and a one-pixel dark slate
// outline; amber folders, cool blue accents, cream paper. Icons are designed on a 32-unit
// grid, painted at twice their size and scaled down smoothly.
//
// The program makes pure white transparent when it loads these pictures, so no opaque pixel
// is left pure white.

#include <QColor>
#include <QConicalGradient>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace
{

using PaintFn = std::function<void(QPainter&)>;

// Palette shared by every picture.
const QColor kInk(44, 56, 74);
const QColor kPaperTop(251, 251, 248);
const QColor kPaperBottom(226, 232, 240);
const QColor kLine(150, 166, 188);
const QColor kFolderTop(255, 214, 122);
const QColor kFolderBottom(238, 168, 56);
const QColor kFolderBackTop(228, 160, 54);
const QColor kFolderBackBottom(204, 134, 40);
const QColor kBlueTop(104, 166, 236);
const QColor kBlueBottom(40, 98, 178);
const QColor kGreenTop(118, 202, 126);
const QColor kGreenBottom(44, 146, 76);
const QColor kCoralTop(248, 128, 104);
const QColor kCoralBottom(206, 66, 54);
const QColor kMetalTop(214, 221, 230);
const QColor kMetalBottom(140, 154, 172);
// Near-white rather than 255 in every channel, in line with the rule that no opaque pixel is left
// pure white.
const QColor kSymbol(250, 251, 252);

// Every picture is painted at this many times its pixel size and then scaled down smoothly by
// render; with 2, a 32-pixel icon is painted into 64 by 64 pixels.
constexpr int kOversample = 2;

// Gradient from colour a at y = top to b at y = bottom; x plays no part, so the same brush serves
// any shape spanning those rows, in the painter's current units.
QLinearGradient vertical(qreal top, qreal bottom, const QColor& a, const QColor& b)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// Left-to-right counterpart of vertical, used for the rounded metal of the delete icon's can.
QLinearGradient horizontal(qreal left, qreal right, const QColor& a, const QColor& b)
{
    QLinearGradient g(left, 0, right, 0);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// Default outline pen in the ink colour; round joins and caps keep the corners of paths soft at
// small sizes.
QPen inkPen(qreal width = 1.0)
{
    QPen pen(kInk, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Fills and outlines a path in one call. It leaves the ink pen and the brush set on the painter,
// so any later drawing that wants no pen or no fill must set its own.
void fillOutlined(QPainter& p, const QPainterPath& path, const QBrush& brush, qreal width = 1.0)
{
    p.setPen(inkPen(width));
    p.setBrush(brush);
    p.drawPath(path);
}

QPainterPath roundedRect(const QRectF& r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QPainterPath circle(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// Draws one line with round caps; it leaves its pen set on the painter and does not touch the
// brush.
void strokeLine(QPainter& p, QPointF a, QPointF b, const QColor& colour, qreal width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(a, b);
}

// ---- Building blocks, in 32-unit icon coordinates unless said otherwise ----

// A folder seen from the front, filling r (corners on half units for crisp outlines).
void drawFolder(QPainter& p, const QRectF& r)
{
    const qreal x0 = r.left();
    const qreal x1 = r.right();
    const qreal y0 = r.top();
    const qreal y1 = r.bottom();
    // The tab's slope starts 40% of the way across; for the Open icon (left 2.5, width 27) that is
    // at 13.3.
    const qreal tab = x0 + r.width() * 0.40;
    // Top edge of the front face. Rounding the offset to a whole unit keeps it on the same
    // half-unit grid as y0: for the Open icon 22 × 0.30 = 6.6 rounds to 7, so the face starts at
    // 12.5.
    const qreal front = y0 + std::round(r.height() * 0.30);

    // The back panel: corners rounded by 1.5, with the tab on the left dropping 2.5 units down a
    // 45° slope before the top edge runs on to the right.
    QPainterPath back;
    back.moveTo(x0, y1 - 1.5);
    back.lineTo(x0, y0 + 1.5);
    back.quadTo(x0, y0, x0 + 1.5, y0);
    back.lineTo(tab, y0);
    back.lineTo(tab + 2.5, y0 + 2.5);
    back.lineTo(x1 - 1.5, y0 + 2.5);
    back.quadTo(x1, y0 + 2.5, x1, y0 + 4);
    back.lineTo(x1, y1 - 1.5);
    back.quadTo(x1, y1, x1 - 1.5, y1);
    back.lineTo(x0 + 1.5, y1);
    back.quadTo(x0, y1, x0, y1 - 1.5);
    back.closeSubpath();
    fillOutlined(p, back, vertical(y0, y1, kFolderBackTop, kFolderBackBottom));

    // A sheet of paper peeking out.
    const QRectF sheet(x0 + 2, y0 + 4.5, r.width() - 4, front - y0 - 3);
    // The sheet sits 2 units in from each side, starts 4.5 below the top and ends 1.5 below the
    // front's top edge, so the face drawn next hides its lower part.
    fillOutlined(p, roundedRect(sheet, 0.8), QColor(248, 248, 244));

    // The front face is drawn last so it overlaps the back and the sheet; the light line one unit
    // below its top edge is its highlight.
    QPainterPath face = roundedRect(QRectF(x0, front, r.width(), y1 - front), 1.5);
    fillOutlined(p, face, vertical(front, y1, kFolderTop, kFolderBottom));
    strokeLine(p, QPointF(x0 + 1.5, front + 1), QPointF(x1 - 1.5, front + 1), QColor(255, 236, 184),
               1.0);
}

// A sheet of paper with a folded top-right corner; optionally with lines of text.
void drawPage(QPainter& p, const QRectF& r, qreal fold, int lines, qreal linesRight = 0)
{
    const qreal x0 = r.left();
    const qreal x1 = r.right();
    const qreal y0 = r.top();
    const qreal y1 = r.bottom();

    QPainterPath page;
    // The outline is traced clockwise from just right of the top-left corner; the top-right corner
    // is cut off diagonally by 'fold' units and the other three corners are rounded by one unit.
    page.moveTo(x0 + 1, y0);
    page.lineTo(x1 - fold, y0);
    page.lineTo(x1, y0 + fold);
    page.lineTo(x1, y1 - 1);
    page.quadTo(x1, y1, x1 - 1, y1);
    page.lineTo(x0 + 1, y1);
    page.quadTo(x0, y1, x0, y1 - 1);
    page.lineTo(x0, y0 + 1);
    page.quadTo(x0, y0, x0 + 1, y0);
    page.closeSubpath();
    fillOutlined(p, page, vertical(y0, y1, kPaperTop, kPaperBottom));

    // The folded-over flap: a triangle inside the cut corner with its inner corner rounded, darker
    // than the page so it reads as the back of the paper.
    QPainterPath dogEar;
    dogEar.moveTo(x1 - fold, y0);
    dogEar.lineTo(x1 - fold, y0 + fold - 1);
    dogEar.quadTo(x1 - fold, y0 + fold, x1 - fold + 1, y0 + fold);
    dogEar.lineTo(x1, y0 + fold);
    dogEar.closeSubpath();
    fillOutlined(p, dogEar, vertical(y0, y0 + fold, QColor(236, 240, 246), QColor(196, 206, 220)));

    // Lines end at linesRight when it is above zero, otherwise three units inside the right edge.
    const qreal right = linesRight > 0 ? linesRight : x1 - 3;
    for (int i = 0; i < lines; ++i) {
        // Lines start three units below the fold and are three units apart; the loop stops once a
        // line would come within 2.5 units of the bottom, so 'lines' is only an upper bound. For
        // the Edit Text page (top 2.5, fold 6, bottom 28.5) lines fall at 11.5 to 23.5 and five of
        // the seven are drawn.
        const qreal y = y0 + fold + 3 + i * 3;
        if (y > y1 - 2.5)
            break;
        // The first line lies level with the folded corner, so it stops 1.5 units short of the
        // fold.
        qreal end = (i == 0) ? std::min(right, x1 - fold - 1.5) : right;
        // Every third line (i = 2, 5, ...) is cut to 60% of its length, like the last line of a
        // paragraph.
        if (i % 3 == 2)
            end = x0 + 3 + (end - x0 - 3) * 0.6;
        strokeLine(p, QPointF(x0 + 3, y), QPointF(end, y), kLine, 1.0);
    }
}

// A magnifying glass: the lens centred on c, handle pointing to the lower right.
void drawMagnifier(QPainter& p, QPointF c, qreal radius, qreal rim, QPointF handleEnd,
                   qreal handleWidth)
{
    // Handle first, so that the rim covers its inner end.
    const QPointF dir = handleEnd - c;
    // The handle is drawn in a frame rotated so the x axis points from the lens centre towards
    // handleEnd; len is that distance and angle its direction in degrees, as QPainter::rotate
    // expects.
    const qreal len = std::hypot(dir.x(), dir.y());
    const qreal angle = std::atan2(dir.y(), dir.x()) * 180.0 / M_PI;
    p.save();
    p.translate(c);
    p.rotate(angle);
    // The handle starts one unit inside the lens radius, where the rim will cover it, and reaches
    // exactly to handleEnd; a corner radius of half its width gives it round ends.
    const QRectF handle(radius - 1, -handleWidth / 2, len - radius + 1, handleWidth);
    fillOutlined(p, roundedRect(handle, handleWidth / 2),
                 vertical(-handleWidth / 2, handleWidth / 2, QColor(98, 112, 134), kInk));
    // A metal collar 2.5 units long and one unit narrower than the handle, where the handle meets
    // the rim.
    const QRectF collar(radius - 1, -handleWidth / 2 + 0.5, 2.5, handleWidth - 1);
    fillOutlined(p, roundedRect(collar, 0.5),
                 vertical(collar.top(), collar.bottom(), kMetalTop, kMetalBottom));
    p.restore();

    // Glass.
    QRadialGradient glass(c - QPointF(radius * 0.35, radius * 0.35), radius * 1.2);
    // The glass colours are slightly translucent, and the gradient's centre is moved up and to the
    // left so the lens looks lit from there.
    glass.setColorAt(0, QColor(238, 246, 255, 235));
    glass.setColorAt(1, QColor(178, 210, 244, 215));
    p.setPen(Qt::NoPen);
    p.setBrush(glass);
    p.drawPath(circle(c, radius));

    // Rim: a ring outlined on both sides.
    QPainterPath ring = circle(c, radius + rim);
    ring.addPath(circle(c, radius));
    ring.setFillRule(Qt::OddEvenFill);
    fillOutlined(p, ring,
                 vertical(c.y() - radius - rim, c.y() + radius + rim, kBlueTop, kBlueBottom));

    // Glint.
    QPen glint(QColor(255, 255, 255, 200), std::max(1.0, radius * 0.18));
    glint.setCapStyle(Qt::RoundCap);
    p.setPen(glint);
    p.setBrush(Qt::NoBrush);
    const qreal g = radius * 0.62;
    // The glint is translucent white, at least one unit thick. Arc angles are in sixteenths of a
    // degree counted anticlockwise from three o'clock, so this spans 100° to 160°, the upper left
    // of the lens.
    p.drawArc(QRectF(c.x() - g, c.y() - g, 2 * g, 2 * g), 100 * 16, 60 * 16);
}

// A pencil whose tip is at 'tip', lying towards the upper right at 'angle' degrees.
void drawPencil(QPainter& p, QPointF tip, qreal angle, qreal length, qreal width)
{
    // The pencil is built along the positive x axis with its tip at the origin; rotating by -angle
    // turns it anticlockwise on screen, where y grows downwards, so it rises to the upper right.
    p.save();
    p.translate(tip);
    p.rotate(-angle);
    const qreal h = width / 2;
    // Part lengths scale with width: for the Rename icon (width 5.2, length 18) the sharpened cone
    // is 6.5 long, the eraser 4.16 and the ferrule 2.86, so the painted body runs from 6.5 to
    // 10.98.
    const qreal cone = width * 1.25;
    const qreal eraser = width * 0.8;
    const qreal ferrule = width * 0.55;
    const qreal bodyEnd = length - eraser - ferrule;

    QPainterPath wood;
    wood.moveTo(0, 0);
    wood.lineTo(cone, -h);
    wood.lineTo(cone, h);
    wood.closeSubpath();
    fillOutlined(p, wood, QColor(240, 214, 170));
    // The lead is the first 38% of the cone, filled without an outline so the point stays sharp.
    QPainterPath lead;
    lead.moveTo(0, 0);
    lead.lineTo(cone * 0.38, -h * 0.38);
    lead.lineTo(cone * 0.38, h * 0.38);
    lead.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(lead);

    QPainterPath body;
    body.addRect(QRectF(cone, -h, bodyEnd - cone, width));
    fillOutlined(p, body, vertical(-h, h, QColor(255, 208, 92), QColor(226, 146, 28)));
    // A lighter stripe down the middle of the body, inset 0.8 at each end and at least 0.8 thick.
    strokeLine(p, QPointF(cone + 0.8, 0), QPointF(bodyEnd - 0.8, 0), QColor(246, 176, 56),
               std::max(0.8, width * 0.18));

    QPainterPath band;
    band.addRect(QRectF(bodyEnd, -h, ferrule, width));
    fillOutlined(p, band, vertical(-h, h, kMetalTop, kMetalBottom));

    // The eraser is square where it meets the ferrule and rounded with radius 1.2 at the far end.
    QPainterPath rubber;
    rubber.moveTo(bodyEnd + ferrule, -h);
    rubber.lineTo(length - 1.2, -h);
    rubber.quadTo(length, -h, length, -h + 1.2);
    rubber.lineTo(length, h - 1.2);
    rubber.quadTo(length, h, length - 1.2, h);
    rubber.lineTo(bodyEnd + ferrule, h);
    rubber.closeSubpath();
    fillOutlined(p, rubber, vertical(-h, h, QColor(250, 158, 150), QColor(214, 92, 92)));
    p.restore();
}

// A paint brush whose bristles end at 'tip', lying towards the upper right.
void drawBrush(QPainter& p, QPointF tip, qreal angle, qreal length, qreal width,
               const QColor& paintTop, const QColor& paintBottom)
{
    // Same frame as drawPencil: the bristle tip at the origin, the brush lying along positive x,
    // rotated by -angle.
    p.save();
    p.translate(tip);
    p.rotate(-angle);
    const qreal h = width / 2;
    const qreal bristles = width * 1.6;
    const qreal ferrule = width * 1.3;

    // The bristles swell from a point at the tip to 85% of the width where they enter the ferrule;
    // the two cubics mirror each other across the axis.
    QPainterPath hair;
    hair.moveTo(0, 0);
    hair.cubicTo(bristles * 0.25, -h * 0.9, bristles * 0.6, -h, bristles, -h * 0.85);
    hair.lineTo(bristles, h * 0.85);
    hair.cubicTo(bristles * 0.6, h, bristles * 0.25, h * 0.9, 0, 0);
    hair.closeSubpath();
    fillOutlined(p, hair, vertical(-h, h, paintTop, paintBottom));

    QPainterPath band = roundedRect(QRectF(bristles, -h, ferrule, width), 0.6);
    fillOutlined(p, band, vertical(-h, h, kMetalTop, kMetalBottom));

    // The handle starts after the ferrule and tapers to a point at 'length'; its control points
    // pull it in to between 55% and 70% of the half-width on the way.
    const qreal start = bristles + ferrule;
    QPainterPath handle;
    handle.moveTo(start, -h * 0.85);
    handle.cubicTo(start + (length - start) * 0.4, -h * 0.55, length - h, -h * 0.7, length, 0);
    handle.cubicTo(length - h, h * 0.7, start + (length - start) * 0.4, h * 0.55, start, h * 0.85);
    handle.closeSubpath();
    fillOutlined(p, handle, vertical(-h, h, QColor(255, 208, 92), QColor(226, 146, 28)));
    p.restore();
}

// A round badge with a gradient, for the small symbol in the corner of some icons.
void drawBadge(QPainter& p, QPointF c, qreal radius, const QColor& top, const QColor& bottom)
{
    // An outlined disc with a faint white arc just inside its upper edge, from 40° to 140° counted
    // anticlockwise from three o'clock.
    fillOutlined(p, circle(c, radius), vertical(c.y() - radius, c.y() + radius, top, bottom));
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.0));
    p.setBrush(Qt::NoBrush);
    const qreal g = radius - 1.5;
    p.drawArc(QRectF(c.x() - g, c.y() - g, 2 * g, 2 * g), 40 * 16, 100 * 16);
}

// A little framed picture: sky, sun and hills.
void drawPicture(QPainter& p, const QRectF& r)
{
    // The frame is a 2-unit border; the scene inside it is clipped so the sun and hills cannot
    // spill over the frame.
    fillOutlined(p, roundedRect(r, 1.2), vertical(r.top(), r.bottom(), kPaperTop, kPaperBottom));
    const QRectF scene = r.adjusted(2, 2, -2, -2);
    p.save();
    p.setClipRect(scene);
    p.fillRect(scene,
               vertical(scene.top(), scene.bottom(), QColor(120, 184, 244), QColor(196, 226, 252)));
    const qreal w = scene.width();
    const qreal hgt = scene.height();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 64));
    // The sun's radius scales with the scene's height; its centre sits 72% across and 30% down.
    p.drawEllipse(QPointF(scene.left() + w * 0.72, scene.top() + hgt * 0.3), hgt * 0.17,
                  hgt * 0.17);
    // Two hills, each closed down to the bottom edge: the far one on the left rising from 70%
    // down, then the near one from a quarter across to the right edge, drawn second so it
    // overlaps.
    QPainterPath far;
    far.moveTo(scene.left(), scene.bottom());
    far.lineTo(scene.left(), scene.top() + hgt * 0.7);
    far.quadTo(scene.left() + w * 0.3, scene.top() + hgt * 0.2, scene.left() + w * 0.62,
               scene.top() + hgt * 0.72);
    far.lineTo(scene.left() + w * 0.62, scene.bottom());
    far.closeSubpath();
    p.setBrush(vertical(scene.top() + hgt * 0.3, scene.bottom(), QColor(88, 176, 104),
                        QColor(52, 136, 78)));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(scene.left() + w * 0.25, scene.bottom());
    near.quadTo(scene.left() + w * 0.65, scene.top() + hgt * 0.35, scene.right(),
                scene.top() + hgt * 0.62);
    near.lineTo(scene.right(), scene.bottom());
    near.closeSubpath();
    p.setBrush(vertical(scene.top() + hgt * 0.4, scene.bottom(), QColor(132, 204, 110),
                        QColor(76, 160, 76)));
    p.drawPath(near);
    p.restore();
    // Once the clip is removed, a thin translucent ink line frames the scene inside the border.
    p.setPen(QPen(QColor(kInk.red(), kInk.green(), kInk.blue(), 110), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(scene);
}

// An arrow along a curve, outlined: the shaft follows 'shaft', the head sits at its end.
void drawCurvedArrow(QPainter& p, const QPainterPath& shaft, qreal width, qreal headSize,
                     const QColor& top, const QColor& bottom)
{
    // The shaft becomes a filled outline 'width' wide with flat ends, so the arrow can be filled
    // and outlined like any other shape.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath outline = stroker.createStroke(shaft);

    const QPointF end = shaft.pointAtPercent(1.0);
    // angleAtPercent gives degrees anticlockwise with y up, so the sine is negated to get the
    // screen direction; normal is that direction turned a quarter turn.
    const qreal angle = shaft.angleAtPercent(1.0) * M_PI / 180.0;
    const QPointF dir(std::cos(angle), -std::sin(angle));
    const QPointF normal(-dir.y(), dir.x());
    QPainterPath head;
    // The head is a triangle whose tip lies headSize beyond the end of the shaft and whose base, 2
    // × headSize wide, crosses that end.
    head.moveTo(end + dir * headSize);
    head.lineTo(end + normal * headSize);
    head.lineTo(end - normal * headSize);
    head.closeSubpath();
    // Uniting and simplifying merge shaft and head into one outline, so the pen draws no seam
    // where they overlap.
    outline = outline.united(head).simplified();
    const QRectF box = outline.boundingRect();
    fillOutlined(p, outline, vertical(box.top(), box.bottom(), top, bottom));
}

// ---- The toolbar icons ----

void iconOpen(QPainter& p)
{
    drawFolder(p, QRectF(2.5, 5.5, 27, 22));
}

void iconSearch(QPainter& p)
{
    // Lens of radius 7.5 at (13, 13) with a 2.5 rim, so the rim's outer edge comes to 3 units from
    // the top and left; the handle runs to (27.5, 27.5).
    drawMagnifier(p, QPointF(13, 13), 7.5, 2.5, QPointF(27.5, 27.5), 5);
}

void iconSaveCopy(QPainter& p)
{
    // Disk.
    QPainterPath disk;
    // The disk body: a square from 3.5 to 25.5 with its top-right corner cut off by 3 units and
    // the other corners rounded by 1.5.
    const qreal x0 = 3.5;
    const qreal y0 = 3.5;
    const qreal x1 = 25.5;
    const qreal y1 = 25.5;
    disk.moveTo(x0 + 1.5, y0);
    disk.lineTo(x1 - 3, y0);
    disk.lineTo(x1, y0 + 3);
    disk.lineTo(x1, y1 - 1.5);
    disk.quadTo(x1, y1, x1 - 1.5, y1);
    disk.lineTo(x0 + 1.5, y1);
    disk.quadTo(x0, y1, x0, y1 - 1.5);
    disk.lineTo(x0, y0 + 1.5);
    disk.quadTo(x0, y0, x0 + 1.5, y0);
    disk.closeSubpath();
    fillOutlined(p, disk, vertical(y0, y1, kBlueTop, kBlueBottom));

    const QRectF shutter(8.5, 3.5, 12, 8);
    // The shutter is a plain rectangle along the top edge, filled with metal; the dark block drawn
    // next is its slot.
    fillOutlined(p, QPainterPath([&] {
                     QPainterPath s;
                     s.addRect(shutter);
                     return s;
                 }()),
                 vertical(shutter.top(), shutter.bottom(), kMetalTop, kMetalBottom));
    p.fillRect(QRectF(16, 5.5, 2.5, 4), kInk);

    // A paper label on the lower half with two text lines, the second one shorter.
    const QRectF label(6.5, 14.5, 16, 11);
    fillOutlined(p, roundedRect(label, 0.8),
                 vertical(label.top(), label.bottom(), kPaperTop, kPaperBottom));
    strokeLine(p, QPointF(9, 18), QPointF(16, 18), kLine, 1.0);
    strokeLine(p, QPointF(9, 21), QPointF(14, 21), kLine, 1.0);

    // Badge with an arrow into the disk.
    const QPointF c(24, 24);
    // The badge at (24, 24) with radius 7 covers the disk's lower-right corner; its edge reaches
    // 31, keeping the outline inside the 32-unit square.
    drawBadge(p, c, 7, kGreenTop, kGreenBottom);
    // A downward arrow as one polygon: a shaft 2.6 wide from 4 above the centre to just above it,
    // then a head 7.2 wide whose point lies 4 below the centre.
    QPainterPath arrow;
    arrow.moveTo(c.x() - 1.3, c.y() - 4);
    arrow.lineTo(c.x() + 1.3, c.y() - 4);
    arrow.lineTo(c.x() + 1.3, c.y() - 0.2);
    arrow.lineTo(c.x() + 3.6, c.y() - 0.2);
    arrow.lineTo(c.x(), c.y() + 4);
    arrow.lineTo(c.x() - 3.6, c.y() - 0.2);
    arrow.lineTo(c.x() - 1.3, c.y() - 0.2);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kSymbol);
    p.drawPath(arrow);
}

void iconReveal(QPainter& p)
{
    // A folder smaller than the Open icon's leaves room for the badge at the lower right.
    drawFolder(p, QRectF(2.5, 4.5, 25, 20));
    const QPointF c(23.5, 23.5);
    drawBadge(p, c, 7.5, kBlueTop, kBlueBottom);
    // The eye is a lens shape made of two quadratic curves 10 units wide; on it go a darker iris
    // and a small highlight offset to the upper right.
    QPainterPath eye;
    eye.moveTo(c.x() - 5, c.y());
    eye.quadTo(c.x(), c.y() - 5.5, c.x() + 5, c.y());
    eye.quadTo(c.x(), c.y() + 5.5, c.x() - 5, c.y());
    eye.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kSymbol);
    p.drawPath(eye);
    p.setBrush(kBlueBottom.darker(120));
    p.drawEllipse(c, 2.1, 2.1);
    p.setBrush(kSymbol);
    p.drawEllipse(c + QPointF(0.7, -0.7), 0.6, 0.6);
}

void iconRename(QPainter& p)
{
    // A text field with the selected name on its left, shown in blue.
    const QRectF field(1.5, 6.5, 26, 14);
    fillOutlined(p, roundedRect(field, 2),
                 vertical(field.top(), field.bottom(), kPaperTop, kPaperBottom));
    // Selected name with a text cursor after it.
    const QRectF selection(4.5, 9.5, 12, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(selection.top(), selection.bottom(), kBlueTop, kBlueBottom));
    p.drawRoundedRect(selection, 1, 1);
    // Pixel size 8 is in icon units, so the letters are painted 16 pixels high in the oversampled
    // image and come out at 8; the text box is raised half a unit.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(8);
    p.setFont(font);
    p.setPen(kSymbol);
    p.drawText(selection.adjusted(0, -0.5, 0, 0), Qt::AlignCenter, QStringLiteral("Ab"));
    // An I-beam text cursor at x = 19: an upright stroke with short bars across its top and
    // bottom.
    strokeLine(p, QPointF(19, 9.5), QPointF(19, 17.5), kInk, 1.0);
    strokeLine(p, QPointF(17.5, 9), QPointF(20.5, 9), kInk, 1.0);
    strokeLine(p, QPointF(17.5, 18), QPointF(20.5, 18), kInk, 1.0);

    // The pencil's tip lies below the field on the left; at 42° and 18 units long it rises to
    // about (29.4, 17.5), across the field's right part.
    drawPencil(p, QPointF(16, 29.5), 42, 18, 5.2);
}

void iconDelete(QPainter& p)
{
    // Lid handle, lid, then the can.
    fillOutlined(p, roundedRect(QRectF(12.5, 3.5, 7, 4), 1.2), Qt::NoBrush);
    // The handle above was drawn as an outline only, by passing Qt::NoBrush; this lid covers its
    // lowest unit.
    const QRectF lid(5.5, 6.5, 21, 4);
    fillOutlined(p, roundedRect(lid, 1.2),
                 vertical(lid.top(), lid.bottom(), kMetalTop, kMetalBottom));
    QPainterPath can;
    can.moveTo(7.5, 10.5);
    can.lineTo(24.5, 10.5);
    can.lineTo(23, 27);
    can.quadTo(22.9, 28.5, 21.5, 28.5);
    can.lineTo(10.5, 28.5);
    can.quadTo(9.1, 28.5, 9, 27);
    can.closeSubpath();
    // A horizontal metal gradient with a bright stop 35% across makes the can look rounded; the
    // can narrows from 17 units at the top to 14 at the bottom.
    QLinearGradient metal = horizontal(7.5, 24.5, QColor(168, 180, 196), QColor(118, 132, 152));
    metal.setColorAt(0.35, QColor(224, 230, 238));
    fillOutlined(p, can, metal);
    // Three ribs, 3.5 units apart.
    for (qreal x : {12.5, 16.0, 19.5})
        strokeLine(p, QPointF(x, 13.5), QPointF(x, 25.5), QColor(96, 110, 132), 1.0);
}

void iconEditText(QPainter& p)
{
    drawPage(p, QRectF(4.5, 2.5, 19, 26), 6, 7, 20.5);
    // The pencil's tip rests below the page's lower half and rises at 48°.
    drawPencil(p, QPointF(14.5, 29), 48, 20, 5.2);
}

void iconFind(QPainter& p)
{
    drawPage(p, QRectF(3.5, 2.5, 19, 26), 6, 7);
    // A smaller magnifier overlaps the page's lower right, its handle running past the page to
    // (28.5, 28.5).
    drawMagnifier(p, QPointF(19, 18.5), 5.5, 2, QPointF(28.5, 28.5), 4);
}

void iconEditImage(QPainter& p)
{
    drawPicture(p, QRectF(2.5, 4.5, 23, 18));
    // The coral brush rises across the picture's lower right from its tip at (14, 27.5).
    drawBrush(p, QPointF(14, 27.5), 42, 21, 4.4, kCoralTop, kCoralBottom);
}

// The Preferences window's image-editor row while no viewer is chosen: a picture looked at.
void iconPreview(QPainter& p)
{
    drawPicture(p, QRectF(2.5, 3.5, 24, 19));
    drawMagnifier(p, QPointF(20, 20), 6, 2, QPointF(29.5, 29.5), 4);
}

void iconReplace(QPainter& p)
{
    // Two small pictures on a diagonal, top left and bottom right, with curved arrows between them
    // going in opposite directions.
    drawPicture(p, QRectF(2.5, 2.5, 16, 12.5));
    drawPicture(p, QRectF(13.5, 17, 16, 12.5));

    // Each shaft is a single cubic and drawCurvedArrow puts the head at the path's end, so an
    // arrow points the way its path is traced: this one curves right and down, the next left and
    // up.
    QPainterPath down;
    down.moveTo(20.5, 6.5);
    down.cubicTo(23.5, 6.5, 26, 8.5, 26, 12);
    drawCurvedArrow(p, down, 2.6, 3.2, kBlueTop, kBlueBottom);
    QPainterPath up;
    up.moveTo(11.5, 25.5);
    up.cubicTo(8.5, 25.5, 6, 23.5, 6, 20);
    drawCurvedArrow(p, up, 2.6, 3.2, kBlueTop, kBlueBottom);
}

// A page and the picture it refers to, joined by an arrow.
void iconReferences(QPainter& p)
{
    // A page with a smaller fold and at most four lines; the picture overlaps its lower right, and
    // the arrow curves from the page down towards the picture.
    drawPage(p, QRectF(2.5, 2.5, 15, 19), 4.5, 4);
    drawPicture(p, QRectF(14.5, 17, 15, 12));
    QPainterPath link;
    link.moveTo(19.5, 7.5);
    link.cubicTo(24.5, 7.5, 26.5, 10, 26.5, 13.5);
    drawCurvedArrow(p, link, 2.6, 3.2, kBlueTop, kBlueBottom);
}

void iconColours(QPainter& p)
{
    // Twelve wedges of 30° each. Wedge i is centred at 90 - 30i degrees, counted anticlockwise
    // from three o'clock, so wedge 0 is at the top and the rest follow clockwise.
    const QPointF c(16, 16);
    const qreal outer = 13.5;
    const qreal inner = 5;
    const int wedges = 12;
    for (int i = 0; i < wedges; ++i) {
        const qreal start = 90.0 - i * 360.0 / wedges;
        QPainterPath w;
        w.moveTo(c);
        // arcTo from the centre makes a pie slice that starts 15° before the wedge's centre angle
        // and sweeps 30° anticlockwise.
        w.arcTo(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer),
                start - 360.0 / wedges / 2, 360.0 / wedges);
        w.closeSubpath();
        // Hue runs from 0 to 11/12 of the colour circle; fmod keeps it below 1.
        const QColor hue =
            QColor::fromHsvF(static_cast<float>(std::fmod(i / 12.0, 1.0)), 0.72f, 0.96f);
        QRadialGradient shade(c, outer);
        shade.setColorAt(0, hue.lighter(125));
        shade.setColorAt(1, hue.darker(108));
        // A pale pen separates the wedges; the ink outline goes only round the outer circle, drawn
        // after all twelve.
        p.setPen(QPen(QColor(248, 248, 246), 0.8));
        p.setBrush(shade);
        p.drawPath(w);
    }
    p.setPen(inkPen());
    p.setBrush(Qt::NoBrush);
    p.drawPath(circle(c, outer));
    // The cream hub covers the point where all the wedges meet.
    fillOutlined(p, circle(c, inner),
                 vertical(c.y() - inner, c.y() + inner, kPaperTop, kPaperBottom));
}

// ---- The logo, on a 200-unit grid ----

void paintLogo(QPainter& p)
{
    // Radius 88 leaves 12 units on each side of the 200-unit square, room for the 3-unit outline.
    const QPointF centre(100, 100);
    const qreal radius = 88;

    // Disc.
    QLinearGradient disc = vertical(centre.y() - radius, centre.y() + radius, QColor(100, 164, 236),
                                    QColor(34, 86, 166));
    fillOutlined(p, circle(centre, radius), disc, 3);
    // A faint white ring five units inside the disc's edge.
    p.setPen(QPen(QColor(255, 255, 255, 70), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius - 5, radius - 5);

    // The vellum sheet, tilted a little, with its shadow.
    p.save();
    // Rotating about the centre: move it to the origin, rotate, move back. Everything up to the
    // restore is tilted 7° anticlockwise.
    p.translate(centre);
    p.rotate(-7);
    p.translate(-centre);
    const QRectF sheet(56, 30, 86, 126);
    const qreal fold = 26;
    // The same outline as drawPage, with 5-unit rounding, kept in a lambda so the shadow and the
    // sheet share it.
    auto sheetPath = [&](const QRectF& r) {
        QPainterPath s;
        s.moveTo(r.left() + 5, r.top());
        s.lineTo(r.right() - fold, r.top());
        s.lineTo(r.right(), r.top() + fold);
        s.lineTo(r.right(), r.bottom() - 5);
        s.quadTo(r.right(), r.bottom(), r.right() - 5, r.bottom());
        s.lineTo(r.left() + 5, r.bottom());
        s.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - 5);
        s.lineTo(r.left(), r.top() + 5);
        s.quadTo(r.left(), r.top(), r.left() + 5, r.top());
        s.closeSubpath();
        return s;
    };
    p.setPen(Qt::NoPen);
    // The shadow is that outline moved by (5, 6) in translucent dark blue, drawn first so the
    // sheet covers most of it.
    p.setBrush(QColor(10, 30, 70, 70));
    p.drawPath(sheetPath(sheet.translated(5, 6)));
    fillOutlined(
        p, sheetPath(sheet),
        vertical(sheet.top(), sheet.bottom(), QColor(254, 251, 240), QColor(236, 226, 202)), 3);
    QPainterPath ear;
    ear.moveTo(sheet.right() - fold, sheet.top());
    ear.lineTo(sheet.right() - fold, sheet.top() + fold - 5);
    ear.quadTo(sheet.right() - fold, sheet.top() + fold, sheet.right() - fold + 5,
               sheet.top() + fold);
    ear.lineTo(sheet.right(), sheet.top() + fold);
    ear.closeSubpath();
    fillOutlined(
        p, ear,
        vertical(sheet.top(), sheet.top() + fold, QColor(246, 238, 218), QColor(208, 192, 160)), 3);

    // Lines of text.
    const QColor line(150, 160, 178);
    // Text starts 14 units in; the thicker blue heading line stops 8 units short of the fold, and
    // the third body line is 20 units shorter than the two above it.
    const qreal lx = sheet.left() + 14;
    strokeLine(p, QPointF(lx, sheet.top() + 20),
               QPointF(sheet.right() - fold - 8, sheet.top() + 20), QColor(62, 118, 196), 6);
    strokeLine(p, QPointF(lx, sheet.top() + 38), QPointF(sheet.right() - 14, sheet.top() + 38),
               line, 4);
    strokeLine(p, QPointF(lx, sheet.top() + 50), QPointF(sheet.right() - 14, sheet.top() + 50),
               line, 4);
    strokeLine(p, QPointF(lx, sheet.top() + 62), QPointF(sheet.right() - 34, sheet.top() + 62),
               line, 4);

    // Colour swatches.
    const QColor swatches[][2] = {{kCoralTop, kCoralBottom},
                                  {QColor(255, 210, 96), QColor(236, 160, 40)},
                                  {kGreenTop, kGreenBottom},
                                  {kBlueTop, kBlueBottom}};
    const qreal size = 13;
    // Four chips spread across the sheet less 14 units of margin each side: (86 - 28 - 52) / 3 = 2
    // units apart, so they start at 70, 85, 100 and 115 and the last ends at 128, 14 units from
    // the right edge.
    const qreal gap = (sheet.width() - 28 - 4 * size) / 3;
    for (int i = 0; i < 4; ++i) {
        const QRectF chip(lx + i * (size + gap), sheet.top() + 78, size, size);
        fillOutlined(p, roundedRect(chip, 3),
                     vertical(chip.top(), chip.bottom(), swatches[i][0], swatches[i][1]), 2.5);
    }

    // A painted stroke across the foot of the sheet.
    QPainterPath stroke;
    // Drawn inside the tilted frame, so the stroke tilts with the sheet.
    stroke.moveTo(lx, sheet.bottom() - 18);
    stroke.cubicTo(lx + 18, sheet.bottom() - 30, lx + 34, sheet.bottom() - 8, lx + 56,
                   sheet.bottom() - 20);
    QPen paint(kCoralBottom, 7);
    paint.setCapStyle(Qt::RoundCap);
    p.setPen(paint);
    p.setBrush(Qt::NoBrush);
    p.drawPath(stroke);
    // Restoring ends the tilt, so the brush drawn next, 66 long and 15 wide at 48°, stands in the
    // logo's own frame rather than the sheet's.
    p.restore();

    // The brush that painted it.
    drawBrush(p, QPointF(124, 139), 48, 66, 15, kCoralTop, kCoralBottom);
}

// ---- Rendering and saving ----

// Paints 'fn' in design units into an image of 'size' pixels; 'unit' is the number of
// pixels per design unit and 'offset' shifts the drawing, in pixels.
QImage render(QSize size, qreal unit, QPointF offset, const PaintFn& fn)
{
    // The oversampled image starts fully transparent, so anything fn does not paint stays
    // see-through.
    QImage big(size * kOversample, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Transform order matters: the oversample scale comes first, so 'offset' is in final pixels;
    // then the offset; then 'unit', so fn draws in design units. For logoFiles70 the 200-unit logo
    // becomes 71 pixels wide in a 74-pixel image, and the 1.5-pixel offset centres it: (74 - 71) /
    // 2.
    p.scale(kOversample, kOversample);
    p.translate(offset);
    p.scale(unit, unit);
    fn(p);
    p.end();
    // Smooth scaling down from the oversampled image does the final antialiasing.
    return big.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage renderIcon(const PaintFn& fn)
{
    // Icons are 32 pixels at one pixel per unit, matching their 32-unit grid.
    return render(QSize(32, 32), 1.0, QPointF(0, 0), fn);
}

// A backdrop made of horizontal lines, one colour per pixel row, drawn unscaled.
QImage renderBar(QSize size, const std::function<QColor(int)>& rowColour)
{
    // Every pixel is written below, so the image needs no fill first; rowColour is called once per
    // row, for y from 0 to height - 1.
    QImage img(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        const QRgb c = rowColour(y).rgba();
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = c;
    }
    return img;
}

// Linear mix per channel: t = 0 gives a and 1 gives b. The result is always opaque, whatever the
// alpha of a and b.
QColor mix(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QImage headerBar()
{
    // Header backdrop, 337 × 22: a light top row, a dark bottom row and a gradient between. Rows 1
    // to 20 map to t = 0 to 1, since (y - 1) / 19 reaches 1 at y = 20.
    const int h = 22;
    return renderBar(QSize(337, h), [h](int y) {
        if (y == 0)
            return QColor(246, 248, 251);
        if (y == h - 1)
            return QColor(158, 170, 186);
        return mix(QColor(238, 242, 246), QColor(212, 220, 229), (y - 1) / qreal(h - 3));
    });
}

QImage bottomBar()
{
    // Bottom backdrop, 900 × 28: a dark top line, a light line under it, then a gradient over rows
    // 2 to 27, where (y - 2) / 25 runs from 0 to 1.
    const int h = 28;
    return renderBar(QSize(900, h), [h](int y) {
        if (y == 0)
            return QColor(164, 170, 178);
        if (y == 1)
            return QColor(246, 247, 248);
        return mix(QColor(234, 236, 238), QColor(206, 209, 213), (y - 2) / qreal(h - 3));
    });
}

// Pure white is made transparent when the program loads a picture: nudge it off white.
QImage keepOffWhite(const QImage& in)
{
    // Converting to non-premultiplied ARGB makes the channel values the real colour, so white
    // shows as 255 even in translucent pixels; the nudge keeps their alpha. Fully transparent
    // pixels are left alone.
    QImage img = in.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = row[x];
            if (qAlpha(c) > 0 && qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255)
                row[x] = qRgba(254, 254, 254, qAlpha(c));
        }
    }
    return img;
}

// One output picture: 'file' is both the name it is saved under in the output folder and the name
// find looks it up by.
struct Picture {
    QString file;
    QImage image;
};

std::vector<Picture> drawAll()
{
    // Order matters, because find falls back to the first entry, this 200-pixel logo. The next two
    // logos are 71 and 121 pixels tall in slightly wider images, with the horizontal offset
    // centring them.
    std::vector<Picture> all;
    all.push_back(
        {QStringLiteral("logoPic.png"), render(QSize(200, 200), 1.0, QPointF(0, 0), paintLogo)});
    all.push_back({QStringLiteral("logoFiles70.png"),
                   render(QSize(74, 71), 71.0 / 200.0, QPointF(1.5, 0), paintLogo)});
    all.push_back({QStringLiteral("logoLarge.png"),
                   render(QSize(126, 121), 121.0 / 200.0, QPointF(2.5, 0), paintLogo)});
    all.push_back({QStringLiteral("listboxHeadercopy2.png"), headerBar()});
    all.push_back({QStringLiteral("bottomLeopard2.png"), bottomBar()});
    // Each file name with the function that paints it; all of them go through renderIcon at 32 ×
    // 32.
    const std::pair<const char*, void (*)(QPainter&)> icons[] = {
        {"designsTool.png", iconOpen},          {"search.png", iconSearch},
        {"referencesTool.png", iconReferences}, {"backupdisk.png", iconSaveCopy},
        {"revealItem.png", iconReveal},         {"renameTool.png", iconRename},
        {"deleteTool.png", iconDelete},         {"edittextev.png", iconEditText},
        {"revealTool.png", iconFind},           {"editimage3.png", iconEditImage},
        {"replaceTool.png", iconReplace},       {"chartpng_32x32.png", iconColours}};
    for (const auto& [file, fn] : icons)
        all.push_back({QString::fromLatin1(file), renderIcon(fn)});
    all.push_back({QStringLiteral("preview.png"), renderIcon(iconPreview)});
    // Off-white nudging is done here, once, for every picture, so the saved files, the sheet and
    // the mock-up all show the same pixels.
    for (Picture& pic : all)
        pic.image = keepOffWhite(pic.image);
    return all;
}

// Linear search by file name; when no picture has that name it returns the first picture's image,
// which needs 'all' to be non-empty.
const QImage& find(const std::vector<Picture>& all, const char* file)
{
    for (const Picture& pic : all) {
        if (pic.file == QLatin1String(file))
            return pic.image;
    }
    return all.front().image;
}

// A rough mock-up of the main window and the about box at actual size.
QImage mockWindow(const std::vector<Picture>& all)
{
    // The canvas holds the 900-pixel window, a 20-pixel gap and the 291-pixel about box side by
    // side.
    QImage img(900 + 20 + 291, 600, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(200, 200, 200));
    QPainter p(&img);
    QFont font(QStringLiteral("DejaVu Sans"));

    // Toolbar.
    p.fillRect(QRect(0, 0, 900, 62), vertical(0, 62, QColor(236, 237, 239), QColor(214, 216, 219)));
    // Fourteen toolbar slots, where a null entry is a gap. Icons and captions share indices, so
    // the two arrays must stay in step.
    const char* icons[] = {
        "designsTool.png", "search.png",        "backupdisk.png", nullptr,
        "revealItem.png",  "renameTool.png",    "deleteTool.png", nullptr,
        "edittextev.png",  "revealTool.png",    "editimage3.png", "replaceTool.png",
        nullptr,           "chartpng_32x32.png"};
    const char* captions[] = {"Open",       "Search",  "Save As", nullptr,     "Reveal",
                              "Rename",     "Delete",  nullptr,   "Edit Text", "Find",
                              "Edit Image", "Replace", nullptr,   "Colors"};
    font.setPixelSize(11);
    p.setFont(font);
    int x = 12;
    // Each button takes 62 pixels and each gap 60. The icon goes at x + 12 and the 68-wide caption
    // box at x - 6, so both are centred on x + 28.
    for (int i = 0; i < 14; ++i) {
        if (!icons[i]) {
            x += 60;
            continue;
        }
        p.drawImage(x + 12, 6, find(all, icons[i]));
        p.setPen(QColor(40, 40, 40));
        p.drawText(QRect(x - 6, 40, 68, 16), Qt::AlignCenter, QString::fromLatin1(captions[i]));
        x += 62;
    }

    // Content.
    const int top = 62;
    // The content area under the toolbar, then the file list on its left, 337 wide to match the
    // header backdrop.
    p.fillRect(QRect(0, top, 900, 529), QColor(236, 236, 236));
    p.fillRect(QRect(0, top, 337, 502), QColor(214, 221, 229));
    const QImage& header = find(all, "listboxHeadercopy2.png");
    p.drawImage(0, top, header);
    p.setPen(QColor(0x4c, 0x4c, 0x4c));
    p.drawText(QRect(9, top, 193, 17), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Theme Files"));
    const char* rows[] = {"css",        "images",     "  background.png",
                          "  logo.png", "index.html", "Info.plist"};
    // Rows 20 pixels apart below the 22-pixel header; row 3 is shown selected, with a gradient
    // drawn one line at a time over 21 lines and a border along its top.
    for (int i = 0; i < 6; ++i) {
        const int y = top + 22 + i * 20;
        if (i == 3) {
            for (int yy = 0; yy <= 20; ++yy) {
                p.setPen(mix(QColor(170, 180, 194), QColor(130, 143, 160), yy / 20.0));
                p.drawLine(0, y + yy, 337, y + yy);
            }
            p.setPen(QColor(153, 163, 176));
            p.drawLine(0, y, 337, y);
        }
        p.setPen(QColor(20, 20, 20));
        p.drawText(QRect(32, y, 300, 20), Qt::AlignVCenter, QString::fromLatin1(rows[i]));
    }
    p.setPen(QColor(180, 180, 180));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(360, top + 24, 515, 445));
    const QImage& logo = find(all, "logoPic.png");
    // Centres the logo in the 498 × 428 area inside the frame; for the 200-pixel logo x = 368 +
    // 149 = 517.
    p.drawImage(368 + (498 - logo.width()) / 2, top + 34 + (428 - logo.height()) / 2, logo);
    const QImage& bottom = find(all, "bottomLeopard2.png");
    // The bar starts at row 563 and, being 28 high, ends at 591, the foot of the content area (62
    // + 529).
    p.drawImage(0, top + 501, bottom);

    // About box.
    const int ax = 920;
    const int ay = 62;
    p.fillRect(QRect(ax, ay, 291, 200), QColor(230, 230, 230));
    p.drawImage(ax + 107, ay + 20, find(all, "logoFiles70.png"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(ax + 88, ay + 95, 115, 20), Qt::AlignCenter, QStringLiteral("Vellumary"));
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRect(ax + 94, ay + 112, 100, 20), Qt::AlignCenter, QStringLiteral("v1.0"));
    font.setPixelSize(10);
    p.setFont(font);
    p.drawText(QRect(ax + 65, ay + 134, 161, 20), Qt::AlignCenter,
               QString::fromUtf8("\u00a9 2024 Vellumary Software"));
    p.end();
    return img;
}

// Every picture enlarged three times, without smoothing.
QImage previewSheet(const std::vector<Picture>& all)
{
    // Only pictures 32 pixels wide count as icons here: all the toolbar icons and the preview
    // icon, none of the logos or bars.
    const int zoom = 3;
    const int pad = 12;
    const int perRow = 6;
    std::vector<QImage> icons;
    for (const Picture& pic : all) {
        if (pic.image.width() == 32)
            icons.push_back(pic.image);
    }
    // Ceiling division: 13 icons at 6 per row make 3 rows.
    const int iconRows = (static_cast<int>(icons.size()) + perRow - 1) / perRow;
    // The width fits the header bar, the widest picture shown, at three times: 12 + 1011 + 12 =
    // 1035. The height stacks the icon rows, the logo, the header bar and the bottom bar, each
    // followed by a 12-pixel pad.
    const int width = pad + 337 * zoom + pad;
    const int height =
        pad + iconRows * (32 * zoom + pad) + 200 * zoom + pad + 22 * zoom + pad + 28 * zoom + pad;
    QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(236, 236, 236));
    QPainter p(&sheet);
    auto zoomed = [zoom](const QImage& img) {
        // Fast transformation repeats pixels, so each original pixel shows as a 3 × 3 block.
        return img.scaled(img.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    };
    int y = pad;
    for (int i = 0; i < static_cast<int>(icons.size()); ++i) {
        const int x = pad + (i % perRow) * (32 * zoom + pad);
        p.drawImage(x, y + (i / perRow) * (32 * zoom + pad), zoomed(icons[static_cast<size_t>(i)]));
    }
    y += iconRows * (32 * zoom + pad);
    p.drawImage(pad, y, zoomed(find(all, "logoPic.png")));
    // Right of the logo, a grey panel like the about box, 270 pixels tall, with the small logo
    // centred across it.
    const QRect about(pad * 2 + 200 * zoom, y, width - pad * 3 - 200 * zoom, 90 * zoom);
    p.fillRect(about, QColor(230, 230, 230));
    p.drawImage(about.left() + (about.width() - 74 * zoom) / 2, y + 10 * zoom,
                zoomed(find(all, "logoFiles70.png")));
    y += 200 * zoom + pad;
    p.drawImage(pad, y, zoomed(find(all, "listboxHeadercopy2.png")));
    y += 22 * zoom + pad;
    // Only the first 337 columns of the bottom bar are shown, so it fits the sheet's width.
    p.drawImage(pad, y, zoomed(find(all, "bottomLeopard2.png").copy(0, 0, 337, 28)));
    p.end();
    return sheet;
}

// The logo as the desktop shows the application, one picture per icon size.
bool writeIcons(const QDir& folder, QTextStream& err)
{
    // Each size is painted straight from the logo's shapes at size / 200 pixels per unit, e.g.
    // 0.08 for 16 pixels. These icons do not go through keepOffWhite.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString apps = QStringLiteral("hicolor/%1x%1/apps").arg(size);
        const QString file = folder.filePath(apps + QStringLiteral("/vellumary.png"));
        const QImage icon = render(QSize(size, size), size / 200.0, QPointF(0, 0), paintLogo);
        // mkpath creates the nested folders under 'folder' and succeeds when they already exist.
        // The first failure ends the loop, and sizes already written stay in place.
        if (!folder.mkpath(apps) || !icon.save(file, "PNG")) {
            err << "cannot write " << file << "\n";
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // A QGuiApplication has to exist before fonts are used to draw text.
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    QTextStream err(stderr);
    QString sheetFile;
    QString iconFolder;
    // The arguments are the program name, the folder, then option-value pairs, so a valid count is
    // even and at least 2: name, folder, --preview, sheet.png makes 4. An option without its value
    // leaves an odd count and is refused.
    bool understood = args.size() >= 2 && args.size() % 2 == 0;
    // Options may come in any order; a repeated option keeps its last value, and any other word
    // stops the parse.
    for (qsizetype i = 2; understood && i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--preview"))
            sheetFile = args.at(i + 1);
        else if (args.at(i) == QLatin1String("--icons"))
            iconFolder = args.at(i + 1);
        else
            understood = false;
    }
    if (!understood) {
        err << "usage: draw_resources <folder> [--preview <sheet.png>] [--icons <folder>]\n";
        // Exit status 2 means bad arguments, 1 a failed write, 0 success.
        return 2;
    }
    const QDir dir(args.at(1));
    // When the folder does not exist yet it is created, along with any missing parents.
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        err << "cannot create " << dir.path() << "\n";
        return 1;
    }
    const std::vector<Picture> all = drawAll();
    // The pictures are saved first; at the first failure the program stops, leaving the earlier
    // files written and skipping the icons and the preview.
    for (const Picture& pic : all) {
        if (!pic.image.save(dir.filePath(pic.file), "PNG")) {
            err << "cannot write " << dir.filePath(pic.file) << "\n";
            return 1;
        }
    }
    if (!iconFolder.isEmpty() && !writeIcons(QDir(iconFolder), err))
        return 1;
    if (!sheetFile.isEmpty()) {
        // The sheet, and beside it the window mock-up at actual size.
        QString mockFile = sheetFile;
        // Inserts before a trailing .png when there is one, so sheet.png becomes sheet-window.png;
        // a name without it just gets -window appended.
        mockFile.insert(sheetFile.endsWith(QLatin1String(".png")) ? sheetFile.size() - 4
                                                                  : sheetFile.size(),
                        QLatin1String("-window"));
        // The || stops at the first failure, so the mock-up is written only once the sheet has
        // been saved.
        if (!previewSheet(all).save(sheetFile, "PNG") || !mockWindow(all).save(mockFile, "PNG")) {
            err << "cannot write " << sheetFile << "\n";
            return 1;
        }
    }
    return 0;
}
