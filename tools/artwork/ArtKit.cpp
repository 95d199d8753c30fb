/*
 * Builds the blank images, fonts, captions, corner shapes and colours that drawing code combines
 * into finished pictures. The usual order is canvas, then prepare on a painter opened on it, then
 * text and paths. text and textWidth both take their fonts from font and switch to outline drawing
 * above 48 pixels, so that threshold and the 0.045 stroke factor must stay equal in both.
 */
#include "ArtKit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace ArtKit {

const QString fontFamily()
{
    return QStringLiteral("WenQuanYi Micro Hei");
}

QImage canvas(int width, int height, const QColor &fill)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so even a transparent canvas has to be filled.
    image.fill(fill);
    return image;
}

void prepare(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QFont font(qreal pixelSize, bool bold)
{
    QFont f(fontFamily());
    // Pixel sizes are whole numbers in QFont, so 17.5 becomes 18.
    f.setPixelSize(qRound(pixelSize));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void text(QPainter &p, const QRectF &box, const QString &s, const QColor &color,
          qreal pixelSize, bool bold, int flags)
{
    if (bold && pixelSize > 48 && !s.contains(QLatin1Char('\n'))) {
        // Qt draws large glyphs from their plain outlines and drops the
        // synthetic bold, so large bold text is an outline stroked wider.
        const QFont f = font(pixelSize, false);
        const QFontMetricsF fm(f);
        const qreal w = fm.horizontalAdvance(s);
        qreal x = box.left();
        if (flags & Qt::AlignRight)
            x = box.right() - w;
        else if (flags & Qt::AlignHCenter)
            x = box.center().x() - w / 2;
        // Centres the ascent-plus-descent band: with ascent 58, descent 14 and a box centre at 50,
        // the baseline is 72 and the band runs from 14 to 86.
        qreal baseline = box.center().y() + (fm.ascent() - fm.descent()) / 2;
        if (flags & Qt::AlignTop)
            baseline = box.top() + fm.ascent();
        else if (flags & Qt::AlignBottom)
            baseline = box.bottom() - fm.descent();
        QPainterPath path;
        path.addText(x, baseline, f, s);
        p.save();
        p.setPen(QPen(color, pixelSize * 0.045, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(color);
        p.drawPath(path);
        p.restore();
        return;
    }
    p.save();
    p.setFont(font(pixelSize, bold));
    p.setPen(color);
    p.drawText(box, flags, s);
    p.restore();
}

qreal textWidth(const QString &s, qreal pixelSize, bool bold)
{
    // The stroked outline sticks out by half the pen on each side, so 100-pixel text gains 4.5.
    if (bold && pixelSize > 48)
        return QFontMetricsF(font(pixelSize, false)).horizontalAdvance(s) + pixelSize * 0.045;
    return QFontMetricsF(font(pixelSize, bold)).horizontalAdvance(s);
}

// Runs clockwise from the top edge; arcTo counts angles counterclockwise, hence the -90 sweeps.
// Radii are not clamped, so two on one side must fit its length.
QPainterPath roundedPath(const QRectF &r, qreal tl, qreal tr, qreal br, qreal bl)
{
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    if (tr > 0)
        path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

QColor alpha(const QColor &c, int a)
{
    QColor r = c;
    r.setAlpha(a);
    return r;
}

qreal hash(int x, int y, int salt)
{
    // Unsigned arithmetic wraps by definition, which keeps negative coordinates and overflow
    // repeatable.
    quint32 h = quint32(x) * 374761393u + quint32(y) * 668265263u + quint32(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps 24 bits and divides by 2^24, so the result stays below 1.
    return (h & 0xffffff) / qreal(0x1000000);
}

QImage flatten(const QImage &image, const QColor &background)
{
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(background);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    return out;
}

}
