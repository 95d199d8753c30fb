#pragma once

#include <QString>
#include <QWidget>

#include "ExamRecordRow.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

// One row of the learning-report list: the time an exam was stored and a
// delete button. The list confirms and deletes; the row only asks.
class LearnReportCell : public QWidget
{
    Q_OBJECT
public:
    LearnReportCell(QWidget* parent, const QString& skinColor);
    ~LearnReportCell() override;

    void setReport(const ExamRecordRow& record);
    void setRow(int row);
    int row() const;
    int reportId() const;
    QString reportText() const;

    void setText(const QString& text);
    const ExamRecordRow& record() const;
    QString buttonStyle(bool selected) const;

signals:
    // (action, record id, row); the delete button sends action 1.
    void sendCellState(int action, int reportId, int row);

private slots:
    void on_pushButton_clicked();

private:
    struct Form
    {
        QHBoxLayout* horizontalLayout = nullptr;
        QLabel* label_text = nullptr;
        QPushButton* pushButton = nullptr;
    };

    Form* ui;
    ExamRecordRow m_record;
    int m_reportId = 0;
    QString m_skinColor;
    int m_row = 0;
    QString m_dateText;
};
