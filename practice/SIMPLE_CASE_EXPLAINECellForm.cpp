/*
 * A question cell with a text box for the answer, built on the common behaviour of
 * PlainAnswerCell, which it completes through overrides for the stem, the answer line, restoring
 * and locking. In practice the typed text is stored when the answer is revealed; on an exam paper
 * nothing is revealed by the button, and each edit is reported instead.
 */
#include "SIMPLE_CASE_EXPLAINECellForm.h"

#include "AnswerJudge.h"
#include "MainQuestion.h"
#include "QuestionTextRendering.h"
#include "QuestionType.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "ui_SIMPLE_CASE_EXPLAINECellForm.h"

SIMPLE_CASE_EXPLAINECellForm::SIMPLE_CASE_EXPLAINECellForm(SqliteClass& store, QWidget* parent)
    : PlainAnswerCell(store, parent)
    , ui(new Ui::SIMPLE_CASE_EXPLAINECellForm)
{
    // Must come first: it creates the widgets passed on below. It also connects
    // on_pushButton_showanswer_clicked by its name, so renaming the slot or the button breaks that
    // link.
    ui->setupUi(this);
    setUpWidgets({ui->label_id, ui->textEdit_questiontypename, ui->textEdit_title, ui->label_rigthanswer,
                  ui->textEdit_prompt, ui->pushButton_showanswer, ui->pushButton_mark, ui->pushButton_note,
                  ui->pushButton_error},
                 Qt::RichText);
    ui->textEdit_questiontypename->setWordWrap(true);
    indent(ui->textEdit_answer, AnswerIndent);
    // Pasted formatting is dropped; the answer is read back with toPlainText.
    ui->textEdit_answer->setAcceptRichText(false);
    connect(ui->textEdit_answer, &QTextEdit::textChanged, this, &SIMPLE_CASE_EXPLAINECellForm::receiveTextChanged);
}

SIMPLE_CASE_EXPLAINECellForm::~SIMPLE_CASE_EXPLAINECellForm()
{
    delete ui;
}

void SIMPLE_CASE_EXPLAINECellForm::styleOwnWidgets(const QString& colour)
{
    ui->textEdit_answer->setStyleSheet(QStringLiteral("border:1px solid rgba(%1);").arg(colour));
}

QString SIMPLE_CASE_EXPLAINECellForm::stemText(const MainQuestion* group) const
{
    // A group without a type record gets an empty first line before its text.
    const QString tip = group->queType ? group->queType->memo : QString();
    return QStringLiteral("%1\n%2").arg(tip, group->publicQueText);
}

QString SIMPLE_CASE_EXPLAINECellForm::rightAnswerLine(const QString& answer) const
{
    return QuestionTextRendering(m_store.getDBPath()).imageTagsToHtml(answer, 0);
}

int SIMPLE_CASE_EXPLAINECellForm::restoreAnswer(const SubQuestion* question)
{
    // An empty stored answer leaves the box untouched and the question counts as not answered.
    if (question->userAnswer.isEmpty())
        return AnswerJudge::NotAnswered;
    // What the user typed is shown as typed, never read as markup.
    ui->textEdit_answer->setPlainText(question->userAnswer);
    return AnswerJudge::Shown;
}

void SIMPLE_CASE_EXPLAINECellForm::lockAnswer()
{
    ui->textEdit_answer->setReadOnly(true);
}

void SIMPLE_CASE_EXPLAINECellForm::on_pushButton_showanswer_clicked()
{
    // Exam papers reveal answers only when submitted.
    if (isExam())
        return;
    showAnswer();
    // In display mode 2 the answer is revealed, but the typed text is neither stored nor reported.
    if (m_displayMode == 2)
        return;
    const QString text = ui->textEdit_answer->toPlainText();
    if (text.isEmpty())
        return;
    // A text the bank refused stays in the box for another try.
    if (!storeAnswer(text, AnswerJudge::Shown))
        return;
    // Sent only after the store has accepted the text, so listeners never count an answer that was
    // not kept.
    emit sendAnswerState(m_index, AnswerJudge::Shown, QString());
}

void SIMPLE_CASE_EXPLAINECellForm::receiveTextChanged()
{
    // textChanged also fires when the program sets the text, as restoreAnswer does; only the
    // user's own edits on an open exam question are to be reported.
    if (!isExam() || isFilling() || ui->textEdit_answer->isReadOnly())
        return;
    const QString text = ui->textEdit_answer->toPlainText();
    // A box holding only spaces counts as not answered, though the text is passed on untrimmed.
    reportExamAnswer(text.trimmed().isEmpty() ? AnswerJudge::NotAnswered : AnswerJudge::Shown, text);
}
