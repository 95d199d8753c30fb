#pragma once

#include <QObject>
#include <QRegion>

class QWidget;

// A rounded panel would stand on a square opaque backing without a
// compositor, and under a square compositor shadow with one. Instead the
// window is cut to the outline of what it draws: every pixel that its own
// background and its children paint at least half opaque. The cut is made
// again whenever the window is shown or resized.
class WindowShapeMask : public QObject
{
    Q_OBJECT
public:
    // Once per window; the mask object is the window's child.
    static void install(QWidget* window);
    // What `window` draws over a see-through background, thresholded at
    // half opacity; empty when it draws nothing. Clears the window's mask.
    static QRegion outline(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowShapeMask(QWidget* window);
    void recut();

    QWidget* m_window;
    bool m_cutting = false;
    bool m_recutDue = false;
};
