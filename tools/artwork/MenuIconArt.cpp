/*
 * Draws the title-bar buttons, sidebar handles and small icons, and files them in the ArtCatalogue
 * under their resource paths. addMenuIconArt does the filing: logos and handles come ready from
 * SharedArt, title-bar buttons from titleButton through a table, and the last few icons are
 * painted in place. The order of the additions does not matter, as no picture depends on another.
 */
#include "ArtCatalogue.h"
#include "ArtGroups.h"
#include "ArtKit.h"
#include "Glyphs.h"
#include "SharedArt.h"

#include <QPainter>

using namespace ArtKit;
using Glyphs::Glyph;

namespace {

const QString folder = QStringLiteral(":/MenuIcon/images/MenuIcon/");

// Title-bar buttons, 28 x 24. The main window shows _pressed on hover and
// _hover when pressed, dialogs show _hover on hover: both files hold the
// same active picture.
QImage titleButton(Glyph glyph, bool active, bool danger)
{
    QImage img = canvas(28, 24);
    QPainter p(&img);
    prepare(p);
    QColor ink(96, 96, 96);
    // An inactive button is a bare grey glyph, so danger has no effect until active is set; then
    // it swaps the faint dark veil for red with white ink.
    if (active) {
        p.setPen(Qt::NoPen);
        p.setBrush(danger ? QColor(232, 72, 64) : QColor(0, 0, 0, 30));
        p.drawRoundedRect(QRectF(1, 1, 26, 22), 4, 4);
        ink = danger ? QColor(255, 255, 255) : QColor(50, 50, 50);
    }
    // Strokes of about 1.5 px whatever the glyph's box.
    const qreal side = glyph == Glyph::Gear || glyph == Glyph::Shirt ? 17 : 15;
    // Glyphs::draw takes grid units, so the wanted pixel width is multiplied by 24 / side to
    // cancel its scaling. For 1.5 pixels a 15-pixel box needs 2.4 units and a 17-pixel box about
    // 2.12. The close cross gets 1.7 pixels.
    const qreal stroke = (glyph == Glyph::Close ? 1.7 : 1.5) * 24 / side;
    Glyphs::draw(p, glyph, QRectF((28 - side) / 2, (24 - side) / 2, side, side), ink, stroke);
    return img;
}

}

void addMenuIconArt(ArtCatalogue &catalogue)
{
    const QColor titleBar(246, 248, 244);
    catalogue.add(folder + QStringLiteral("kestrova_normal.png"), SharedArt::productLogo(QSize(290, 78), false));
    catalogue.add(folder + QStringLiteral("corvelnet_normal.png"), SharedArt::partnerLogo(QSize(290, 78), false));

    struct Stem {
        const char *name;
        Glyph glyph;
    };
    const Stem stems[] = {
        {"huanfu", Glyph::Shirt},
        {"shezhi", Glyph::Gear},
        {"zuixiaohua", Glyph::Minimise},
        {"zuidahua", Glyph::Maximise},
        {"guanbi", Glyph::Close},
    };
    for (const Stem &s : stems) {
        const QString stem = folder + QString::fromLatin1(s.name);
        // Only the close button is marked as dangerous, and the flag is taken from the glyph, so
        // the table needs no column for it.
        const bool danger = s.glyph == Glyph::Close;
        catalogue.add(stem + QStringLiteral("_normal.png"), titleButton(s.glyph, false, danger), titleBar);
        catalogue.add(stem + QStringLiteral("_hover.png"), titleButton(s.glyph, true, danger), titleBar);
        catalogue.add(stem + QStringLiteral("_pressed.png"), titleButton(s.glyph, true, danger), titleBar);
    }

    // The sidebar handle before any skin picture is chosen.
    catalogue.add(folder + QStringLiteral("zhankaixiangyou.png"),
                  SharedArt::sideHandle(QColor(0, 0, 0, 70), false), QColor(250, 250, 250));
    // Hover keeps the shape and doubles the alpha from 70 to 140.
    catalogue.add(folder + QStringLiteral("zhankaixiangyouhover.png"),
                  SharedArt::sideHandle(QColor(0, 0, 0, 140), false), QColor(250, 250, 250));
    // The same handle while the sidebar is open: it points back.
    catalogue.add(folder + QStringLiteral("shouqixiangzuo.png"),
                  SharedArt::sideHandle(QColor(0, 0, 0, 70), true), QColor(250, 250, 250));
    catalogue.add(folder + QStringLiteral("shouqixiangzuohover.png"),
                  SharedArt::sideHandle(QColor(0, 0, 0, 140), true), QColor(250, 250, 250));

    // The clear button of a list row.
    {
        QImage img = canvas(11, 12);
        QPainter p(&img);
        prepare(p);
        p.setPen(QPen(QColor(150, 150, 150), 1.6, Qt::SolidLine, Qt::RoundCap));
        // The strokes cross at 5.5, 6, the middle of the canvas. Round caps add 0.8 at each end,
        // so the cross spans 1 to 10 across and is not clipped.
        p.drawLine(QPointF(1.8, 2.3), QPointF(9.2, 9.7));
        p.drawLine(QPointF(9.2, 2.3), QPointF(1.8, 9.7));
        catalogue.add(folder + QStringLiteral("delete.png"), img);
    }

    // Login band of the sidebar: a user outline and a small drop arrow.
    {
        QImage img = canvas(30, 30);
        QPainter p(&img);
        prepare(p);
        p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
        p.setBrush(QColor(255, 255, 255, 40));
        // With half of the 1.5-pixel pen outside it, the ring reaches from 0.25 to 29.75 and just
        // fits the canvas.
        p.drawEllipse(QRectF(1, 1, 28, 28));
        Glyphs::draw(p, Glyph::User, QRectF(5, 4.5, 20, 20), Qt::white, 2.0);
        catalogue.add(folder + QStringLiteral("weidenglu.png"), img, Colors::brand);
    }
    {
        QImage img = canvas(10, 6);
        QPainter p(&img);
        prepare(p);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF() << QPointF(0.5, 0.5) << QPointF(9.5, 0.5) << QPointF(5, 5.8));
        catalogue.add(folder + QStringLiteral("sanjiaojiantou.png"), img, Colors::brand);
    }
}
