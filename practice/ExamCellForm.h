#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class ExamCellForm;
}

// One section row of the chapter browser: number and name, question count,
// last practice time, rings of the answered and the right questions, the
// learn button and the clear button (visible while the mouse is over the
// row). The row keeps what it shows so that the browser can read it back.
class ExamCellForm : public QWidget
{
    Q_OBJECT
public:
    ExamCellForm(QWidget* parent = nullptr, const QString& skinColor = QString());
    ~ExamCellForm() override;

    // Rings and the learn button's hover colour; the row repaints at once.
    void setSkinColor(const QString& colour);

    // n is the browser's row count after adding this row.
    void setIndex(int n);
    int index() const { return m_index; }
    void setCateId(int cateId);
    int getCateId() const;
    void setTitle(const QString& name);
    QString getTitle() const;
    // setTotal must come first: the rings take their maximum from it.
    void setTotal(const QString& total);
    QString getTotal() const;
    void setCounts(const QString& learned, const QString& correct);
    int getLearnedCount() const;
    int getCorrectCount() const;
    void setLastTime(const QString& text);
    QString getLastTime() const;

signals:
    void sendSingle(int index);
    void sendclear(int cateId, int index);

private slots:
    void on_pushButton_learn_clicked();
    void on_pushButton_clear_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void showClearIcon(bool shown);

    Ui::ExamCellForm* ui;
    int m_cateId = 0;
    QString m_total;
    int m_index = 0;
    int m_learnedCount = 0;
    int m_correctCount = 0;
    QString m_skinColor;
    QString m_name;
};
