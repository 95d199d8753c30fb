#pragma once

#include <QModelIndex>
#include <QString>
#include <QWidget>

class QTableWidget;

// The number table of the earlier mock-exam window: numbers first, first+1,
// ... five to a row, each coloured by its state (0 not answered, 1 wrong or
// not answered after grading, 2 answered or right).
class QuestionTypeButtonCell : public QWidget
{
    Q_OBJECT
public:
    QuestionTypeButtonCell(QWidget* parent, const QString& skinColour);

    void setNumbers(int first, int count);
    void selectNumber(int index);
    void setNumberState(int index, int state);
    int cellPosition(int index, int& row, int& column) const;

    QTableWidget* table() const { return m_table; }

signals:
    void sendClicked(int index);

private slots:
    void on_tableWidget_clicked(const QModelIndex& index);

private:
    QTableWidget* m_table;
    const int m_columns = 5;
    int m_count = 0;
    QString m_skinColor;
};
