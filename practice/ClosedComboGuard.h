#pragma once

#include <QObject>

class QComboBox;

// A closed answer box changes its choice only when one is picked: the mouse
// wheel goes on to the widgets around it (a scroll area scrolls instead),
// and the arrow, page and Home/End keys open its list rather than step
// through the choices, each of which would be judged and stored. In the open
// list they move the highlight; Enter (or a click) chooses once, Esc keeps
// the choice. A letter key on the closed box chooses that letter at once.
class ClosedComboGuard : public QObject
{
    Q_OBJECT
public:
    explicit ClosedComboGuard(QComboBox* combo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* m_combo;
};
