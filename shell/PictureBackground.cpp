/*
 * Draws a scaled picture beneath a widget's own painting by filtering its paint events, and keeps
 * the decoded pixmap until the widget's size changes.
 */
#include "PictureBackground.h"

#include <QEvent>
#include <QImageReader>
#include <QPainter>
#include <QWidget>

PictureBackground* PictureBackground::install(QWidget* widget, const QString& path)
{
    return new PictureBackground(widget, path);
}

PictureBackground::PictureBackground(QWidget* widget, const QString& path)
    : QObject(widget)
    , m_widget(widget)
    , m_path(path)
{
    widget->installEventFilter(this);
}

bool PictureBackground::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget || event->type() != QEvent::Paint)
        return false;
    const QSize size = m_widget->size();
    if (size.isEmpty())
        return false;
    // A failed read leaves a null pixmap of size 0x0, which never equals a non-empty widget size,
    // so the next paint reads again.
    if (m_pixmap.size() != size) {
        // The reader scales while decoding: no full-size copy is made when
        // the widget is smaller than the picture.
        QImageReader reader(m_path);
        reader.setScaledSize(size);
        m_pixmap = QPixmap::fromImage(reader.read());
    }
    if (!m_pixmap.isNull()) {
        QPainter painter(m_widget);
        painter.drawPixmap(0, 0, m_pixmap);
    }
    // False lets the widget's own paint handler run afterwards, over the picture.
    return false;
}
