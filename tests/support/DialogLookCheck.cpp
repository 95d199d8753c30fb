/*
 * Finds the first fault in a dialog's look and returns it as text. setupFault reads flags and
 * attributes without showing the window; panelFault shows it, then looks at its mask and at the
 * pixels it paints. The two share no state and can be called in either order.
 */
#include "DialogLookCheck.h"

#include <QImage>
#include <QRegion>
#include <QTest>
#include <QWidget>

QString DialogLookCheck::setupFault(const QWidget* window, Qt::WindowFlags hints, bool deleteOnClose, bool seeThrough)
{
    // The type bits are masked out and the rest compared exactly, so an extra hint fails just as a
    // missing one does.
    if ((window->windowFlags() & ~Qt::WindowType_Mask) != hints)
        return QStringLiteral("window hints %1, not %2")
            .arg(int(window->windowFlags() & ~Qt::WindowType_Mask), 0, 16)
            .arg(int(hints), 0, 16);
    if (!window->isWindow())
        return QStringLiteral("not a top-level window");
    if (window->windowModality() != Qt::ApplicationModal)
        return QStringLiteral("not application-modal");
    if (window->testAttribute(Qt::WA_DeleteOnClose) != deleteOnClose)
        return deleteOnClose ? QStringLiteral("kept when closed") : QStringLiteral("deleted when closed");
    if (window->testAttribute(Qt::WA_TranslucentBackground) != seeThrough)
        return seeThrough ? QStringLiteral("not see-through") : QStringLiteral("see-through");
    return QString();
}

QString DialogLookCheck::panelFault(QWidget* window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return QStringLiteral("never shown");
    const QRect cut = window->mask().boundingRect();
    if (!window->mask().isEmpty())
        return QStringLiteral("cut to a shape (%1,%2 %3x%4)").arg(cut.x()).arg(cut.y()).arg(cut.width()).arg(cut.height());
    // What the window draws over a see-through ground, without the opaque
    // fill that stands in for see-through where no compositor runs.
    QImage drawn(window->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; clearing it makes each spot nothing paints read as
    // alpha 0.
    drawn.fill(Qt::transparent);
    const bool autoFill = window->autoFillBackground();
    window->setAutoFillBackground(false);
    window->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    // The window is the caller's, so its own setting is put back once the picture is taken.
    window->setAutoFillBackground(autoFill);
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // Half opaque is the limit: a smoothed edge pixel with alpha 128 passes, one with 127
            // is reported.
            if (qAlpha(drawn.pixel(x, y)) < 128)
                return QStringLiteral("see-through at %1,%2 of %3x%4").arg(x).arg(y).arg(window->width()).arg(window->height());
        }
    }
    return QString();
}
