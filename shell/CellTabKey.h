#pragma once

#include <QObject>

class QWidget;

// Tab and Shift+Tab leave a control that stands in a cell of a table or
// tree (a row's start button, a count box) for the next control of the
// window, as anywhere else: the view would otherwise move its current cell
// and keep the focus in its own rows.
class CellTabKey : public QObject
{
    Q_OBJECT
public:
    // Once per program.
    static void install();
    // The widget Tab (or Shift+Tab) gives the focus to from `from`; null
    // when `from` is not in a view's cell or nothing else takes the focus.
    static QWidget* nextFrom(QWidget* from, bool forward);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CellTabKey(QObject* parent);
};
