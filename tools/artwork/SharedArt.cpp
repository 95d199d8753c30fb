/*
 * Draws the pictures that several art groups use: the two logos, the program icon, the splash
 * background with its close cross, the sidebar handle and the dialog panel. Each function builds
 * and returns a new image and keeps no state. The logos paint an emblem at the left, let a common
 * helper fit the words into the remaining width, and finally shift the result to the middle.
 * Nearly all logo measures are fractions of the height, so one routine serves both the large
 * splash logo and the small title logo.
 */
#include "SharedArt.h"

#include "ArtKit.h"
#include "Glyphs.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>
#include <algorithm>

using namespace ArtKit;

namespace SharedArt {

namespace {

const QColor partnerBlue(0, 122, 230);
const QString tagline = QStringLiteral("医学考试辅导题库");

// Moves the drawing sideways so that what is drawn sits in the middle.
QImage centred(const QImage &img)
{
    // The bounds start crossed, left past the last column and right before the first, so a picture
    // with nothing drawn still has right < left after the scan and is returned unchanged.
    int left = img.width();
    int right = -1;
    for (int y = 0; y < img.height(); ++y) {
        // Reading a scan line as QRgb requires a 32-bit image format with alpha.
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(line[x]) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    if (right < left)
        return img;
    // For example, with a width of 602 and drawn columns 13 to 512, 500 columns are used and the
    // shift is 51 - 13 = 38. The drawing then covers 51 to 550 with 51 empty columns on each side.
    // A negative shift moves it left.
    const int shift = (img.width() - (right - left + 1)) / 2 - left;
    QImage out = canvas(img.width(), img.height());
    QPainter p(&out);
    p.drawImage(shift, 0, img);
    return out;
}

// Draws the word mark right of the emblem; a tall logo also gets the tagline.
void wordMark(QPainter &p, const QSize &size, qreal left, const QString &first,
              const QString &second, const QColor &firstColor, const QColor &secondColor,
              const QColor &taglineColor)
{
    const qreal h = size.height();
    // A logo 163 high gets the tagline; one 29 high does not, and its words may use the full
    // height.
    const bool tall = h >= 120;
    qreal px = h * (tall ? 0.46 : 0.54);
    // A strip of 0.08 of the height stays free at the right edge.
    const qreal room = size.width() - left - h * 0.08;
    const qreal w = textWidth(first + second, px, true);
    // Text width grows about in step with font size, so scaling by room / w makes long words fit:
    // 500 wide in a room of 400 gives 0.8 of the size. Words that already fit are not enlarged.
    if (w > room)
        px *= room / w;
    // In a tall logo the word box ends at 0.08 + 0.56 = 0.64 of the height, exactly where the
    // tagline box begins.
    const QRectF box = tall ? QRectF(left, h * 0.08, room, h * 0.56) : QRectF(left, 0, room, h);
    // Measured after px may have shrunk; with the earlier size the second word would start too far
    // right.
    const qreal firstWidth = textWidth(first, px, true);
    text(p, box, first, firstColor, px, true, Qt::AlignLeft | Qt::AlignVCenter);
    text(p, box.adjusted(firstWidth, 0, 0, 0), second, secondColor, px, true,
         Qt::AlignLeft | Qt::AlignVCenter);
    if (tall) {
        const QRectF tagBox(left + 4, h * 0.64, room, h * 0.24);
        text(p, tagBox, tagline, taglineColor, h * 0.15, false, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

}

// The product's emblem filling the square `mark`.
static void productMark(QPainter &p, const QRectF &mark, bool onDark, qreal stroke = 2.3)
{
    // The shapes below are fractions of this side length, so the emblem scales as a whole. Only
    // the book's line width is passed in separately.
    const qreal s = mark.width();
    QLinearGradient g(mark.topLeft(), mark.bottomRight());
    g.setColorAt(0, onDark ? QColor(255, 255, 255) : Colors::brandLight);
    g.setColorAt(1, onDark ? QColor(236, 246, 230) : Colors::brandDark);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(mark, s * 0.24, s * 0.24);
    const QColor ink = onDark ? Colors::brand : Qt::white;
    // A cross above an open book: medicine and study.
    const QPointF c(mark.center().x(), mark.top() + s * 0.31);
    const qreal arm = s * 0.17;
    const qreal bar = s * 0.115;
    p.setBrush(ink);
    // The two bars cross at c, and each is twice the arm long, so they form an even plus sign.
    p.drawRoundedRect(QRectF(c.x() - bar / 2, c.y() - arm, bar, 2 * arm), bar * 0.3, bar * 0.3);
    p.drawRoundedRect(QRectF(c.x() - arm, c.y() - bar / 2, 2 * arm, bar), bar * 0.3, bar * 0.3);
    const qreal bw = s * 0.7;
    Glyphs::draw(p, Glyphs::Glyph::OpenBook,
                 QRectF(mark.center().x() - bw / 2, mark.top() + s * 0.33, bw, bw * 0.82), ink, stroke);
    p.setPen(Qt::NoPen);
}

QImage productLogo(const QSize &size, bool onDark)
{
    QImage img = canvas(size.width(), size.height());
    QPainter p(&img);
    prepare(p);
    const qreal h = size.height();
    const qreal s = h * 0.82;
    // The square takes 0.82 of the height and is centred vertically, with 0.08 of the height free
    // at its left.
    const QRectF mark(h * 0.08, (h - s) / 2, s, s);
    productMark(p, mark, onDark);
    const QColor word = onDark ? QColor(255, 255, 255) : QColor(46, 46, 46);
    const QColor accent = onDark ? QColor(255, 255, 255) : Colors::brand;
    wordMark(p, size, mark.right() + h * 0.16, QStringLiteral("Kes"), QStringLiteral("trova"), accent, word,
             onDark ? QColor(255, 255, 255, 220) : Colors::textMuted);
    // The painter must be finished before centred reads the pixels.
    p.end();
    return centred(img);
}

QImage programIcon(int size)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    prepare(p);
    // The freedesktop icon grid leaves a small margin round a square mark.
    const qreal margin = size * 0.0625;
    // The full size logo is 163 high, which makes its mark 0.82 * 163, about 134, with a line of
    // 2.3; the line is scaled from that pair. At size 256 the mark is 224 and the line about 3.8.
    // At 48 the mark is 42 and the scaled line would be 0.72, so the minimum of 1.2 applies and
    // the book stays visible.
    const qreal mark = size - 2 * margin;
    // The book's line keeps the weight it has in the splash logo's mark.
    productMark(p, QRectF(margin, margin, mark, mark), false, qMax(1.2, mark * 2.3 / 134));
    p.end();
    return img;
}

QImage partnerLogo(const QSize &size, bool onDark)
{
    QImage img = canvas(size.width(), size.height());
    QPainter p(&img);
    prepare(p);
    const qreal h = size.height();
    const qreal s = h * 0.82;
    const QRectF mark(h * 0.08, (h - s) / 2, s, s);
    QLinearGradient g(mark.topLeft(), mark.bottomRight());
    g.setColorAt(0, onDark ? QColor(255, 255, 255) : QColor(40, 160, 255));
    g.setColorAt(1, onDark ? QColor(228, 240, 252) : QColor(0, 96, 196));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(mark);
    const QColor ink = onDark ? partnerBlue : Qt::white;
    // An open ring with three nodes: a network of learners.
    QPen pen(ink, s * 0.1, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF ring = mark.adjusted(s * 0.24, s * 0.24, -s * 0.24, -s * 0.24);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. The arc
    // starts at 40 degrees and sweeps 280 to end at 320, which leaves an 80 degree gap facing
    // right.
    p.drawArc(ring, 40 * 16, 280 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const QPointF c = ring.center();
    const qreal r = ring.width() / 2;
    // The end nodes sit on the arc's two ends, 40 and -40 degrees, so these angles and the arc's
    // must change together. The sine is subtracted because y grows downwards.
    for (int deg : {40, -40}) {
        const qreal a = qDegreesToRadians(qreal(deg));
        p.drawEllipse(QPointF(c.x() + r * qCos(a), c.y() - r * qSin(a)), s * 0.085, s * 0.085);
    }
    p.drawEllipse(c, s * 0.075, s * 0.075);
    const QColor word = onDark ? QColor(255, 255, 255) : QColor(46, 46, 46);
    const QColor accent = onDark ? QColor(255, 255, 255) : partnerBlue;
    wordMark(p, size, mark.right() + h * 0.16, QStringLiteral("Corvel"), QStringLiteral("net"), word, accent,
             onDark ? QColor(255, 255, 255, 220) : Colors::textMuted);
    p.end();
    return centred(img);
}

QImage splashBackground()
{
    const int w = 1024;
    const int h = 700;
    QImage img = canvas(w, h, Qt::white);
    QPainter p(&img);
    prepare(p);
    QLinearGradient base(0, 0, w, h);
    base.setColorAt(0, QColor(64, 150, 36));
    base.setColorAt(0.55, QColor(26, 118, 74));
    base.setColorAt(1, QColor(12, 86, 98));
    p.fillRect(img.rect(), base);

    // Soft light from the upper right.
    QRadialGradient glow(QPointF(900, 40), 520);
    glow.setColorAt(0, QColor(255, 255, 255, 46));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(img.rect(), glow);

    // A faint field of small crosses.
    p.setPen(Qt::NoPen);
    for (int gy = 0; gy < 16; ++gy) {
        for (int gx = 0; gx < 24; ++gx) {
            // The grid position decides whether a cross is drawn and how bright it is: values
            // below 0.55 leave the cell empty, and 0.75 gives an alpha of 8 + 12 = 20.
            const qreal a = hash(gx, gy, 7);
            if (a < 0.55)
                continue;
            // Odd rows move right by 22, half the step of 44, so the crosses do not line up in
            // columns.
            const QPointF c(24 + gx * 44 + (gy % 2) * 22, 20 + gy * 44);
            p.setBrush(QColor(255, 255, 255, int(8 + a * 16)));
            p.drawRect(QRectF(c.x() - 1.2, c.y() - 5, 2.4, 10));
            p.drawRect(QRectF(c.x() - 5, c.y() - 1.2, 10, 2.4));
        }
    }

    // Thin rings in the lower left.
    p.setBrush(Qt::NoBrush);
    // The radii are 240, 310, 380 and 450 and the alphas 26, 21, 16 and 11. The centre lies 60
    // pixels below the picture, so only upper arcs show.
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 26 - i * 5), 1.5));
        p.drawEllipse(QPointF(40, 760), 240 + i * 70, 240 + i * 70);
    }

    // A darker wave along the bottom carries the status and contact lines.
    QPainterPath wave;
    wave.moveTo(0, 610);
    wave.cubicTo(260, 570, 620, 650, 1024, 596);
    wave.lineTo(1024, 700);
    wave.lineTo(0, 700);
    wave.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 40, 40, 52));
    p.drawPath(wave);
    // The crest repeats the wave's upper curve as an open path. Stroking the closed wave would
    // also draw a line down the sides and along the bottom.
    QPainterPath crest;
    crest.moveTo(0, 610);
    crest.cubicTo(260, 570, 620, 650, 1024, 596);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(crest);
    return img;
}

