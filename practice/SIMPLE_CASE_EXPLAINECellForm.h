#pragma once

#include "PlainAnswerCell.h"

namespace Ui {
class SIMPLE_CASE_EXPLAINECellForm;
}

// One free-text question (types 12, 14 and 16), answered in the user's own
// words and never graded: "显示答案" reveals the answer and, in practice,
// records the typed text as shown (status 1). On an exam paper a typed
// answer counts as given (status 1).
class SIMPLE_CASE_EXPLAINECellForm : public PlainAnswerCell
{
    Q_OBJECT
public:
    explicit SIMPLE_CASE_EXPLAINECellForm(SqliteClass& store, QWidget* parent = nullptr);
    ~SIMPLE_CASE_EXPLAINECellForm() override;

private slots:
    void on_pushButton_showanswer_clicked();
    void receiveTextChanged();

private:
    QString stemText(const MainQuestion* group) const override;
    QString rightAnswerLine(const QString& answer) const override;
    int restoreAnswer(const SubQuestion* question) override;
    void lockAnswer() override;
    void styleOwnWidgets(const QString& colour) override;

    Ui::SIMPLE_CASE_EXPLAINECellForm* ui;
};
