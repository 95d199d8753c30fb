/*
 * Draws line icons from coordinates on a 24 by 24 grid, scaled into whatever box the caller gives.
 * draw sets up the transform, pen and empty brush, then one switch case strokes or fills the
 * chosen glyph; helpers supply the circular arrows, the cloud and the text-alignment bars. Cases
 * may change the pen and brush freely, because the painter state is saved before the switch and
 * restored after it. Within a case the order matters, since a brush or pen change affects the
 * shapes that follow.
 */
#include "Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

namespace Glyphs {

namespace {

// Since y grows downwards, angles run clockwise on screen: 0 is right, 90 is the bottom and -90
// the top.
QPointF onCircle(const QPointF &c, qreal r, qreal degrees)
{
    const qreal a = qDegreesToRadians(degrees);
    return QPointF(c.x() + r * qCos(a), c.y() + r * qSin(a));
}

// Arrow head: a filled triangle with its tip at `tip`, pointing along `dir`.
void arrowHead(QPainter &p, const QPointF &tip, QPointF dir, qreal size, const QColor &color)
{
    // Only the direction of dir counts, but it must not be zero because it is divided by its own
    // length.
    const qreal len = qSqrt(dir.x() * dir.x() + dir.y() * dir.y());
    dir /= len;
    const QPointF n(-dir.y(), dir.x());
    const QPointF base = tip - dir * size;
    QPolygonF tri;
    // The base is 1.24 times as wide as the head is long, so a size of 4.6 gives a base of about
    // 5.7.
    tri << tip << base + n * size * 0.62 << base - n * size * 0.62;
    p.save();
    p.setBrush(color);
    QPen pen = p.pen();
    // The outline adds to the filled triangle on every side; half the pen width keeps that growth
    // small while the joins still round the corners.
    pen.setWidthF(pen.widthF() * 0.5);
    p.setPen(pen);
    p.drawPolygon(tri);
    p.restore();
}

// An arc in screen angles (clockwise positive), optionally with arrow heads.
void arrowArc(QPainter &p, const QPointF &c, qreal r, qreal from, qreal span,
              bool headAtEnd, bool headAtStart, const QColor &color, qreal head = 4.6)
{
    QPainterPath path;
    const int steps = 48;
    // Leave room for the heads so the line does not poke through their tips.
    const qreal trim = qRadiansToDegrees(head * 0.7 / r) * (span < 0 ? -1 : 1);
    const qreal a0 = from + (headAtStart ? trim : 0);
    const qreal a1 = from + span - (headAtEnd ? trim : 0);
    for (int i = 0; i <= steps; ++i) {
        const QPointF pt = onCircle(c, r, a0 + (a1 - a0) * i / steps);
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    p.drawPath(path);
    const qreal sign = span < 0 ? -1 : 1;
    if (headAtEnd) {
        const qreal a = qDegreesToRadians(from + span);
        // The tangent in the direction of travel. For Redo, at 270 degrees, it is (1, 0): the head
        // at the top of the circle points right.
        const QPointF dir(-qSin(a) * sign, qCos(a) * sign);
        arrowHead(p, onCircle(c, r, from + span - trim * 0.25), dir, head, color);
    }
    if (headAtStart) {
        const qreal a = qDegreesToRadians(from);
        // The opposite tangent, so a head at the start points back out of the arc.
        const QPointF dir(qSin(a) * sign, -qCos(a) * sign);
        arrowHead(p, onCircle(c, r, from + trim * 0.25), dir, head, color);
    }
}

// An open outline with a gap in its base from x = 8 to 16, where the upload and download arrows
// pass through. It relies on the empty brush, because filling a path closes it implicitly.
QPainterPath cloud()
{
    QPainterPath path;
    path.moveTo(8, 18.5);
    path.lineTo(7, 18.5);
    path.cubicTo(4.2, 18.5, 2.5, 16.6, 2.5, 14.3);
    path.cubicTo(2.5, 12.0, 4.2, 10.3, 6.4, 10.2);
    path.cubicTo(7.0, 7.1, 9.4, 5.0, 12.5, 5.0);
    path.cubicTo(16.0, 5.0, 18.6, 7.6, 18.8, 10.8);
    path.cubicTo(20.4, 11.2, 21.5, 12.7, 21.5, 14.5);
    path.cubicTo(21.5, 16.7, 19.9, 18.5, 17.5, 18.5);
    path.lineTo(16, 18.5);
    return path;
}

// Mode 1 centres the bars on x = 12, mode 2 ends them at x = 20, and other values start them at x
// = 4. A 16-wide bar starts at 4 in all three; an 11-wide one starts at 4, 6.5 or 9.
void alignLines(QPainter &p, int mode)
{
    const qreal widths[] = {16, 11, 16, 11};
    for (int i = 0; i < 4; ++i) {
        const qreal w = widths[i];
        const qreal y = 5.5 + i * 4.5;
        qreal x = 4;
        if (mode == 1)
            x = 12 - w / 2;
        else if (mode == 2)
            x = 20 - w;
        p.drawLine(QPointF(x, y), QPointF(x + w, y));
    }
}

}

// Width and height scale separately, so a box that is not square stretches the glyph. The stroke
// is in grid units and scales too: a width of 2 in a 48-pixel box comes out 4 pixels thick. A
// value with no case draws nothing.
void draw(QPainter &p, Glyph glyph, const QRectF &box, const QColor &color, qreal stroke)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(box.topLeft());
    p.scale(box.width() / 24.0, box.height() / 24.0);
    QPen pen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);

