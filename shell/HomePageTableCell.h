#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

class LabelElider;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// One row of the home page's recent-practice table: where the user practised
// ("chapter > section > question"), when, and a button back to the section.
class HomePageTableCell : public QWidget
{
    Q_OBJECT
public:
    explicit HomePageTableCell(QWidget* parent = nullptr);
    ~HomePageTableCell() override;

    void setAnswerHistory(int row, const QString& chapterName, const QString& sectionName,
                          const QString& questionText, const QDateTime& time);
    void setSkinColor(const QString& colour);

    static QString buttonStyleSheet(const QString& colour);

signals:
    void sendTableCellData(int row);

private slots:
    void on_pushButton_learn_clicked();

private:
    QHBoxLayout* horizontalLayout;
    QVBoxLayout* verticalLayout;
    QLabel* label_text;
    LabelElider* m_textElider = nullptr;
    QLabel* label_time;
    QPushButton* pushButton_learn;
    int m_row = 0;
};
