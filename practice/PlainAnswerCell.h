#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class CellActionButtons;
class MainQuestion;
class QLabel;
class QPushButton;
class SqliteClass;
class SubQuestion;

// What the fill-in, true/false and free-text cells share: the question's
// number, stem, title, right-answer line and explanation, the action
// buttons with favourite and note, and the answer state. Display modes:
// 0 practice (answers stored), 1 exam paper (nothing stored, action
// buttons hidden, answers reported without revealing the right one),
// 2 search result (keyword marked, nothing stored).
class PlainAnswerCell : public QWidget
{
    Q_OBJECT
public:
    // Left indent of the answer and explanation lines.
    static constexpr int AnswerIndent = 70;

    ~PlainAnswerCell() override;

    void setSkinColor(const QString& colour);
    void setSearchText(const QString& keyword);
    // Practice (searchFlag 0) or search result (1), numbered `number`.
    void setQuestion(int number, MainQuestion* group, int searchFlag);
    // Exam paper: numbered by `numberText`; answers carry `index`.
    void setExamQuestion(const QString& numberText, int index, MainQuestion* group);

    // Reveals the right answer and the explanation; stores nothing. On an
    // exam paper it also locks the answer.
    void showAnswer();
    int answerState() const;
    int displayMode() const;

    static QString buttonStyle(const QString& colour, bool filled);

signals:
    void sendAnswerState(int index, int status, QString answer);
    // "纠错" pressed on a cell that offers it: source 0, as the choice cell.
    void sendChangeError(int source, int questionId, QString questionText);

public slots:
    void receiveNoteButton(bool checked);
    void receiveSaveNote(QString note);

private slots:
    void on_pushButton_mark_clicked();
    void on_pushButton_error_clicked();

protected:
    struct Widgets
    {
        QLabel* number;
        QLabel* typeName;
        QLabel* title;
        QLabel* rightAnswer;
        QLabel* prompt;
        QPushButton* showAnswer;
        QPushButton* mark;
        QPushButton* note;
        QPushButton* error;
    };

    PlainAnswerCell(SqliteClass& store, QWidget* parent);
    // Called by the cell's constructor once its form is built.
    void setUpWidgets(const Widgets& widgets, Qt::TextFormat rightAnswerFormat);

    // Moves `widget` `by` pixels to the right inside its layout.
    void indent(QWidget* widget, int by);

    // The cell's own parts of showing a question.
    virtual QString stemText(const MainQuestion* group) const = 0;
    virtual QString rightAnswerLine(const QString& answer) const = 0;
    // Shows the question's earlier answer and returns its state.
    virtual int restoreAnswer(const SubQuestion* question) = 0;
    virtual void lockAnswer() {}
    // True for a cell whose "纠错" is shown outside exam papers.
    virtual bool offersErrorReport() const { return false; }
    // Shows m_userAnswer again after a write the bank refused.
    virtual void showStoredAnswer() {}
    // The skin colour on the cell's own widgets.
    virtual void styleOwnWidgets(const QString& colour) { Q_UNUSED(colour) }

    // A practice answer: stored, then kept as the answer and the state. When
    // the bank takes no write the user has been told; the cell shows and
    // reports the stored answer again and this returns false.
    bool storeAnswer(const QString& answer, int status);
    // An exam answer: kept as the state and reported, never stored.
    void reportExamAnswer(int status, const QString& answer);
    bool isExam() const;
    // The answer opened by the user: the action buttons stay in view.
    void keepButtonsInView();
    // True while a question is being filled in, when edits are no answers.
    bool isFilling() const;

    SqliteClass& m_store;
    int m_displayMode = 0;
    int m_index = 0;
    int m_questionId = 0;
    QString m_rightAnswer;
    QString m_userAnswer;
    QString m_explanation;
    QString m_questionText;
    QString m_searchText;
    int m_answerState = 0;

private:
    void fill(MainQuestion* group);

    Widgets m_w{};
    QLabel* m_typeHeading = nullptr;
    std::unique_ptr<CellActionButtons> m_actions;
    bool m_filling = false;
};
