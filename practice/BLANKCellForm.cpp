#include "BLANKCellForm.h"

#include "AnswerJudge.h"
#include "MainQuestion.h"
#include "QuestionType.h"
#include "SubQuestion.h"
#include "ui_BLANKCellForm.h"

BLANKCellForm::BLANKCellForm(SqliteClass& store, QWidget* parent)
    : PlainAnswerCell(store, parent)
    , ui(new Ui::BLANKCellForm)
{
    ui->setupUi(this);
    setUpWidgets({ui->label_id, ui->textEdit_questiontypename, ui->textEdit_title, ui->label_rigthanswer,
                  ui->textEdit_prompt, ui->pushButton_showanswer, ui->pushButton_mark, ui->pushButton_note,
                  ui->pushButton_error},
                 Qt::PlainText);
    // The answer box under the title, not on the cell's frame.
    QMargins margins = ui->horizontalLayout_2->contentsMargins();
    margins.setLeft(AnswerIndent);
    ui->horizontalLayout_2->setContentsMargins(margins);
    ui->textEdit_answer->setAcceptRichText(false);
    connect(ui->textEdit_answer, &QTextEdit::textChanged, this, &BLANKCellForm::receiveTextChanged);
}

BLANKCellForm::~BLANKCellForm()
{
    delete ui;
}

QString BLANKCellForm::stemText(const MainQuestion* group) const
{
    const QString tip = group->queType ? group->queType->memo : QString();
    return QStringLiteral("%1\n%2").arg(tip, group->publicQueText);
}

QString BLANKCellForm::rightAnswerLine(const QString& answer) const
{
    return AnswerJudge::fillInAnswerLine(answer);
}

int BLANKCellForm::restoreAnswer(const SubQuestion* question)
{
    if (question->userAnswer.isEmpty())
        return AnswerJudge::NotAnswered;
    // What the user typed is shown as typed, never read as markup.
    ui->textEdit_answer->setPlainText(question->userAnswer);
    return AnswerJudge::Shown;
}

void BLANKCellForm::lockAnswer()
{
    ui->textEdit_answer->setReadOnly(true);
}

void BLANKCellForm::on_pushButton_showanswer_clicked()
{
    // Exam papers reveal answers only when submitted.
    if (isExam())
        return;
    showAnswer();
    const QString text = ui->textEdit_answer->toPlainText();
    // Search results store nothing. A text the bank refused stays in the box
    // for another try; the question keeps its stored state.
    if (m_displayMode == 0 && !storeAnswer(text, AnswerJudge::Shown))
        return;
    m_answerState = AnswerJudge::Shown;
    emit sendAnswerState(m_index, AnswerJudge::Shown, text);
}

void BLANKCellForm::receiveTextChanged()
{
    if (!isExam() || isFilling() || ui->textEdit_answer->isReadOnly())
        return;
    const QString text = ui->textEdit_answer->toPlainText();
    reportExamAnswer(text.trimmed().isEmpty() ? AnswerJudge::NotAnswered : AnswerJudge::Shown, text);
}
