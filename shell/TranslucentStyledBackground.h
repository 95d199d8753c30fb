#pragma once

#include <QObject>

class QWidget;

// A see-through window draws no background of its own, not even the one its
// style sheet gives it (a dialog whose panel picture is its own
// border-image). This paints that style-sheet background before the
// window's own painting, so the panel shows with a compositor too.
class TranslucentStyledBackground : public QObject
{
    Q_OBJECT
public:
    // Once per window; the object is the window's child.
    static void install(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TranslucentStyledBackground(QWidget* window);

    QWidget* m_window;
};
