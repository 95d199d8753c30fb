/*
 * Produces the four pictures of each skin: a sidebar strip, a pale window background and a pair of
 * handles pointing left and right. The skin table supplies a file name word, a base colour and a
 * pattern, and a common routine paints that pattern at whatever size is asked for. The strip shows
 * the pattern at full strength, while the background thins it through an alpha gradient and lays
 * it over near-white. Irregularities come from hash values of grid positions, not from a running
 * random state.
 */
#include "ArtCatalogue.h"
#include "ArtGroups.h"
#include "ArtKit.h"
#include "SharedArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

using namespace ArtKit;

namespace {

// The value picks the branch in drawPattern. One without a case there would give just the flat
// colour and the final light-to-dark fall.
enum class Pattern { Stripes, Triangles, Wood };

struct Skin {
    const char *word;
    QColor color;
    Pattern pattern;
};

// The picture-set words and their colours. The word "blue" names the green
// set and "green" the blue one; the colours follow the pictures.
const Skin skins[] = {
    {"blue", QColor(81, 153, 2), Pattern::Stripes},
    {"green", QColor(0, 132, 255), Pattern::Triangles},
    {"pink", QColor(255, 127, 167), Pattern::Triangles},
    {"back", QColor(87, 87, 87), Pattern::Wood},
};

// A positive amount mixes towards white and a negative one towards black, so -0.18 means 18
// percent black. Zero leaves the colour as it is.
QColor shade(const QColor &c, qreal amount)
{
    return amount >= 0 ? mix(c, Qt::white, amount) : mix(c, Qt::black, -amount);
}

void drawPattern(QPainter &p, const QSize &size, const Skin &skin)
{
    const qreal w = size.width();
    const qreal h = size.height();
    p.fillRect(QRectF(0, 0, w, h), skin.color);
    p.setPen(Qt::NoPen);
    switch (skin.pattern) {
    case Pattern::Stripes: {
        p.setBrush(shade(skin.color, -0.07));
        const qreal period = 26;
        // Each band leans right by the full height, so its foot is h further right than its top.
        // Starting at -h puts the first foot at x = 0; starting at 0 would leave the lower left
        // corner bare.
        for (qreal x = -h; x < w + h; x += period) {
            QPolygonF band;
            band << QPointF(x, 0) << QPointF(x + period / 2, 0) << QPointF(x + period / 2 + h, h)
                 << QPointF(x + h, h);
            p.drawPolygon(band);
        }
        break;
    }
    case Pattern::Triangles: {
        const qreal tw = 52;
        const qreal th = 45;
        for (int row = 0; row * th < h + th; ++row) {
            // Triangles are 52 wide but start every 26 pixels, so pointing up and pointing down
            // interlock. Column -1 starts at x = -26 and fills the half triangle at the left edge.
            for (int col = -1; col * tw / 2 < w + tw; ++col) {
                const qreal x = col * tw / 2;
                const qreal y = row * th;
                // For column -1 in row 0 the remainder is -1 in C++, which still differs from 0,
                // so comparing with 0 keeps the alternation right for negative columns.
                const bool up = (row + col) % 2 == 0;
                QPolygonF t;
                if (up)
                    t << QPointF(x, y + th) << QPointF(x + tw / 2, y) << QPointF(x + tw, y + th);
                else
                    t << QPointF(x, y) << QPointF(x + tw, y) << QPointF(x + tw / 2, y + th);
                // Stretches a hash between 0 and 1 to the range -1 to 1, so a triangle differs
                // from the base colour by at most 7.5 percent either way.
                const qreal v = hash(col, row, 3) * 2 - 1;
                p.setBrush(shade(skin.color, v * 0.075));
                p.drawPolygon(t);
            }
        }
        break;
    }
    case Pattern::Wood: {
        const qreal plank = 52;
        // The 208 wide strip holds exactly four planks; the 816 wide background needs sixteen, the
        // last one cut off by the edge.
        for (int k = 0; k * plank < w; ++k) {
            const qreal x0 = k * plank;
            p.fillRect(QRectF(x0, 0, plank, h), shade(skin.color, (hash(k, 0, 5) - 0.5) * 0.1));
            // Grain: thin wavy lines, lighter and darker.
            for (int line = 0; line < 9; ++line) {
                // The nine lines start 4 pixels inside the plank and spread over 44, plus up to 3
                // of jitter. The differing last hash arguments give position, phase, height and
                // wavelength separate values.
                const qreal lx = x0 + 4 + line * (plank - 8) / 8.0 + hash(k, line, 9) * 3;
                const qreal phase = hash(k, line, 11) * 6.28;
                const qreal amp = 1.2 + hash(k, line, 13) * 2.4;
                const qreal period = 90 + hash(k, line, 17) * 120;
                QPainterPath path;
                path.moveTo(lx + amp * qSin(phase), 0);
                for (int y = 4; y <= h; y += 4)
                    path.lineTo(lx + amp * qSin(phase + y / period * 6.28), y);
                const bool light = hash(k, line, 19) > 0.5;
                p.setPen(QPen(light ? QColor(255, 255, 255, 16) : QColor(0, 0, 0, 30), 1.1));
                p.setBrush(Qt::NoBrush);
                p.drawPath(path);
            }
            // Without this the knots would be outlined with the last grain line's pen.
            p.setPen(Qt::NoPen);
            // One faint knot per plank.
            const qreal ky = hash(k, 1, 23) * h;
            const qreal kx = x0 + 14 + hash(k, 1, 29) * (plank - 28);
            p.setBrush(QColor(0, 0, 0, 12));
            p.drawEllipse(QPointF(kx, ky), 5, 13);
            p.setBrush(QColor(0, 0, 0, 14));
            p.drawEllipse(QPointF(kx, ky), 2.5, 7);
            p.fillRect(QRectF(x0 + plank - 1, 0, 1, h), QColor(0, 0, 0, 60));
        }
        break;
    }
    }
    // A gentle light-to-dark fall over the height.
    QLinearGradient fall(0, 0, 0, h);
    fall.setColorAt(0, QColor(255, 255, 255, 22));
    fall.setColorAt(0.5, QColor(255, 255, 255, 0));
    fall.setColorAt(1, QColor(0, 0, 0, 34));
    p.fillRect(QRectF(0, 0, w, h), fall);
}

// The sidebar strip (also the chooser tile).
QImage strip(const Skin &skin)
{
    QImage img = canvas(208, 700, skin.color);
    QPainter p(&img);
    prepare(p);
    drawPattern(p, img.size(), skin);
    // A fine light edge on the right separates the strip from the pages.
    p.fillRect(QRectF(207, 0, 1, 700), QColor(255, 255, 255, 40));
    return img;
}

// The main window background: the pattern as a pale wash that fades out
// below the title bar, so pages on top stay easy to read.
QImage background(const Skin &skin)
{
    const QSize size(816, 700);
    QImage layer = canvas(size.width(), size.height());
    {
        // The inner block ends this painter before the layer is drawn into the final image.
        QPainter p(&layer);
        prepare(p);
        drawPattern(p, size, skin);
        // DestinationIn keeps the painted pattern but multiplies its opacity by the alpha of what
        // is drawn next; the gradient's black never shows. An alpha of 70 leaves about 27 percent
        // at the top, and 10 leaves about 4 percent at the bottom.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(0, 0, 0, size.height());
        fade.setColorAt(0, QColor(0, 0, 0, 70));
        fade.setColorAt(0.12, QColor(0, 0, 0, 40));
        fade.setColorAt(0.45, QColor(0, 0, 0, 14));
        fade.setColorAt(1, QColor(0, 0, 0, 10));
        p.fillRect(layer.rect(), fade);
    }
    QImage img = canvas(size.width(), size.height(), QColor(250, 250, 250));
    QPainter p(&img);
    p.drawImage(0, 0, layer);
    return img;
}

}

void addSkinArt(ArtCatalogue &catalogue)
{
    const QString folder = QStringLiteral(":/Skin/images/Skin/");
    for (const Skin &skin : skins) {
        const QString word = QString::fromLatin1(skin.word);
        catalogue.add(folder + word + QStringLiteral("_b.jpg"), strip(skin));
        catalogue.add(folder + word + QStringLiteral("_d.jpg"), background(skin));
        // One darker tone serves both handles, so they match when one is exchanged for the other.
        const QColor tab = shade(skin.color, -0.18);
        catalogue.add(folder + word + QStringLiteral("_in.png"), SharedArt::sideHandle(tab, true),
                      QColor(250, 250, 250));
        catalogue.add(folder + word + QStringLiteral("_out.png"), SharedArt::sideHandle(tab, false),
                      QColor(250, 250, 250));
    }
}
