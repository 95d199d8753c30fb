#include "YNCellForm.h"

#include "AnswerJudge.h"
#include "MainQuestion.h"
#include "QuestionOption.h"
#include "SubQuestion.h"
#include "ui_YNCellForm.h"

namespace {

// An option's check mark stands this far right of the title on the
// choice cells.
const int kChoiceIndent = 37;

} // namespace

YNCellForm::YNCellForm(SqliteClass& store, QWidget* parent)
    : PlainAnswerCell(store, parent)
    , ui(new Ui::YNCellForm)
{
    ui->setupUi(this);
    setUpWidgets({ui->label_id, ui->textEdit_questiontypename, ui->textEdit_title, ui->label_rigthanswer,
                  ui->textEdit_prompt, ui->pushButton_showanswer, ui->pushButton_mark, ui->pushButton_note,
                  ui->pushButton_error},
                 Qt::PlainText);
    // The two choices line up with the options of the choice cells.
    QMargins margins = ui->verticalLayout_3->contentsMargins();
    margins.setLeft(AnswerIndent + kChoiceIndent);
    ui->verticalLayout_3->setContentsMargins(margins);
}

YNCellForm::~YNCellForm()
{
    delete ui;
}

void YNCellForm::setShowAnswerAtOnce(bool on)
{
    m_revealAtOnce = on;
}

QString YNCellForm::stemText(const MainQuestion* group) const
{
    return group->publicQueText;
}

QString YNCellForm::rightAnswerLine(const QString& answer) const
{
    return answer;
}

int YNCellForm::restoreAnswer(const SubQuestion* question)
{
    // A choice without an option behind it is not offered.
    const QList<QuestionOption*>& options = question->options;
    QRadioButton* const buttons[2] = {ui->radioButton, ui->radioButton_2};
    QString* const letters[2] = {&m_letterA, &m_letterB};
    const QString prefixes[2] = {QStringLiteral("A."), QStringLiteral("B.")};
    for (int i = 0; i < 2; ++i) {
        if (i < options.size()) {
            buttons[i]->setText(prefixes[i] + options.at(i)->optText);
            *letters[i] = options.at(i)->optName;
            buttons[i]->show();
        } else {
            letters[i]->clear();
            buttons[i]->hide();
        }
    }

    showStoredAnswer();
    const QString& earlier = question->userAnswer;
    if (earlier.isEmpty())
        return AnswerJudge::NotAnswered;
    return AnswerJudge::letterStatus(earlier, m_rightAnswer);
}

void YNCellForm::showStoredAnswer()
{
    for (QRadioButton* button : {ui->radioButton, ui->radioButton_2}) {
        // Two exclusive buttons cannot both be cleared otherwise.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    if (m_userAnswer.isEmpty())
        return;
    // An answer that names neither option checks nothing.
    if (!m_letterA.isEmpty() && AnswerJudge::sameLetter(m_userAnswer, m_letterA))
        ui->radioButton->setChecked(true);
    else if (!m_letterB.isEmpty() && AnswerJudge::sameLetter(m_userAnswer, m_letterB))
        ui->radioButton_2->setChecked(true);
}

void YNCellForm::lockAnswer()
{
    ui->radioButton->setEnabled(false);
    ui->radioButton_2->setEnabled(false);
}

void YNCellForm::on_radioButton_clicked(bool)
{
    choose(m_letterA);
}

void YNCellForm::on_radioButton_2_clicked(bool)
{
    choose(m_letterB);
}

void YNCellForm::choose(const QString& letter)
{
    const int status = AnswerJudge::sameLetter(letter, m_rightAnswer) ? AnswerJudge::Right : AnswerJudge::Wrong;
    if (isExam()) {
        reportExamAnswer(status, letter);
        return;
    }
    // A question found by the search is judged at once, as its choice
    // questions are, and nothing is stored.
    if (m_revealAtOnce || m_displayMode == 2) {
        showAnswer();
        keepButtonsInView();
    }
    if (m_displayMode == 0 && !storeAnswer(letter, status))
        return;
    m_userAnswer = letter;
    m_answerState = status;
    emit sendAnswerState(m_index, status, m_userAnswer);
}

void YNCellForm::on_pushButton_showanswer_clicked()
{
    // Exam papers reveal answers only when submitted.
    if (isExam())
        return;
    showAnswer();
}
