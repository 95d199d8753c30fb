#pragma once

#include <QObject>

class QComboBox;

// Keeps the mouse wheel from changing a closed combo box's choice: the
// wheel goes on to the widgets around it (a scroll area scrolls instead).
class ComboWheelGuard : public QObject
{
    Q_OBJECT
public:
    explicit ComboWheelGuard(QComboBox* combo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* m_combo;
};
