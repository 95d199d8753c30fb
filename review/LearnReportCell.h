#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class SqliteData;

// One row of the learning-report list: the time an exam was stored and a
// delete button. The list confirms and deletes; the row only asks.
class LearnReportCell : public QWidget
{
    Q_OBJECT
public:
    LearnReportCell(QWidget* parent, const QString& skinColor);
    ~LearnReportCell() override;

    // Takes the record over: [0] its number, dateTime the time it was stored.
    void setReport(SqliteData* record);
    void setRow(int row);
    int row() const;
    int reportId() const;
    QString reportText() const;

    void setText(const QString& text);
    SqliteData* record() const;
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
    SqliteData* m_record = nullptr;
    int m_reportId = 0;
    QString m_skinColor;
    int m_row = 0;
    QString m_dateText;
};
