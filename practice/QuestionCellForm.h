#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class CellActionButtons;
class MainQuestion;
class QShortcut;
class QuestionAnswerCellForm;
class QuestionOption;
class SqliteClass;
class SubQuestion;

namespace Ui {
class QuestionCellForm;
}

// One choice question (types 1, 2, 3, 4 and 6): its options, picked by
// mouse or letter key, judged at once, and in practice mode written to the
// bank it is handed. Display modes: 0 practice, 1 exam paper, 2 search
// result.
class QuestionCellForm : public QWidget
{
    Q_OBJECT
public:
    explicit QuestionCellForm(SqliteClass& store, QWidget* parent = nullptr);
    ~QuestionCellForm() override;

    void setSkinColor(const QString& colour);
    void setShowAnswerAtOnce(bool on);
    void setSearchText(const QString& keyword);

    // Practice and review pages; true when the question has a stored answer.
    // A cell may be filled again with another question.
    bool setQuestionData(int number, MainQuestion* group, SubQuestion* question,
                         const QList<QuestionOption*>& options, int searchFlag);
    // Exam papers. Each fills the cell anew (answer hidden), so one cell can
    // show question after question; a submitted paper calls showAnswer() after.
    // Exam-room window: numbered by the answer card's text.
    void setNumberedQuestionData(int kind, const QString& numberText, int index, MainQuestion* group,
                                 SubQuestion* question, const QList<QuestionOption*>& options);
    // Exam paper shown with its number and the group's type and stem.
    void setStemQuestionData(int kind, int index, MainQuestion* group, SubQuestion* question,
                             const QList<QuestionOption*>& options);

    void showAnswer();
    int answerState() const;
    // Hands in a multiple choice ticked since it was last handed in: the
    // review schedule and sendHandedIn() learn of it. 显示答案 (and so Enter
    // and Space), a page that moves on and a refill of the cell call it.
    void handIn();

    int displayMode() const;
    int optionCount() const { return m_rows.size(); }
    QString userAnswer() const;
    bool isAnswerRevealed() const;
    bool isNoteOpen() const;

    static int answerModeOfType(int typeId, int current);
    static int shortcutIndex(const QString& keyText);
    static QString buttonStyle(const QString& colour, bool filled);

signals:
    void sendState(int index, int status, QString answer);
    // An answer handed in: a single choice at its click, a multiple choice
    // by handIn(). Practice mode only.
    void sendHandedIn(int index, int status);
    void sendChangeError(int source, int questionId, QString questionText);

public slots:
    void receiveclicked(int index);
    void slt_KeyGoods();
    void receiveNoteButton(bool checked);
    void receiveSaveNote(QString note);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_pushButton_mark_clicked(bool checked);
    void on_pushButton_showanswer_clicked();
    void on_pushButton_error_clicked();

private:
    void handleOptionClick(int index);
    void selectOption(int index);
    int recordAnswer();
    void restoreAnswer();
    void clearRows();
    void copyQuestion(MainQuestion* group, SubQuestion* question);
    void buildRows(const QList<QuestionOption*>& options, bool numbered);
    void setUpExamPaper(int kind, int index, MainQuestion* group);
    QString rendered(const QString& text) const;
    QStringList rowLetters() const;
    // "已选 A、E", as a reader is told after a pick.
    QString pickedText() const;

    SqliteClass& m_store;
    Ui::QuestionCellForm* ui;
    std::unique_ptr<CellActionButtons> m_actions;
    int m_displayMode = 0;
    int m_questionIndex = 0;
    QList<QuestionAnswerCellForm*> m_rows;
    QList<QShortcut*> m_shortcuts;
    QChar m_firstLetter = QLatin1Char('A');
    int m_answerMode = 0;
    QString m_rightAnswer;
    QString m_compactRight;
    QString m_userAnswer;
    QString m_compactUser;
    int m_questionId = 0;
    // A multiple choice stored since it was last handed in.
    bool m_handInPending = false;
    QString m_explanation;
    int m_answerStatus = 0;
    QString m_searchText;
    bool m_showAtOnce = true;
    int m_errorSource = 0;
    QString m_questionText;
    bool m_revealed = false;
};
