#pragma once

#include <QWidget>

// The picture explaining the question types, shown by the practice page
// while the mouse rests on its "题型解释" label.
class InterpretationForm : public QWidget
{
    Q_OBJECT
public:
    explicit InterpretationForm(QWidget* parent = nullptr);
    ~InterpretationForm() override;

protected:
    void leaveEvent(QEvent* event) override;
};
