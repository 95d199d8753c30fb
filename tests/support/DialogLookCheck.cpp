#include "DialogLookCheck.h"

#include <QRegion>
#include <QTest>
#include <QWidget>

QString DialogLookCheck::setupFault(const QWidget* window, Qt::WindowFlags hints, bool deleteOnClose, bool seeThrough)
{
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

QString DialogLookCheck::cutFault(QWidget* window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return QStringLiteral("never shown");
    const QRegion mask = window->mask();
    if (mask.isEmpty())
        return QStringLiteral("not cut");
    const QRect all = window->rect();
    if (!mask.contains(all.center()))
        return QStringLiteral("centre cut away");
    for (const QPoint& corner : {all.topLeft(), all.topRight(), all.bottomLeft(), all.bottomRight()}) {
        if (mask.contains(corner))
            return QStringLiteral("corner %1,%2 kept").arg(corner.x()).arg(corner.y());
    }
    return QString();
}
