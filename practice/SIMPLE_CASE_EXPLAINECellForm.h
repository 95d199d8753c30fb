#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class CellActionButtons;
class MainQuestion;

namespace Ui {
class SIMPLE_CASE_EXPLAINECellForm;
}

// One free-text question (types 12, 14 and 16), answered in the user's own
// words and never graded: "显示答案" reveals the answer and, in practice,
// records the typed text as shown (status 1).
class SIMPLE_CASE_EXPLAINECellForm : public QWidget
{
    Q_OBJECT
public:
    explicit SIMPLE_CASE_EXPLAINECellForm(QWidget* parent = nullptr);
    ~SIMPLE_CASE_EXPLAINECellForm() override;

    void setSkinColor(const QString& colour);
    void setSearchText(const QString& keyword);
    void setQuestion(int number, MainQuestion* group, int searchFlag);

    // Reveals the right answer and the explanation; stores nothing.
    void showAnswer();
    // 1 once a typed answer was recorded or the question came with one, else 0.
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

    Ui::SIMPLE_CASE_EXPLAINECellForm* ui;
    std::unique_ptr<CellActionButtons> m_actions;
    int m_displayMode = 0;
    int m_index = 0;
    int m_questionId = 0;
    QString m_rightAnswer;
    QString m_userAnswer;
    QString m_explanation;
    QString m_searchText;
    int m_answerState = 0;
};
