/*
 * Draws one small white icon per table row, each on its own 28 x 28 canvas, and adds it to the
 * catalogue under the row's name. The name becomes the PNG's file name, so it has to match what
 * the resource users ask for.
 */
#include "ArtCatalogue.h"
#include "ArtGroups.h"
#include "ArtKit.h"
#include "Glyphs.h"

#include <QPainter>

using Glyphs::Glyph;

// Icons of the more-functions popup: white line icons for its dark panel.
void addMoveFunctionsArt(ArtCatalogue &catalogue)
{
    struct Icon {
        const char *name;
        Glyph glyph;
    };
    const Icon icons[] = {
        {"kaoshizhinan", Glyph::Signpost},
        {"zaixiankecheng", Glyph::PlayCourse},
        {"ruanjianshezhi", Glyph::Gear},
        {"shujubeifen", Glyph::Database},
        {"shujuxiufu", Glyph::Wrench},
        {"yijianfankui", Glyph::Bubble},
        {"kaoshizixun", Glyph::News},
        {"guanyuruanjian", Glyph::Info},
    };
    const QString folder = QStringLiteral(":/MoveFuntions/images/MoveFuntions/");
    for (const Icon &icon : icons) {
        QImage img = ArtKit::canvas(28, 28);
        QPainter p(&img);
        ArtKit::prepare(p);
        Glyphs::draw(p, icon.glyph, QRectF(1, 1, 26, 26), Qt::white, 1.7);
        // Drawing is finished before the image is handed over.
        p.end();
        catalogue.add(folder + QString::fromLatin1(icon.name) + QStringLiteral(".png"), img, QColor(30, 30, 30));
    }
}
