#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class CellActionButtons;
class MainQuestion;

namespace Ui {
class YNCellForm;
}

// One true/false question (type 11): two choices standing for the
// question's first two options, judged on every click.
class YNCellForm : public QWidget
{
    Q_OBJECT
public:
    explicit YNCellForm(QWidget* parent = nullptr);
    ~YNCellForm() override;

    void setSkinColor(const QString& colour);
    void setSearchText(const QString& keyword);
    void setShowAnswerAtOnce(bool on);
    void setQuestion(int number, MainQuestion* group, int searchFlag);

    // Reveals the right answer and the explanation; stores nothing.
    void showAnswer();
    // 3 or 2 for the answer chosen (or brought along), 0 before any.
    int answerState() const;
    int displayMode() const;

    static QString buttonStyle(const QString& colour, bool filled);

signals:
    void sendAnswerState(int index, int status, QString answer);

public slots:
    void receiveNoteButton(bool checked);
    void receiveSaveNote(QString note);

private slots:
    void on_radioButton_clicked(bool checked);
    void on_radioButton_2_clicked(bool checked);
    void on_pushButton_showanswer_clicked();
    void on_pushButton_mark_clicked();

private:
    void choose(const QString& letter);

    Ui::YNCellForm* ui;
    std::unique_ptr<CellActionButtons> m_actions;
    int m_displayMode = 0;
    QString m_rightAnswer;
    QString m_userAnswer;
    int m_questionId = 0;
    QString m_explanation;
    int m_index = 0;
    QString m_letterA;
    QString m_letterB;
    QString m_searchText;
    bool m_revealAtOnce = false;
    int m_answerState = 0;
};
