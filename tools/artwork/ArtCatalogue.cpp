/*
 * Collects generated images under their Qt resource paths and turns the collection into image
 * files, .qrc files and overview sheets. add and addAnimation append to m_entries, and the output
 * methods read that list without changing it, so entries must be added first. The static path
 * helpers derive disk location, .qrc file and entry name from the resource path alone, which keeps
 * the written images and the .qrc files in step. Sheets are laid out first and painted afterwards,
 * since the image height follows from the layout.
 */
#include "ArtCatalogue.h"

#include "ArtKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>

namespace {

// Paths with this prefix live under updater/ and share updater.qrc; diskPath and qrcFile both
// decide by it and must agree, or the .qrc would list files that lie elsewhere.
const QString updaterPrefix = QStringLiteral(":/images/");

bool isUpdater(const QString &resourcePath)
{
    return resourcePath.startsWith(updaterPrefix);
}

// Writes a lower-case .jpg name as JPEG and any other name as PNG, creating the folder first.
// error must not be null; it is set on failure and left alone on success.
bool saveImage(const QImage &image, const QString &path, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const bool jpeg = path.endsWith(QLatin1String(".jpg"));
    QImageWriter writer(path, jpeg ? "jpeg" : "png");
    if (jpeg) {
        writer.setQuality(92);
        writer.setOptimizedWrite(true);
    } else {
        writer.setCompression(100);  // Qt 5 counts 0 to 100; 100 packs tightest
    }
    // JPEG has no alpha channel, so transparency is laid on white first; PNG gets straight,
    // unpremultiplied alpha.
    const QImage out = jpeg ? ArtKit::flatten(image, Qt::white)
                            : image.convertToFormat(QImage::Format_ARGB32);
    if (!writer.write(out)) {
        *error = QStringLiteral("%1: %2").arg(path, writer.errorString());
        return false;
    }
    return true;
}

// Cells run past the right and bottom edge when the size isn't a multiple of 6: a width of 20
// takes four cells, 24 pixels, and the clip cuts the rest. save and restore keep that clip away
// from later drawing.
void checkerboard(QPainter &p, const QRectF &r)
{
    p.save();
    p.setClipRect(r);
    const int cell = 6;
    for (int y = 0; y * cell < r.height(); ++y)
        for (int x = 0; x * cell < r.width(); ++x)
            p.fillRect(QRectF(r.left() + x * cell, r.top() + y * cell, cell, cell),
                       (x + y) % 2 ? QColor(204, 204, 204) : QColor(236, 236, 236));
    p.restore();
}

// What a tile shows: the image, or an animation's frames side by side.
QImage tileImage(const ArtCatalogue::Entry &e)
{
    if (e.frames.size() <= 1)
        return e.image;
    const int shown = std::min(6, int(e.frames.size()));
    // The first frame's size sets the spacing for the whole strip, so frames are expected to be
    // equally large. Three frames 16 wide give 16 * 3 + 6 * 2 = 60 pixels.
    const QSize f = e.frames.first().size();
    QImage strip = ArtKit::canvas(f.width() * shown + 6 * (shown - 1), f.height());
    QPainter p(&strip);
    for (int i = 0; i < shown; ++i) {
        // Spreads the picks over the whole animation: of 10 frames it shows 0, 1, 3, 5, 6 and 8.
        const int index = i * e.frames.size() / shown;
        p.drawImage(i * (f.width() + 6), 0, e.frames.at(index));
    }
    return strip;
}

}

// Paths aren't checked for duplicates, so adding one twice lists it twice in the .qrc. The path
// must start with ":/", as the helpers below cut off two characters.
void ArtCatalogue::add(const QString &resourcePath, const QImage &image, const QColor &backdrop)
{
    Entry e;
    e.resourcePath = resourcePath;
    e.image = image;
    e.backdrop = backdrop;
    m_entries.append(e);
}

void ArtCatalogue::addAnimation(const QString &resourcePath, const QVector<QImage> &frames,
                                int delayMs, const QColor &backdrop)
{
    Entry e;
    e.resourcePath = resourcePath;
    // value(0) gives a null image for an empty list, where first() would be invalid. An entry with
    // a single frame is later treated as a still image.
    e.image = frames.value(0);
    e.frames = frames;
    e.frameDelayMs = delayMs;
    e.backdrop = backdrop;
    m_entries.append(e);
}

// For example ":/images/a.png" becomes updater/images/a.png, while ":/icons/b.png" becomes
// icons/b.png.
QString ArtCatalogue::diskPath(const QString &resourcePath)
{
    if (isUpdater(resourcePath))
        return QStringLiteral("updater/images/") + resourcePath.mid(updaterPrefix.size());
    return resourcePath.mid(2);
}

