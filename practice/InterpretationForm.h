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

    // The explanation the picture shows, as text.
    static QString spokenText();

protected:
    void leaveEvent(QEvent* event) override;
};
