/*
 * Paints the controls and backgrounds of a question cell: answer marks in their on and off states,
 * the right and wrong verdicts, popup panels and the background colour swatches. Small helpers
 * each return a finished picture for one state, and the function at the end pairs those pictures
 * with their resource names. Both states of a control share one canvas size, so swapping them does
 * not move the layout.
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

const QString folder = QStringLiteral(":/QuestionCell/images/QuestionCell/");
const QColor frame(160, 160, 160);

QImage radio(bool on)
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    prepare(p);
    p.setPen(QPen(on ? Colors::brand : frame, 1.3));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(Colors::brand);
        // The ring's path spans 1.5 to 14.5 and the dot 4.5 to 11.5, so the dot sits 3 pixels
        // inside it on every side.
        p.drawEllipse(QRectF(4.5, 4.5, 7, 7));
    }
    return img;
}

QImage checkBox(bool on)
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    prepare(p);
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(Colors::brand);
        // The filled box has no outline and is therefore half a pixel larger on each side than the
        // empty one, whose 1.3 wide pen reaches about as far out.
        p.drawRoundedRect(QRectF(1, 1, 14, 14), 2.5, 2.5);
        Glyphs::draw(p, Glyph::Check, QRectF(1.5, 1.5, 13, 13), Qt::white, 3.2);
    } else {
        p.setPen(QPen(frame, 1.3));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.2, 2.2);
    }
    return img;
}

QImage verdict(bool right)
{
    QImage img = canvas(22, 22);
    QPainter p(&img);
    prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(right ? QColor(67, 160, 71) : QColor(229, 57, 53));
    p.drawEllipse(QRectF(1, 1, 20, 20));
    Glyphs::draw(p, right ? Glyph::Check : Glyph::Cross, QRectF(4, 4, 14, 14), Qt::white, right ? 3.2 : 3.0);
    return img;
}

QImage swatch(const QColor &c)
{
    QImage img = canvas(34, 34);
    QPainter p(&img);
    prepare(p);
    // Lightness is the mean of the largest and smallest channel. The swatch 48, 48, 48 gives 48
    // and gets the dark edge; 227, 225, 218 gives about 222 and gets the grey one.
    const bool dark = c.lightness() < 100;
    p.setPen(QPen(dark ? QColor(20, 20, 20) : QColor(196, 196, 196), 1));
    p.setBrush(c);
    // The half pixel offset lets the one pixel pen cover whole pixels, from 0 to 34.
    p.drawRoundedRect(QRectF(0.5, 0.5, 33, 33), 4, 4);
    return img;
}

}

void addQuestionCellArt(ArtCatalogue &catalogue)
{
    catalogue.add(folder + QStringLiteral("radiooff.png"), radio(false));
    catalogue.add(folder + QStringLiteral("radioon.png"), radio(true));
    catalogue.add(folder + QStringLiteral("checkbox.png"), checkBox(false));
    catalogue.add(folder + QStringLiteral("checkboxon.png"), checkBox(true));
    catalogue.add(folder + QStringLiteral("right.png"), verdict(true));
    catalogue.add(folder + QStringLiteral("error.png"), verdict(false));

    const QColor page(236, 236, 236);
    // Font-size popup: a caption over the three size buttons.
    {
        QImage img = SharedArt::dialogPanel(QSize(210, 92));
        QPainter p(&img);
        prepare(p);
        text(p, QRectF(15, 7, 180, 20), QStringLiteral("字体大小"), QColor(120, 120, 120), 12, false,
             Qt::AlignLeft | Qt::AlignVCenter);
        catalogue.add(folder + QStringLiteral("fontbk.png"), img, page);
    }
    catalogue.add(folder + QStringLiteral("cellbk.png"), SharedArt::dialogPanel(QSize(210, 110)), page);

    const QColor colors[] = {
        QColor(243, 243, 243), QColor(229, 233, 243), QColor(227, 225, 218), QColor(243, 247, 243),
        QColor(239, 227, 241), QColor(255, 255, 255), QColor(241, 233, 217), QColor(48, 48, 48),
    };
    // File names count from 1, so colors[0] becomes bg1.png and colors[7] bg8.png. The bound must
    // follow the length of the table.
    for (int i = 0; i < 8; ++i)
        catalogue.add(folder + QStringLiteral("bg%1.png").arg(i + 1), swatch(colors[i]));
}