QString ArtCatalogue::qrcFile(const QString &resourcePath)
{
    if (isUpdater(resourcePath))
        return QStringLiteral("updater/updater.qrc");
    // The first folder names the file: ":/icons/b.png" belongs to icons.qrc.
    return resourcePath.mid(2).section(QLatin1Char('/'), 0, 0) + QStringLiteral(".qrc");
}

QString ArtCatalogue::qrcEntry(const QString &resourcePath)
{
    // Both kinds sit beside their .qrc with the resource path as file path.
    return resourcePath.mid(2);
}

// Stills go below root, while animations go to framesDir as numbered PNG frames plus a line in
// animations.txt. The first failure ends the run and leaves the files written so far in place.
bool ArtCatalogue::writeImages(const QString &root, const QString &framesDir, QString *error) const
{
    QString manifest;
    for (const Entry &e : m_entries) {
        const QString target = diskPath(e.resourcePath);
        if (e.frames.size() > 1) {
            const QString stem = QFileInfo(target).completeBaseName();
            for (int i = 0; i < e.frames.size(); ++i) {
                // Three frames of spin.gif become spin-00.png to spin-02.png. The folder isn't
                // part of the name, so animations need distinct base names.
                const QString name = QStringLiteral("%1/%2-%3.png")
                                         .arg(framesDir, stem)
                                         .arg(i, 2, 10, QLatin1Char('0'));
                if (!saveImage(e.frames.at(i), name, error))
                    return false;
            }
            // Tab-separated target path, frame stem, frame count and delay; the animation's target
            // file itself isn't written here.
            manifest += QStringLiteral("%1\t%2\t%3\t%4\n")
                            .arg(target, stem)
                            .arg(e.frames.size())
                            .arg(e.frameDelayMs);
            continue;
        }
        if (!saveImage(e.image, root + QLatin1Char('/') + target, error))
            return false;
    }
    // Without animations no frame has created this folder yet, and the list is written even when
    // it is empty.
    QDir().mkpath(framesDir);
    QFile list(framesDir + QStringLiteral("/animations.txt"));
    if (!list.open(QIODevice::WriteOnly) || list.write(manifest.toUtf8()) < 0) {
        *error = list.fileName() + QStringLiteral(": ") + list.errorString();
        return false;
    }
    return true;
}

bool ArtCatalogue::writeQrcFiles(const QString &root, QString *error) const
{
    for (const QString &group : groups()) {
        QStringList files;
        for (const Entry &e : m_entries)
            if (qrcFile(e.resourcePath) == group)
                files << qrcEntry(e.resourcePath);
        // Sorting makes the output independent of the order in which entries were added.
        std::sort(files.begin(), files.end());
        QString xml = QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
        for (const QString &f : files)
            xml += QStringLiteral("    <file>%1</file>\n").arg(f.toHtmlEscaped());
        xml += QStringLiteral("</qresource>\n</RCC>\n");
        const QString path = root + QLatin1Char('/') + group;
        QDir().mkpath(QFileInfo(path).absolutePath());
        // QSaveFile replaces the old file at commit, so a failed write leaves the previous .qrc
        // intact.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(xml.toUtf8()) < 0 || !out.commit()) {
            *error = path + QStringLiteral(": ") + out.errorString();
            return false;
        }
    }
    return true;
}

// Groups keep the order of their first entry, and each has at least one entry, which sheet relies
// on.
QStringList ArtCatalogue::groups() const
{
    QStringList g;
    for (const Entry &e : m_entries) {
        const QString q = qrcFile(e.resourcePath);
        if (!g.contains(q))
            g << q;
    }
    return g;
}

QImage ArtCatalogue::contactSheet() const
{
    return sheet(groups(), 1800, 250, 190, true);
}

QVector<QPair<QString, QImage>> ArtCatalogue::groupSheets() const
{
    QVector<QPair<QString, QImage>> out;
    for (const QString &g : groups())
        out.append({g, sheet(QStringList{g}, 1400, 1380, 900, false)});
    return out;
}

