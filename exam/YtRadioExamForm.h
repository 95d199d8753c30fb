#pragma once

#include <QWidget>

namespace Ui {
class YtRadioExamForm;
}

// The one-time choice of the predicted papers' professional-title level:
// 1 senior, 2 deputy senior. Frameless, on top, deletes itself when closed.
class YtRadioExamForm : public QWidget
{
    Q_OBJECT
public:
    explicit YtRadioExamForm(QWidget* parent = nullptr);
    ~YtRadioExamForm() override;

    void setButtonColor(const QString& colour);

signals:
    // result 0 chosen, 1 cancelled.
    void sendRadioExam(int result, int level, QString levelName);

private slots:
    void on_pushButton_ok_clicked();
    void on_pushButton_cancel_clicked();
    void on_radioButton_1_clicked();
    void on_radioButton_2_clicked();

private:
    Ui::YtRadioExamForm* ui;
};