QImage splashClose(bool hover)
{
    QImage img = canvas(9, 11);
    QPainter p(&img);
    prepare(p);
    p.setPen(QPen(hover ? QColor(255, 206, 64) : QColor(255, 255, 255, 230), 1.7, Qt::SolidLine, Qt::RoundCap));
    // The ends stay 1.2 pixels from the sides; with half the pen width of 0.85 the round caps
    // still fit into the 9 pixel width.
    p.drawLine(QPointF(1.2, 2.2), QPointF(7.8, 8.8));
    p.drawLine(QPointF(7.8, 2.2), QPointF(1.2, 8.8));
    return img;
}

QImage sideHandle(const QColor &fill, bool pointLeft)
{
    QImage img = canvas(10, 90);
    QPainter p(&img);
    prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(roundedPath(QRectF(0, 0, 10, 90), 0, 5, 5, 0));
    // The 16 pixel glyph box is wider than the 10 pixel tab. Exact centring would place it at -3;
    // each direction is moved 0.4 from that. Vertically its middle is 37 + 8 = 45, half the
    // height.
    Glyphs::draw(p, pointLeft ? Glyphs::Glyph::ChevronLeft : Glyphs::Glyph::ChevronRight,
                 QRectF(pointLeft ? -2.6 : -3.4, 37, 16, 16), Qt::white, 2.8);
    return img;
}

QImage dialogPanel(const QSize &size)
{
    QImage img = canvas(size.width(), size.height(), Qt::white);
    QPainter p(&img);
    p.setPen(QColor(200, 200, 200));
    p.setBrush(Qt::NoBrush);
    // With a one pixel pen, QPainter puts the right and bottom edges at x + width and y + height.
    // Taking one off each keeps them on the last column and row, such as column 479 of a 480 wide
    // panel.
    p.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
    return img;
}

}
