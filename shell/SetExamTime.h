#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

namespace Ui {
class SetExamTime;
}

// Picks the exam date. Saving sends the date and closes; judging the date is
// the caller's task. Deletes itself when closed.
class SetExamTime : public QDialog
{
    Q_OBJECT
public:
    explicit SetExamTime(QWidget* parent = nullptr);
    ~SetExamTime() override;

    void setDate(const QDate& date);
    void setSkinColor(const QString& colour);

    static QString buttonStyleSheet(const QString& colour);

signals:
    void sendDateTime(QDate date);

protected:

private slots:
    void on_pushButton_save_clicked();
    void on_pushButton_exit_clicked();

private:
    Ui::SetExamTime* ui;
    QString m_skinColor;
};
