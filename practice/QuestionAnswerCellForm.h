#pragma once

#include <QString>
#include <QWidget>

class AnswerCell_QLabel;
class QHBoxLayout;
class QLabel;
class SqliteClass;

// One option of a choice question: a right/wrong mark, a radio or
// check-box image and the option text. A click on the image or the text
// reports the option's index; the choice cell decides what the row shows.
// Images in the text come from the data folder of the bank it is handed.
class QuestionAnswerCellForm : public QWidget
{
    Q_OBJECT
public:
    explicit QuestionAnswerCellForm(SqliteClass& store, QWidget* parent = nullptr);
    ~QuestionAnswerCellForm() override;

    // Keeps the letter and shows the row text with its images inline;
    // returns the height of the text's last image (0 without one).
    int setOptionText(const QString& key, const QString& text);
    void setAnswerMode(int mode);
    void setIndex(int index);
    void setChecked(int state);
    // Marks 3 (right) and 2 (wrong) are drawn only with `draw`; any other
    // mark clears the drawn one. The mark is kept either way.
    void setResultMark(int mark, bool draw);

    int isChecked() const;
    QString optionKey() const;
    int index() const;
    int resultMark() const;
    int answerMode() const;

    static QString iconStyle(int answerMode, int checked);

signals:
    void sendclick(int index);

public slots:
    void receiveclick();

private:
    void describeState();

    struct Form
    {
        QHBoxLayout* horizontalLayout = nullptr;
        QLabel* label_right = nullptr;
        AnswerCell_QLabel* label_icon = nullptr;
        AnswerCell_QLabel* label_text = nullptr;
    };
    SqliteClass& m_store;
    Form* ui;
    int m_checked = 0;
    int m_index = 0;
    int m_mark = 0;
    bool m_markShown = false;
    QString m_key;
    int m_answerMode = 0;
};
