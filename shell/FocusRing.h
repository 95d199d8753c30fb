#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QWidget>

// A frame in the skin's colour around whatever control holds the keyboard
// focus (or in the colour a widget's "focusRingColour" property gives its
// part of the window), drawn over the control's parent so that no style sheet of the
// control itself has to change. The mouse passes through it.
class FocusRing : public QObject
{
    Q_OBJECT
public:
    // Once per program; later calls only change the colour.
    static void install(const QString& skinColour);
    static FocusRing* instance();

    QWidget* frame() const;
    QWidget* target() const;
    // The colour the frame is drawn in now.
    QColor shownColour() const { return m_shown; }

    // The contrast ratio of two colours (1 to 21).
    static double contrast(const QColor& a, const QColor& b);
    // `wanted` where it stands out from `under` (3:1), else white or near
    // black, whichever stands out more; `wanted` when `under` is unknown.
    static QColor visibleOn(const QColor& wanted, const QColor& under);
    // The mean colour drawn under a ring of `ring` in `parent`.
    static QColor colourUnder(const QWidget* parent, const QRect& ring);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusRing(QObject* parent);
    void follow(QWidget* focus);
    void place();

    QColor m_colour;
    QColor m_wanted;
    QColor m_shown;
    bool m_sampleDue = false;
    QPointer<QWidget> m_target;
    QPointer<QWidget> m_frame;
};
