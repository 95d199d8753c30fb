#pragma once

#include <QWidget>

namespace Ui {
class RadioExamForm;
}

// The professional-title choice before a dialogue exam: senior title gives
// paper kind 0, deputy senior title kind 1. Deletes itself when closed.
class RadioExamForm : public QWidget
{
    Q_OBJECT
public:
    explicit RadioExamForm(QWidget* parent = nullptr);
    ~RadioExamForm() override;

signals:
    // result 0 chosen, 1 cancelled.
    void sendRadioExam(int result, int kind);

private slots:
    void on_pushButton_ok_clicked();
    void on_pushButton_cancel_clicked();

private:
    Ui::RadioExamForm* ui;
};