// Places headings and tiles row by row, then paints them. Images above the tile limits shrink,
// small ones are enlarged, and the sheet grows downwards as needed.
QImage ArtCatalogue::sheet(const QStringList &groupList, int width, qreal maxTileWidth,
                           qreal maxTileHeight, bool title) const
{
    struct Placed {
        QRectF imageBox;
        QRectF captionBox;
        QImage image;
        QColor backdrop;
        QString caption;
    };
    struct Heading {
        QRectF box;
        QString text;
    };
    const int margin = 24;
    const int gap = 18;
    const int captionHeight = 30;
    QVector<Placed> tiles;
    QVector<Heading> headings;
    qreal y = margin;
    if (title)
        y += 44;
    for (const QString &group : groupList) {
        // Pointers into m_entries stay valid because this const method doesn't change the list.
        QVector<const Entry *> members;
        for (const Entry &e : m_entries)
            if (qrcFile(e.resourcePath) == group)
                members << &e;
        const QString folder = members.first()->resourcePath.section(QLatin1Char('/'), 0, -2) + QLatin1Char('/');
        headings.append({QRectF(margin, y, width - 2 * margin, 28),
                         QStringLiteral("%1   (%2, %3)").arg(folder, group).arg(members.size())});
        y += 38;
        qreal x = margin;
        qreal rowHeight = 0;
        for (const Entry *e : members) {
            const QImage img = tileImage(*e);
            const qreal longest = std::max(img.width(), img.height());
            // Shrinks to fit but doesn't enlarge: 500 x 190 under limits of 250 x 190 gives 0.5.
            // The small sizes below override this, so a 16 pixel icon is shown at 48.
            qreal scale = std::min({1.0, maxTileWidth / img.width(), maxTileHeight / img.height()});
            if (longest <= 16)
                scale = 3;
            else if (longest <= 48)
                scale = 2;
            const QSizeF shown(img.width() * scale, img.height() * scale);
            const QString name = e->resourcePath.section(QLatin1Char('/'), -1);
            // Gives the size of the image itself, which for an animation is one frame and not the
            // strip.
            const QString caption = QStringLiteral("%1\n%2×%3").arg(name).arg(e->image.width()).arg(e->image.height());
            // The 12 leaves room for the 6 pixel frame on both sides. The font size 11 must match
            // the one used to draw the caption, or long names would no longer fit.
            const qreal tileWidth = std::max(shown.width() + 12, ArtKit::textWidth(name, 11) + 4);
            // The second condition keeps a tile wider than the sheet from starting a new row when
            // the current one is still empty.
            if (x + tileWidth > width - margin && x > margin) {
                x = margin;
                y += rowHeight + gap;
                rowHeight = 0;
            }
            const QRectF box(x + (tileWidth - shown.width()) / 2, y + 6, shown.width(), shown.height());
            tiles.append({box, QRectF(x, y + shown.height() + 14, tileWidth, captionHeight), img,
                          e->backdrop, caption});
            rowHeight = std::max(rowHeight, shown.height() + 14 + captionHeight);
            x += tileWidth + gap;
        }
        y += rowHeight + gap + 10;
    }
    const int height = int(y + margin);

    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be filled before painting.
    out.fill(QColor(250, 250, 250));
    QPainter p(&out);
    ArtKit::prepare(p);
    if (title)
        ArtKit::text(p, QRectF(margin, margin, width - 2 * margin, 34),
                     QStringLiteral("Kestrova / UpdateTarnel 图片资源一览（%1 张，由 tools/artwork 生成）").arg(m_entries.size()),
                     ArtKit::Colors::text, 22, true, Qt::AlignLeft | Qt::AlignVCenter);
    for (const Heading &h : headings) {
        p.fillRect(QRectF(h.box.left(), h.box.top() + 4, 4, 20), ArtKit::Colors::brand);
        ArtKit::text(p, h.box.adjusted(12, 0, 0, 0), h.text, ArtKit::Colors::text, 16, true,
                     Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (const Placed &t : tiles) {
        const QRectF frame = t.imageBox.adjusted(-6, -6, 6, 6);
        // A fully transparent backdrop gets the checkerboard, so that the image's own transparency
        // shows.
        if (t.backdrop.alpha() == 0)
            checkerboard(p, frame);
        else
            p.fillRect(frame, t.backdrop);
        p.setPen(QColor(0, 0, 0, 30));
        p.setBrush(Qt::NoBrush);
        // Half a pixel outwards puts the thin line around the backdrop instead of over it.
        p.drawRect(frame.adjusted(-0.5, -0.5, 0.5, 0.5));
        // Images enlarged two or three times are drawn without smoothing to keep their pixels
        // sharp; the hint is switched back on for the next tile.
        const bool pixelated = t.imageBox.width() >= t.image.width() * 2;
        p.setRenderHint(QPainter::SmoothPixmapTransform, !pixelated);
        p.drawImage(t.imageBox, t.image);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        ArtKit::text(p, t.captionBox, t.caption, ArtKit::Colors::textMuted, 11, false,
                     Qt::AlignHCenter | Qt::AlignTop);
    }
    return out;
}
