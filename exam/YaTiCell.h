#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// One row of the predicted-paper list: the paper's name and its entry
// button.
class YaTiCell : public QWidget
{
    Q_OBJECT
public:
    explicit YaTiCell(QWidget* parent = nullptr);

    void setSkinColor(const QString& colour);
    void setData(int row, int paperId, const QString& name);
    int paperId() const { return m_paperId; }

signals:
    void sendYaTiCell(int row, int paperId);

private slots:
    void on_pushButton_startquestion_clicked();

private:
    QLabel* m_name;
    QPushButton* m_start;
    int m_row = 0;
    int m_paperId = 0;
    QString m_skinColor;
};
