#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class CellActionButtons;
class MainQuestion;

namespace Ui {
class BLANKCellForm;
}

// One fill-in question (type 10). The typed answer is never graded: "显示答案"
// reveals the accepted answers and records the text as shown (status 1).
class BLANKCellForm : public QWidget
{
    Q_OBJECT
public:
    explicit BLANKCellForm(QWidget* parent = nullptr);
    ~BLANKCellForm() override;

    void setSkinColor(const QString& colour);
    void setSearchText(const QString& keyword);
    void setQuestion(int number, MainQuestion* group, int searchFlag);

    // Reveals the right answer and the explanation; stores nothing.
    void showAnswer();
    // 1 once an answer was recorded or the question came with one, else 0.
    int answerState() const;
    int displayMode() const;

    static QString buttonStyle(const QString& colour, bool filled);

signals:
    void sendAnswerState(int index, int status, QString answer);

public slots:
    void receiveNoteButton(bool checked);
    void receiveSaveNote(QString note);

private slots:
    void on_pushButton_showanswer_clicked();
    void on_pushButton_mark_clicked();
    void on_pushButton_error_clicked();

private:
    Ui::BLANKCellForm* ui;
    std::unique_ptr<CellActionButtons> m_actions;
    int m_displayMode = 0;
    QString m_rightAnswer;
    QString m_userAnswer;
    int m_questionId = 0;
    QString m_explanation;
    int m_index = 0;
    QString m_searchText;
    int m_answerState = 0;
};
