/*
 * Draws the home page's pictures in code and files each in the ArtCatalogue under its resource
 * path. addHomePageArt is the entry point: it walks a table of sidebar buttons, then adds the
 * remaining pictures one by one. The helpers above it all work alike: make a canvas, open a
 * painter on it, call prepare, paint from back to front and return the image. They share no state,
 * so the order of the calls does not matter.
 */
#include "ArtCatalogue.h"
#include "ArtGroups.h"
#include "ArtKit.h"
#include "Glyphs.h"

#include <QPainter>

using namespace ArtKit;
using Glyphs::Glyph;

namespace {

const QString folder = QStringLiteral(":/HomePage/images/HomePage/");

// A sidebar button: icon and caption in white on a transparent ground, so
// the skin shows through; hover (also the selected look) lays a light veil
// and a bar on the left edge.
QImage sideButton(Glyph glyph, const QString &caption, bool hover, bool opensPopup)
{
    QImage img = canvas(208, 47);
    QPainter p(&img);
    prepare(p);
    if (hover) {
        p.fillRect(QRectF(0, 0, 208, 47), QColor(255, 255, 255, 50));
        p.fillRect(QRectF(0, 0, 4, 47), QColor(255, 255, 255, 235));
    }
    // Icons and captions share one column, so every caption starts at the
    // same x and the longest ones sit centred.
    const QRectF icon(56, 13.5, 20, 20);
    const QRectF label(86, 0, 110, 47);
    // The dark copy, one pixel lower, has to come first: the white icon then covers all but a thin
    // edge of it, which sets white strokes off from a light skin. The caption below is built the
    // same way. The icon box is centred on 23.5, half the button's height.
    Glyphs::draw(p, glyph, icon.translated(0, 1), QColor(0, 0, 0, 40), 1.9);
    Glyphs::draw(p, glyph, icon, Qt::white, 1.9);
    text(p, label.translated(0, 1), caption, QColor(0, 0, 0, 48), 15, true, Qt::AlignLeft | Qt::AlignVCenter);
    text(p, label, caption, Qt::white, 15, true, Qt::AlignLeft | Qt::AlignVCenter);
    // The arrow's box starts at 176, inside the label's box, which runs from 86 to 196. Four
    // Chinese characters at 15 pixels end near 146 and stay clear; seven would run into the arrow.
    if (opensPopup)
        Glyphs::draw(p, Glyph::ChevronRight, QRectF(176, 17.5, 12, 12), QColor(255, 255, 255, hover ? 255 : 200), 2.6);
    return img;
}

// The disc keeps a one-pixel margin so that the canvas does not cut its smoothed edge. The
// character's box is 25.5 high, which puts its middle at 12.75, a quarter pixel above the disc's
// centre.
QImage badgeWithText(const QColor &color, const QString &character)
{
    QImage img = canvas(26, 26);
    QPainter p(&img);
    prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(1, 1, 24, 24));
    text(p, QRectF(0, 0, 26, 25.5), character, Qt::white, 14, true);
    return img;
}

QImage badgeWithGlyph(const QColor &color, Glyph glyph)
{
    QImage img = canvas(26, 26);
    QPainter p(&img);
    prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(1, 1, 24, 24));
    Glyphs::draw(p, glyph, QRectF(6, 6, 14, 14), Qt::white, 2.2);
    return img;
}

QImage glyphImage(int w, int h, Glyph glyph, const QColor &color, qreal stroke, qreal inset = 0)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    prepare(p);
    Glyphs::draw(p, glyph, QRectF(inset, inset, w - 2 * inset, h - 2 * inset), color, stroke);
    return img;
}

// The backup and restore buttons of the backup dialog.
QImage actionButton(const QColor &base, Glyph glyph, const QString &caption, bool hover)
{
    QImage img = canvas(177, 48);
    QPainter p(&img);
    prepare(p);
    const QColor fill = hover ? mix(base, Qt::white, 0.16) : base;
    p.setPen(Qt::NoPen);
    p.setBrush(hover ? QColor(0, 0, 0, 30) : QColor(0, 0, 0, 18));
    p.drawRoundedRect(QRectF(1, 2, 175, 45), 6, 6);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1, 0.5, 175, 45), 6, 6);
    const qreal tw = textWidth(caption, 17, true);
    // Icon, gap and caption are centred as one group, so the text has to be measured first. A
    // caption 68 pixels wide makes a group of 102, puts x at 37.5 and starts the caption at 71.5.
    // The 34 below is this 24 + 10 and must change with it.
    const qreal group = 24 + 10 + tw;
    const qreal x = (177 - group) / 2;
    Glyphs::draw(p, glyph, QRectF(x, 11, 24, 24), Qt::white, 1.9);
    text(p, QRectF(x + 34, 0, tw + 4, 46), caption, Qt::white, 17, true, Qt::AlignLeft | Qt::AlignVCenter);
    return img;
}

}

