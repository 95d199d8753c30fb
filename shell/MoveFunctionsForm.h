#pragma once

#include <QWidget>

class SqliteClass;

namespace Ui {
class MoveFunctionsForm;
}

// The popup of further functions beside the sidebar's more-functions
// button. A click tells the main window which function to open by number;
// the exam guide asks for page 12 instead and closes the popup. The popup
// closes when the mouse leaves it; closing only hides it.
class MoveFunctionsForm : public QWidget
{
    Q_OBJECT
public:
    // Function numbers of sendMoveFunctionOutOutline.
    enum Function {
        OnlineCourse = 0,
        DataBackup = 1,
        Feedback = 2,
        ExamInformation = 3,
        About = 4,
        DataRepair = 5
    };
    static constexpr int ExamOutlinePage = 12;

    // The store tells whether the bank has an exam outline to guide to.
    explicit MoveFunctionsForm(SqliteClass& store, QWidget* parent = nullptr);
    ~MoveFunctionsForm() override;

    // For a window that has no exam-outline page.
    void hideExamOutline();
    // Opened by keys: the popup is active with its first entry in focus.
    void takeFocus();

signals:
    void sendExamOutline(int page);
    void sendMoveFunctionOutOutline(int function);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private slots:
    void on_pushButton_kaishizhinan_clicked();
    void on_pushButton_zaixiankecheng_clicked();
    void on_pushButton_4_clicked();
    void on_pushButton_DataRecovery_clicked();
    void on_pushButton_Feedback_clicked();
    void on_pushButton_examabout_clicked();
    void on_pushButton_about_clicked();

private:
    // Closes, then hands `function` on.
    void choose(int function);

    Ui::MoveFunctionsForm* ui;
};
