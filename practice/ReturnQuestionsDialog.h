#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class ReturnQuestionsDialog;
}

// The chapter report shown after the last page of a section: the counts,
// and the way on to the next section (0) or back to the chapter list (1).
class ReturnQuestionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ReturnQuestionsDialog(QWidget* parent = nullptr);
    ~ReturnQuestionsDialog() override;

    // Mode 1 (the chapter's last section) turns "下一节" into "取消".
    void setText(const QString& text, int mode);
    void setSkinColor(const QString& colour);

    static QString buttonStyleSheet(const QString& colour);

signals:
    void sendReturnQuestions(int way);

private slots:
    void on_pushButton_next_clicked();
    void on_pushButton_returnquestions_clicked();
    void on_pushButton_exit_clicked();

protected:

private:
    Ui::ReturnQuestionsDialog* ui;
    int m_mode = 0;
};