void addHomePageArt(ArtCatalogue &catalogue)
{
    struct Button {
        const char *stem;
        const char *caption;
        Glyph glyph;
    };
    // Captions are plain char literals decoded with fromUtf8, so the compiler has to keep them in
    // UTF-8. The stems are ASCII, for which Latin-1 is enough.
    const Button buttons[] = {
        {"shouye", "首页", Glyph::House},
        {"kaoshitiku", "考试题库", Glyph::OpenBook},
        {"yatiban", "押题板", Glyph::Target},
        {"cuotichongzuo", "错题重做", Glyph::Redo},
        {"wodeshoucang", "我的收藏", Glyph::Star},
        {"xuexibiji", "学习笔记", Glyph::Notebook},
        {"monikaochang", "模拟考场", Glyph::Clipboard},
        {"renjiduihua", "人机对话", Glyph::Monitor},
        {"shitichazhao", "试题查找", Glyph::Search},
        {"wenguzhixin", "温故知新", Glyph::History},
        {"kuaisubeiti", "快速背题", Glyph::Bolt},
        {"xuexibaogao", "学习报告", Glyph::Chart},
    };
    const QColor sidebar = Colors::brand;
    for (const Button &b : buttons) {
        const QString stem = folder + QString::fromLatin1(b.stem);
        const QString caption = QString::fromUtf8(b.caption);
        catalogue.add(stem + QStringLiteral("_normal.png"), sideButton(b.glyph, caption, false, false), sidebar);
        catalogue.add(stem + QStringLiteral("_hover.png"), sideButton(b.glyph, caption, true, false), sidebar);
    }
    // Kept out of the table because its last argument is true: this button carries the popup arrow
    // in both looks.
    catalogue.add(folder + QStringLiteral("gengduogongneng_normal.png"),
                  sideButton(Glyph::Grid, QStringLiteral("更多功能"), false, true), sidebar);
    catalogue.add(folder + QStringLiteral("gengduogongneng_hover.png"),
                  sideButton(Glyph::Grid, QStringLiteral("更多功能"), true, true), sidebar);

    // The heading marker in front of every dialog and section title.
    QImage bar = canvas(3, 18, Colors::brand);
    catalogue.add(folder + QStringLiteral("title.png"), bar);

    // The more-functions popup: a dark panel, square to its window's edges
    // (a compositor shadows the whole window, cut corners and all).
    catalogue.add(folder + QStringLiteral("manyfuntion.png"), canvas(167, 304, QColor(30, 30, 30)));

    catalogue.add(folder + QStringLiteral("sycnchronization_normal.png"),
                  glyphImage(16, 16, Glyph::Sync, Colors::brand, 2.4));

    // Tutorial links: health, physician and pharmacist qualifications.
    catalogue.add(folder + QStringLiteral("weishengzige.png"), badgeWithText(Colors::brand, QStringLiteral("卫")));
    catalogue.add(folder + QStringLiteral("yishizige.png"), badgeWithText(Colors::examBlue, QStringLiteral("医")));
    catalogue.add(folder + QStringLiteral("zhiyeyaoshi.png"), badgeWithText(QColor(245, 130, 20), QStringLiteral("药")));
    // Service buttons: mobile edition, more products, gift pack.
    catalogue.add(folder + QStringLiteral("Hygienicqualification.png"), badgeWithGlyph(Colors::brand, Glyph::Phone));
    // The file names do not tell what is shown: this one holds the layers badge, while the
    // physician badge is yishizige.png above.
    catalogue.add(folder + QStringLiteral("Physicianqualification.png"), badgeWithGlyph(Colors::examBlue, Glyph::Layers));
    catalogue.add(folder + QStringLiteral("Licensedpharmacist.png"), badgeWithGlyph(QColor(235, 84, 60), Glyph::Gift));

    catalogue.add(folder + QStringLiteral("qianbi.png"), glyphImage(29, 29, Glyph::Pencil, Qt::white, 1.9, 1.5),
                  QColor(85, 170, 0));
    catalogue.add(folder + QStringLiteral("sousuoanniu(1).png"), glyphImage(20, 20, Glyph::Search, Qt::white, 2.3),
                  QColor(0, 170, 127));

    const QColor restoreBlue = Colors::examBlue;
    // The resting pictures have no _normal suffix and the backup pair shares no common stem, so
    // these four names are written out in full.
    catalogue.add(folder + QStringLiteral("shujubeifenb.png"),
                  actionButton(Colors::brand, Glyph::CloudUp, QStringLiteral("数据备份"), false));
    catalogue.add(folder + QStringLiteral("shujubeifen_hover.png"),
                  actionButton(Colors::brand, Glyph::CloudUp, QStringLiteral("数据备份"), true));
    catalogue.add(folder + QStringLiteral("shujuhuanyuan.png"),
                  actionButton(restoreBlue, Glyph::CloudDown, QStringLiteral("数据还原"), false));
    catalogue.add(folder + QStringLiteral("shujuhuanyuan_hover.png"),
                  actionButton(restoreBlue, Glyph::CloudDown, QStringLiteral("数据还原"), true));
}
