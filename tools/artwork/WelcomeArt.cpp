#include "ArtCatalogue.h"
#include "ArtGroups.h"
#include "ArtKit.h"
#include "SharedArt.h"

#include <QPainter>
#include <QtMath>

using namespace ArtKit;

namespace {

// The busy spinner: a ring of dots whose head runs clockwise and whose tail
// shrinks and fades. GIF keeps one transparent colour and no partial alpha,
// so the frames are drawn without antialiasing and in a few flat colours;
// the page shows the animation scaled down, which smooths the edges.
QVector<QImage> spinnerFrames()
{
    const int count = 12;
    QVector<QImage> frames;
    for (int f = 0; f < count; ++f) {
        QImage img = canvas(124, 124);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        for (int k = 0; k < count; ++k) {
            // Age 0 is the head of the run.
            const int age = (f - k + count) % count;
            const qreal t = qreal(age) / (count - 1);
            const qreal r = 9.5 - 5.5 * t;
            const QColor c = mix(QColor(255, 255, 255), QColor(150, 205, 130), t);
            const qreal a = qDegreesToRadians(k * 360.0 / count - 90);
            const QPointF centre(62 + 44 * qCos(a), 62 + 44 * qSin(a));
            p.setBrush(QColor(c.red(), c.green(), c.blue()));
            p.drawEllipse(centre, r, r);
        }
        frames << img;
    }
    return frames;
}

}

void addWelcomeArt(ArtCatalogue &catalogue)
{
    const QString folder = QStringLiteral(":/Welcome/images/Welcome/");
    const QColor splash(30, 120, 70);
    catalogue.add(folder + QStringLiteral("beijing.jpg"), SharedArt::splashBackground());
    catalogue.add(folder + QStringLiteral("close_namal.png"), SharedArt::splashClose(false), splash);
    catalogue.add(folder + QStringLiteral("close_hover.png"), SharedArt::splashClose(true), splash);
    catalogue.add(folder + QStringLiteral("logo.png"), SharedArt::productLogo(QSize(602, 163), true), splash);
    catalogue.add(folder + QStringLiteral("varnhallogo.png"), SharedArt::partnerLogo(QSize(602, 163), true), splash);
    catalogue.addAnimation(folder + QStringLiteral("waiting.gif"), spinnerFrames(), 80, QColor(120, 120, 120));
}