    switch (glyph) {
    case Glyph::House: {
        QPainterPath roof;
        roof.moveTo(2.8, 11.2);
        roof.lineTo(12, 3.5);
        roof.lineTo(21.2, 11.2);
        p.drawPath(roof);
        QPainterPath body;
        // At x = 5.5 the roof line is at about y = 8.9, so walls starting at 9.2 tuck in under its
        // stroke. The roof and the walls have to be moved together.
        body.moveTo(5.5, 9.2);
        body.lineTo(5.5, 20.5);
        body.lineTo(18.5, 20.5);
        body.lineTo(18.5, 9.2);
        p.drawPath(body);
        QPainterPath door;
        door.moveTo(10, 20.5);
        door.lineTo(10, 14.5);
        door.lineTo(14, 14.5);
        door.lineTo(14, 20.5);
        p.drawPath(door);
        break;
    }
    case Glyph::OpenBook: {
        QPainterPath b;
        b.moveTo(12, 6.2);
        b.cubicTo(9.3, 4.4, 6, 4.3, 2.8, 5.4);
        b.lineTo(2.8, 19);
        b.cubicTo(6, 17.9, 9.3, 18.1, 12, 19.8);
        b.cubicTo(14.7, 18.1, 18, 17.9, 21.2, 19);
        b.lineTo(21.2, 5.4);
        b.cubicTo(18, 4.3, 14.7, 4.4, 12, 6.2);
        b.closeSubpath();
        p.drawPath(b);
        p.drawLine(QPointF(12, 6.2), QPointF(12, 19.6));
        break;
    }
    case Glyph::Target:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawEllipse(QPointF(12, 12), 5.3, 5.3);
        // Set after the two rings so that they stay hollow and only the centre dot is filled.
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 12), 1.6, 1.6);
        break;
    case Glyph::Redo:
        arrowArc(p, QPointF(12, 12.5), 8, -10, 280, true, false, color);
        break;
    case Glyph::Sync:
        // Two equal arcs half a turn apart, from -200 to -50 and from -20 to 130, leaving a
        // 30-degree gap after each.
        arrowArc(p, QPointF(12, 12), 8, -200, 150, true, false, color, 4.2);
        arrowArc(p, QPointF(12, 12), 8, -20, 150, true, false, color, 4.2);
        break;
    case Glyph::History:
        // Sweeps 320 degrees and leaves a 40-degree gap on the left. The head sits at the start of
        // the sweep, so the arrow reads as turning counterclockwise.
        arrowArc(p, QPointF(12.5, 12), 8.5, 200, 320, false, true, color, 4.2);
        p.drawPolyline(QPolygonF() << QPointF(12.5, 7.5) << QPointF(12.5, 12.3) << QPointF(15.8, 14.3));
        break;
    case Glyph::Star: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Even points are tips and odd ones are notches, 36 degrees apart, beginning at the
            // top. With the centre at 12.8 the top tip is at 3.2 and the lower tips at about 20.6,
            // which evens out the margins.
            const qreal r = (i % 2 == 0) ? 9.6 : 4.1;
            star << onCircle(QPointF(12, 12.8), r, -90 + i * 36);
        }
        p.drawPolygon(star);
        break;
    }
    case Glyph::Notebook:
        p.drawRoundedRect(QRectF(6, 3, 13.5, 18), 1.8, 1.8);
        for (qreal y : {7.5, 12.0, 16.5})
            p.drawLine(QPointF(4, y), QPointF(8, y));
        p.drawLine(QPointF(11, 8.5), QPointF(16, 8.5));
        p.drawLine(QPointF(11, 12), QPointF(16, 12));
        break;
    case Glyph::Clipboard:
        p.drawRoundedRect(QRectF(5, 4.5, 14, 17), 2, 2);
        p.save();
        // Erases the board's top edge behind the clip, leaving a gap of 0.8 around it. Clear mode
        // ignores the fill colour and wipes the caller's pixels too, so the glyph belongs on a
        // transparent layer. Without the restore that follows, the clip and tick would erase
        // instead of draw.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(QRectF(8.2, 1.7, 7.6, 5.6), Qt::black);
        p.restore();
        p.drawRoundedRect(QRectF(9, 2.5, 6, 4), 1, 1);
        p.drawPolyline(QPolygonF() << QPointF(8.5, 13.8) << QPointF(11, 16.3) << QPointF(15.7, 11));
        break;
    case Glyph::Monitor:
        p.drawRoundedRect(QRectF(3, 4, 18, 12.5), 1.8, 1.8);
        p.drawLine(QPointF(12, 16.5), QPointF(12, 20.2));
        p.drawLine(QPointF(7.5, 20.5), QPointF(16.5, 20.5));
        p.drawLine(QPointF(7, 12.5), QPointF(10, 9.5));
        p.drawLine(QPointF(10, 9.5), QPointF(12.5, 11.5));
        p.drawLine(QPointF(12.5, 11.5), QPointF(17, 7.8));
        break;
    case Glyph::Search:
        p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
        // The painter holds its own copy of the pen, so the thicker width takes effect only
        // through the setPen below.
        pen.setWidthF(stroke * 1.35);
        p.setPen(pen);
        p.drawLine(QPointF(15.5, 15.5), QPointF(20.5, 20.5));
        break;
    case Glyph::Bolt: {
        QPolygonF bolt;
        // The outline is unchanged by a half turn about (12, 12): opposite points add up to (24,
        // 24), as 13.8 + 10.2 and 2.5 + 21.5 do. Moving one point means moving its partner.
        bolt << QPointF(13.8, 2.5) << QPointF(5.2, 13.5) << QPointF(11.4, 13.5)
             << QPointF(10.2, 21.5) << QPointF(18.8, 10.5) << QPointF(12.6, 10.5);
        p.drawPolygon(bolt);
        break;
    }
    case Glyph::Chart:
        p.drawLine(QPointF(3, 20.5), QPointF(21, 20.5));
        p.setBrush(color);
        // The ground line needs the pen, so it is drawn first. The bars are pure fill and keep
        // their size at any stroke width; all three end at y = 19.
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(5, 12.5, 3.6, 6.5), 0.8, 0.8);
        p.drawRoundedRect(QRectF(10.2, 8, 3.6, 11), 0.8, 0.8);
        p.drawRoundedRect(QRectF(15.4, 4, 3.6, 15), 0.8, 0.8);
        break;
    case Glyph::Grid:
        p.drawRoundedRect(QRectF(3.5, 3.5, 7, 7), 1.6, 1.6);
        p.drawRoundedRect(QRectF(13.5, 3.5, 7, 7), 1.6, 1.6);
        p.drawRoundedRect(QRectF(3.5, 13.5, 7, 7), 1.6, 1.6);
        p.drawRoundedRect(QRectF(13.5, 13.5, 7, 7), 1.6, 1.6);
        break;
    case Glyph::Pencil: {
        QPainterPath b;
        b.moveTo(15.6, 4.4);
        b.lineTo(19.6, 8.4);
        b.lineTo(8.8, 19.2);
        b.lineTo(3.6, 20.4);
        b.lineTo(4.8, 15.2);
        b.closeSubpath();
        p.drawPath(b);
        // Both cross lines run parallel to the blunt end, one marking off the cap and the other
        // the sharpened tip.
        p.drawLine(QPointF(13.4, 6.6), QPointF(17.4, 10.6));
        p.drawLine(QPointF(4.8, 15.2), QPointF(8.8, 19.2));
        break;
    }
    case Glyph::Phone:
        p.drawRoundedRect(QRectF(6.5, 2.5, 11, 19), 2.2, 2.2);
        p.drawLine(QPointF(10.5, 18.2), QPointF(13.5, 18.2));
        p.drawLine(QPointF(6.5, 5.8), QPointF(17.5, 5.8));
        p.drawLine(QPointF(6.5, 15.4), QPointF(17.5, 15.4));
        break;
    case Glyph::Layers: {
        QPolygonF top;
        top << QPointF(12, 3.5) << QPointF(21, 8.3) << QPointF(12, 13.1) << QPointF(3, 8.3);
        p.drawPolygon(top);
        // Only the lower edges of the two sheets beneath are drawn, each 4 units further down, so
        // no hidden lines need erasing.
        p.drawPolyline(QPolygonF() << QPointF(3, 12.3) << QPointF(12, 17.1) << QPointF(21, 12.3));
        p.drawPolyline(QPolygonF() << QPointF(3, 16.3) << QPointF(12, 21.1) << QPointF(21, 16.3));
        break;
    }
    case Glyph::Gift:
        p.drawRect(QRectF(4.5, 11, 15, 9.5));
        p.drawRect(QRectF(3, 7.5, 18, 3.5));
        p.drawLine(QPointF(12, 7.5), QPointF(12, 20.5));
        {
            QPainterPath bow;
            bow.moveTo(12, 7.3);
            bow.cubicTo(10, 2.6, 5.8, 3.8, 7.8, 7.3);
            // Starts a second loop at the knot, mirrored about x = 12: control points 10 and 5.8
            // become 14 and 18.2.
            bow.moveTo(12, 7.3);
            bow.cubicTo(14, 2.6, 18.2, 3.8, 16.2, 7.3);
            p.drawPath(bow);
        }
        break;
    case Glyph::Shirt: {
        QPainterPath s;
        s.moveTo(8.2, 3.8);
        s.lineTo(2.8, 6.8);
        s.lineTo(4.8, 11.2);
        s.lineTo(7, 10.2);
        s.lineTo(7, 20.5);
        s.lineTo(17, 20.5);
        s.lineTo(17, 10.2);
        s.lineTo(19.2, 11.2);
        s.lineTo(21.2, 6.8);
        s.lineTo(15.8, 3.8);
        // The neckline sags to y = 5.6 in the middle, because a curve reaches only part of the way
        // to its control points.
        s.cubicTo(14.8, 6.2, 9.2, 6.2, 8.2, 3.8);
        s.closeSubpath();
        p.drawPath(s);
        break;
    }
    case Glyph::Gear: {
        QPolygonF g;
        for (int k = 0; k < 8; ++k) {
            const qreal a = k * 45;
            // Four points per tooth: up from radius 7.2 to 9.8, across 16 degrees, and down again.
            // The next tooth starts at 31 degrees, so the valley from 14 to 31 is 17 degrees wide.
            g << onCircle(QPointF(12, 12), 7.2, a - 14) << onCircle(QPointF(12, 12), 9.8, a - 8)
              << onCircle(QPointF(12, 12), 9.8, a + 8) << onCircle(QPointF(12, 12), 7.2, a + 14);
        }
        p.drawPolygon(g);
        p.drawEllipse(QPointF(12, 12), 3.1, 3.1);
        break;
    }
    case Glyph::Minimise:
        p.drawLine(QPointF(5.5, 12.5), QPointF(18.5, 12.5));
        break;
    case Glyph::Maximise:
        p.drawRect(QRectF(6, 6, 12, 12));
        break;
    case Glyph::Close:
    case Glyph::Cross:
        p.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 17.5));
        p.drawLine(QPointF(17.5, 6.5), QPointF(6.5, 17.5));
        break;
    case Glyph::Signpost: {
        p.drawLine(QPointF(12, 2.5), QPointF(12, 21.5));
        p.drawLine(QPointF(8, 21.5), QPointF(16, 21.5));
        QPolygonF a;
        a << QPointF(5, 4.5) << QPointF(17.5, 4.5) << QPointF(20.5, 7.25) << QPointF(17.5, 10) << QPointF(5, 10);
        p.drawPolygon(a);
        QPolygonF b;
        // The upper board mirrored about x = 12 and lowered by 8: its tip at (20.5, 7.25) becomes
        // (3.5, 15.25).
        b << QPointF(19, 12.5) << QPointF(6.5, 12.5) << QPointF(3.5, 15.25) << QPointF(6.5, 18) << QPointF(19, 18);
        p.drawPolygon(b);
        break;
    }
    case Glyph::PlayCourse: {
        p.drawRoundedRect(QRectF(2.8, 3.8, 18.4, 13.4), 2, 2);
        p.drawLine(QPointF(7.5, 20.8), QPointF(16.5, 20.8));
        // The pen stays on, so the triangle gets rounded corners and grows by half the stroke.
        p.setBrush(color);
        QPolygonF tri;
        tri << QPointF(10, 7.6) << QPointF(15.2, 10.5) << QPointF(10, 13.4);
        p.drawPolygon(tri);
        break;
    }
    case Glyph::Database: {
        p.drawEllipse(QPointF(12, 6), 7.5, 2.8);
        QPainterPath side;
        side.moveTo(4.5, 6);
        side.lineTo(4.5, 18);
        // From 180 degrees a positive sweep runs counterclockwise through the bottom to the right
        // side. The rectangle is centred on y = 18 with half-height 2.8, matching the top ellipse.
        side.arcTo(QRectF(4.5, 15.2, 15, 5.6), 180, 180);
        side.lineTo(19.5, 6);
        p.drawPath(side);
        QPainterPath mid;
        mid.moveTo(4.5, 12);
        mid.arcTo(QRectF(4.5, 9.2, 15, 5.6), 180, 180);
        p.drawPath(mid);
        break;
    }
    case Glyph::Wrench: {
        QPainterPath w;
        // Handle and an open jaw, drawn as one outline.
        w.moveTo(4.2, 17.6);
        w.lineTo(11.6, 10.2);
        w.cubicTo(10.6, 7.2, 12.2, 3.6, 15.8, 3.3);
        w.lineTo(13.6, 6.6);
        w.lineTo(14.6, 9.4);
        w.lineTo(17.4, 10.4);
        w.lineTo(20.7, 8.2);
        w.cubicTo(20.4, 11.8, 16.8, 13.4, 13.8, 12.4);
        w.lineTo(6.4, 19.8);
        w.cubicTo(5.6, 20.6, 3.4, 18.4, 4.2, 17.6);
        w.closeSubpath();
        p.drawPath(w);
        break;
    }
    case Glyph::Bubble: {
        QPainterPath b;
        b.addRoundedRect(QRectF(2.8, 3.8, 18.4, 13), 3.2, 3.2);
        p.drawPath(b);
        // The tail starts and ends on the bubble's bottom edge, 3.8 + 13 = 16.8, and must follow
        // if the bubble is resized.
        p.drawPolyline(QPolygonF() << QPointF(8, 16.8) << QPointF(6.8, 21) << QPointF(12.2, 16.8));
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        for (qreal x : {7.6, 12.0, 16.4})
            p.drawEllipse(QPointF(x, 10.3), 1.4, 1.4);
        break;
    }
    case Glyph::News:
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 1.8, 1.8);
        p.setBrush(color);
        p.drawRect(QRectF(6.2, 7.2, 5, 4.2));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(13.8, 7.6), QPointF(17.8, 7.6));
        p.drawLine(QPointF(13.8, 11), QPointF(17.8, 11));
        p.drawLine(QPointF(6.2, 14.4), QPointF(17.8, 14.4));
        p.drawLine(QPointF(6.2, 17.2), QPointF(14, 17.2));
        break;
    case Glyph::Info:
        p.drawEllipse(QPointF(12, 12), 9.2, 9.2);
        p.drawLine(QPointF(12, 11), QPointF(12, 17));
        p.setBrush(color);
        // Without a pen the dot keeps its 1.4 radius whatever the stroke width.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(12, 7.4), 1.4, 1.4);
        break;
    case Glyph::User: {
        p.drawEllipse(QPointF(12, 8.4), 4.2, 4.2);
        QPainterPath s;
        s.moveTo(4.2, 20.8);
        // The shoulders peak at 13.8 and the head ends at 12.6, so a stroke of 1.2 or more closes
        // the gap between them.
        s.cubicTo(4.2, 15.8, 7.8, 13.8, 12, 13.8);
        s.cubicTo(16.2, 13.8, 19.8, 15.8, 19.8, 20.8);
        p.drawPath(s);
        break;
    }
    case Glyph::CaretDown: {
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        QPolygonF t;
        t << QPointF(4, 7) << QPointF(20, 7) << QPointF(12, 17);
        p.drawPolygon(t);
        break;
    }
    case Glyph::ChevronLeft:
        // The four chevrons are built from 6.5 by 6.5 diagonals, and opposite ones mirror each
        // other about 12, so a change to one belongs in all.
        p.drawPolyline(QPolygonF() << QPointF(15, 5.5) << QPointF(8.5, 12) << QPointF(15, 18.5));
        break;
    case Glyph::ChevronRight:
        p.drawPolyline(QPolygonF() << QPointF(9, 5.5) << QPointF(15.5, 12) << QPointF(9, 18.5));
        break;
    case Glyph::ChevronDown:
        p.drawPolyline(QPolygonF() << QPointF(5.5, 9) << QPointF(12, 15.5) << QPointF(18.5, 9));
        break;
    case Glyph::ChevronUp:
        p.drawPolyline(QPolygonF() << QPointF(5.5, 15) << QPointF(12, 8.5) << QPointF(18.5, 15));
        break;
    case Glyph::Check:
        p.drawPolyline(QPolygonF() << QPointF(5, 12.5) << QPointF(10, 17.5) << QPointF(19, 7));
        break;
    case Glyph::Printer: {
        p.drawRect(QRectF(7, 3, 10, 5.5));
        p.drawRoundedRect(QRectF(3, 8.5, 18, 8.5), 2, 2);
        const QRectF paper(7, 13.5, 10, 7.5);
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        // Cuts the body's lower edge away around the sheet, from 6.1 to 17.9 across and from 12.6
        // down. The lamp's lowest point is 12.5, just above the cut. As with the clipboard,
        // whatever lies underneath is erased too.
        p.fillRect(paper.adjusted(-0.9, -0.9, 0.9, 0.9), Qt::black);
        p.restore();
        p.drawRect(paper);
        p.drawLine(QPointF(9, 16.5), QPointF(15, 16.5));
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(17.5, 11.5), 1, 1);
        break;
    }
    case Glyph::Question: {
        p.drawEllipse(QPointF(12, 12), 9.2, 9.2);
        QPainterPath q;
        q.moveTo(9.3, 9.4);
        q.cubicTo(9.3, 7.6, 10.5, 6.6, 12, 6.6);
        q.cubicTo(13.7, 6.6, 14.8, 7.7, 14.8, 9.1);
        // The hook ends at 13.9, and the dot below starts at 15.8, leaving room for the round cap
        // of the stroke.
        q.cubicTo(14.8, 11.2, 12, 11.5, 12, 13.9);
        p.drawPath(q);
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(12, 17.1), 1.3, 1.3);
        break;
    }
    case Glyph::Calculator:
        p.drawRoundedRect(QRectF(5, 2.5, 14, 19), 2, 2);
        p.drawRect(QRectF(8, 5.5, 8, 3.6));
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        for (qreal y : {12.5, 15.5, 18.5})
            for (qreal x : {8.8, 12.0, 15.2})
                p.drawEllipse(QPointF(x, y), 1.05, 1.05);
        break;
    case Glyph::Submit: {
        QPainterPath d;
        d.moveTo(5.5, 2.8);
        d.lineTo(14, 2.8);
        d.lineTo(18.5, 7.3);
        d.lineTo(18.5, 21.2);
        d.lineTo(5.5, 21.2);
        d.closeSubpath();
        p.drawPath(d);
        // The outline already cuts the corner diagonally; these two edges complete the folded
        // flap.
        p.drawPolyline(QPolygonF() << QPointF(14, 2.8) << QPointF(14, 7.3) << QPointF(18.5, 7.3));
        p.drawPolyline(QPolygonF() << QPointF(8.6, 14) << QPointF(11, 16.4) << QPointF(15.6, 11.4));
        break;
    }
    case Glyph::CloudUp:
        p.drawPath(cloud());
        // The shaft starts below the cloud's base at 18.5 and rises through the gap, whose 8-unit
        // width keeps the ends of the outline clear of it.
        p.drawLine(QPointF(12, 20.5), QPointF(12, 11.5));
        p.drawPolyline(QPolygonF() << QPointF(9, 14.4) << QPointF(12, 11.4) << QPointF(15, 14.4));
        break;
    case Glyph::CloudDown:
        p.drawPath(cloud());
        p.drawLine(QPointF(12, 11), QPointF(12, 20.2));
        p.drawPolyline(QPolygonF() << QPointF(9, 17.2) << QPointF(12, 20.2) << QPointF(15, 17.2));
        break;
    case Glyph::AlignLeft:
        alignLines(p, 0);
        break;
    case Glyph::AlignCenter:
        alignLines(p, 1);
        break;
    case Glyph::AlignRight:
        alignLines(p, 2);
        break;
    }
    // Drops the grid transform along with any pen or brush a case has set, so glyphs can be drawn
    // one after another on the same painter.
    p.restore();
}

}
