/*
 * Clicking either radio button leads to choose(), which judges that button's letter against the
 * right answer, then reports it to the exam or, outside one, may reveal, store and announce it.
 */
#pragma once

#include "PlainAnswerCell.h"

namespace Ui {
class YNCellForm;
}

// One true/false question (type 11): two choices standing for the
// question's first two options, judged on every click.
class YNCellForm : public PlainAnswerCell
{
    Q_OBJECT
public:
    explicit YNCellForm(SqliteClass& store, QWidget* parent = nullptr);
    ~YNCellForm() override;

    void setShowAnswerAtOnce(bool on);

private slots:
    void on_radioButton_clicked(bool checked);
    void on_radioButton_2_clicked(bool checked);
    void on_pushButton_showanswer_clicked();

private:
    QString stemText(const MainQuestion* group) const override;
    QString rightAnswerLine(const QString& answer) const override;
    int restoreAnswer(const SubQuestion* question) override;
    void lockAnswer() override;
    void showStoredAnswer() override;
    void choose(const QString& letter);

    Ui::YNCellForm* ui;
    // Empty when the question has no option for this button; restoreAnswer() hides the button
    // then.
    QString m_letterA;
    QString m_letterB;
    bool m_revealAtOnce = false;
};
