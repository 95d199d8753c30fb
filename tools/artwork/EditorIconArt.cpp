/*
 * Draws small tool icons and a combo-box arrow, and registers each in the catalogue under one
 * resource folder. Letters go through letter and line symbols through glyphIcon; both start from a
 * transparent canvas and share one ink colour, while the arrow is drawn in place.
 */
#include "ArtCatalogue.h"
#include "ArtGroups.h"
#include "ArtKit.h"
#include "Glyphs.h"

#include <QPainter>

using namespace ArtKit;
using Glyphs::Glyph;

namespace {

const QColor ink(70, 70, 70);

QImage letter(const QString &ch, bool slanted, bool underline)
{
    QImage img = canvas(24, 24);
    QPainter p(&img);
    prepare(p);
    if (slanted) {
        // The font has no italic face: shear the upright letter instead.
        p.translate(12, 12);
        // Moves each point sideways by -0.24 times its height below the centre: 9 above shifts
        // about 2.2 right, 9 below the same left. The translations around it keep the middle of
        // the letter in place.
        p.shear(-0.24, 0);
        p.translate(-12, -12);
    }
    // The raised box moves the letter's centre from 12 to 10, clearing room for the bar at 20.
    text(p, QRectF(0, underline ? -2 : 0, 24, 24), ch, ink, 18, true);
    p.resetTransform();
    if (underline)
        p.fillRect(QRectF(6, 20, 12, 1.8), ink);
    return img;
}

QImage glyphIcon(int w, int h, Glyph glyph, qreal stroke)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    prepare(p);
    // Centres a 24-unit box, so a 26-wide icon gets a 1-pixel margin left and right and the stroke
    // stays in true pixels.
    Glyphs::draw(p, glyph, QRectF((w - 24) / 2.0, (h - 24) / 2.0, 24, 24), ink, stroke);
    return img;
}

}

// The report viewer's tool row and the combo-box arrow.
void addEditorIconArt(ArtCatalogue &catalogue)
{
    const QString folder = QStringLiteral(":/icon/images/icon/");
    catalogue.add(folder + QStringLiteral("textbold.png"), letter(QStringLiteral("B"), false, false));
    catalogue.add(folder + QStringLiteral("textitalic.png"), letter(QStringLiteral("I"), true, false));
    catalogue.add(folder + QStringLiteral("textunder.png"), letter(QStringLiteral("U"), false, true));
    catalogue.add(folder + QStringLiteral("textleft.png"), glyphIcon(26, 24, Glyph::AlignLeft, 2));
    catalogue.add(folder + QStringLiteral("textright.png"), glyphIcon(26, 24, Glyph::AlignRight, 2));
    catalogue.add(folder + QStringLiteral("textcenter.png"), glyphIcon(26, 24, Glyph::AlignCenter, 2));
    catalogue.add(folder + QStringLiteral("fileprint.png"), glyphIcon(24, 24, Glyph::Printer, 1.7));

    QImage arrow = canvas(10, 6);
    {
        QPainter p(&arrow);
        prepare(p);
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF() << QPointF(1.2, 1.2) << QPointF(5, 4.8) << QPointF(8.8, 1.2));
    }
    // The arrow is white and would vanish on the default white backdrop.
    catalogue.add(folder + QStringLiteral("sewlectoff.png"), arrow, QColor(0, 170, 0));
}
