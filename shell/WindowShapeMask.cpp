#include "WindowShapeMask.h"

#include <QBitmap>
#include <QEvent>
#include <QImage>
#include <QWidget>

WindowShapeMask::WindowShapeMask(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

void WindowShapeMask::install(QWidget* window)
{
    if (!window || window->findChild<WindowShapeMask*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new WindowShapeMask(window);
}

QRegion WindowShapeMask::outline(QWidget* window)
{
    if (window->width() <= 0 || window->height() <= 0)
        return QRegion();
    QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A mask in place would confine the drawing to the old outline.
    window->clearMask();
    // The opaque fill that stands in for see-through would cover everything.
    const bool autoFill = window->autoFillBackground();
    window->setAutoFillBackground(false);
    window->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    window->setAutoFillBackground(autoFill);
    const QBitmap drawn = QBitmap::fromImage(image.createAlphaMask(Qt::ThresholdAlphaDither));
    return QRegion(drawn);
}

void WindowShapeMask::recut()
{
    if (m_cutting)
        return;
    m_cutting = true;
    const QRegion shape = outline(m_window);
    // A window that draws nothing of its own keeps its square.
    if (shape.isEmpty() || shape == QRegion(m_window->rect()))
        m_window->clearMask();
    else
        m_window->setMask(shape);
    m_cutting = false;
}

bool WindowShapeMask::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Show) {
            // Before the window is mapped, so the square never flashes.
            recut();
        } else if (event->type() == QEvent::Resize && m_window->isVisible() && !m_recutDue) {
            // Once the children have their new places.
            m_recutDue = true;
            QMetaObject::invokeMethod(this, [this] {
                m_recutDue = false;
                recut();
            }, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}
