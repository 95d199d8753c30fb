#pragma once

#include "PlainAnswerCell.h"

namespace Ui {
class BLANKCellForm;
}

// One fill-in question (type 10). The typed answer is never graded: "显示答案"
// reveals the accepted answers and records the text as shown (status 1).
// On an exam paper a typed answer counts as given (status 1).
class BLANKCellForm : public PlainAnswerCell
{
    Q_OBJECT
public:
    explicit BLANKCellForm(SqliteClass& store, QWidget* parent = nullptr);
    ~BLANKCellForm() override;

private slots:
    void on_pushButton_showanswer_clicked();
    void receiveTextChanged();

private:
    QString stemText(const MainQuestion* group) const override;
    QString rightAnswerLine(const QString& answer) const override;
    int restoreAnswer(const SubQuestion* question) override;
    void lockAnswer() override;
    bool offersErrorReport() const override { return true; }

    Ui::BLANKCellForm* ui;
};
