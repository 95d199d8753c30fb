#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

// Small drawing helpers shared by every image group. Everything here is
// deterministic: no randomness except ArtKit::hash, no clocks.
namespace ArtKit {

// The palette of the whole set.
namespace Colors {
const QColor brand(80, 153, 2);          // the default skin green
const QColor brandLight(95, 183, 3);
const QColor brandDark(62, 122, 0);
const QColor examBlue(41, 157, 216);     // answer card "answered"
const QColor examBlueDeep(0, 87, 146);
const QColor examBlueWindow(44, 154, 213);
const QColor orange(255, 96, 0);
const QColor red(226, 68, 60);
const QColor text(34, 34, 34);
const QColor textMuted(109, 109, 109);
const QColor line(211, 211, 211);
const QColor cardGrey(224, 224, 224);
}

const QString fontFamily();

// A transparent ARGB canvas (or one filled with `fill`).
QImage canvas(int width, int height, const QColor &fill = Qt::transparent);

// Turns on antialiasing for shapes, text and scaled pixmaps.
void prepare(QPainter &p);

QFont font(qreal pixelSize, bool bold = false);

// Draws `text` in `box`; the default centres it both ways.
void text(QPainter &p, const QRectF &box, const QString &text, const QColor &color,
          qreal pixelSize, bool bold = false, int flags = Qt::AlignCenter);

// Width of a caption, for laying out icon + caption groups.
qreal textWidth(const QString &text, qreal pixelSize, bool bold = false);

// A rounded rectangle whose corners can be chosen one by one.
QPainterPath roundedPath(const QRectF &r, qreal tl, qreal tr, qreal br, qreal bl);

QColor mix(const QColor &a, const QColor &b, qreal t);
QColor alpha(const QColor &c, int a);

// Stable pseudo-random value in [0, 1) for integer coordinates.
qreal hash(int x, int y, int salt = 0);

// Flattens an image onto a colour (JPEG keeps no alpha).
QImage flatten(const QImage &image, const QColor &background);

}
