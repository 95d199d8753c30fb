#pragma once

#include <QWidget>

// One row of the earlier mock-exam set-up design: a question type's name,
// its count field and "题".
class SimulatedExamCellForm : public QWidget
{
    Q_OBJECT
public:
    explicit SimulatedExamCellForm(QWidget* parent = nullptr);
};
