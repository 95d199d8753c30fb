#include "SIMPLE_CASE_EXPLAINECellForm.h"

#include "AnswerJudge.h"
#include "CellActionButtons.h"
#include "CellButtonStyle.h"
#include "CellStore.h"
#include "MainQuestion.h"
#include "QuestionType.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "ui_SIMPLE_CASE_EXPLAINECellForm.h"

SIMPLE_CASE_EXPLAINECellForm::SIMPLE_CASE_EXPLAINECellForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::SIMPLE_CASE_EXPLAINECellForm)
{
    ui->setupUi(this);
    m_actions = std::make_unique<CellActionButtons>(ui->pushButton_showanswer, ui->pushButton_mark,
                                                    ui->pushButton_note, ui->pushButton_error,
                                                    CellButtonStyle::HoverKeepsColour);
    ui->label_rigthanswer->hide();
    ui->textEdit_prompt->hide();
    ui->pushButton_error->hide();
    ui->textEdit_questiontypename->setWordWrap(true);
    ui->textEdit_title->setWordWrap(true);
    ui->label_rigthanswer->setWordWrap(true);
    ui->textEdit_prompt->setWordWrap(true);
    ui->textEdit_questiontypename->setTextFormat(Qt::RichText);
    ui->textEdit_title->setTextFormat(Qt::RichText);
    ui->label_rigthanswer->setTextFormat(Qt::RichText);
    ui->textEdit_prompt->setTextFormat(Qt::RichText);
    ui->textEdit_answer->setAcceptRichText(false);
    connect(ui->pushButton_note, &QPushButton::clicked, this, &SIMPLE_CASE_EXPLAINECellForm::receiveNoteButton);
}

SIMPLE_CASE_EXPLAINECellForm::~SIMPLE_CASE_EXPLAINECellForm()
{
    delete ui;
}

QString SIMPLE_CASE_EXPLAINECellForm::buttonStyle(const QString& colour, bool filled)
{
    return CellButtonStyle::style(colour, filled, CellButtonStyle::HoverKeepsColour);
}

void SIMPLE_CASE_EXPLAINECellForm::setSkinColor(const QString& colour)
{
    m_actions->setSkinColor(colour);
    ui->label_id->setStyleSheet(CellButtonStyle::numberLabelStyle(colour));
    ui->textEdit_answer->setStyleSheet(QStringLiteral("border:1px solid rgb(%1);").arg(colour));
}

void SIMPLE_CASE_EXPLAINECellForm::setSearchText(const QString& keyword)
{
    m_searchText = keyword;
}

void SIMPLE_CASE_EXPLAINECellForm::setQuestion(int number, MainQuestion* group, int searchFlag)
{
    m_displayMode = searchFlag == 1 ? 2 : 0;
    m_index = number - 1;
    ui->label_id->setText(QString::number(number));
    if (!group || group->subQuestions.isEmpty())
        return;
    const SubQuestion* q = group->subQuestions.first();
    SqliteClass* store = SqliteClass::getInstance();

    const QString tip = group->queType ? group->queType->memo : QString();
    ui->textEdit_questiontypename->setText(
        store->imageTagsToHtml(QStringLiteral("%1\n%2").arg(tip, group->publicQueText), 0));
    QString title = store->imageTagsToHtml(q->queText, 0);
    if (m_displayMode == 2)
        title = store->highlightKeyword(title, m_searchText);
    ui->textEdit_title->setText(title);

    m_questionId = q->queId;
    m_rightAnswer = q->answer;
    m_explanation = q->prompt;
    m_userAnswer = q->userAnswer;
    ui->textEdit_prompt->setText(QStringLiteral("解析:%1").arg(store->imageTagsToHtml(m_explanation, 0)));
    ui->label_rigthanswer->setText(QStringLiteral("正确答案: %1").arg(store->imageTagsToHtml(m_rightAnswer, 0)));

    m_answerState = AnswerJudge::NotAnswered;
    if (!m_userAnswer.isEmpty()) {
        // What the user typed is shown as typed, never read as markup.
        ui->textEdit_answer->setPlainText(m_userAnswer);
        m_answerState = AnswerJudge::Shown;
    }
    m_actions->setFavourite(q->userFav);
    m_actions->setNote(q->userNote, true);
}

void SIMPLE_CASE_EXPLAINECellForm::showAnswer()
{
    ui->label_rigthanswer->show();
    if (!m_explanation.isEmpty())
        ui->textEdit_prompt->show();
}

int SIMPLE_CASE_EXPLAINECellForm::answerState() const
{
    return m_answerState;
}

int SIMPLE_CASE_EXPLAINECellForm::displayMode() const
{
    return m_displayMode;
}

void SIMPLE_CASE_EXPLAINECellForm::on_pushButton_showanswer_clicked()
{
    showAnswer();
    if (m_displayMode == 2)
        return;
    const QString text = ui->textEdit_answer->toPlainText();
    if (text.isEmpty())
        return;
    CellStore::writeAnswer(m_questionId, text, AnswerJudge::Shown);
    m_answerState = AnswerJudge::Shown;
    emit sendAnswerState(m_index, AnswerJudge::Shown, QString());
}

void SIMPLE_CASE_EXPLAINECellForm::on_pushButton_mark_clicked()
{
    m_actions->toggleFavourite(m_questionId);
}

void SIMPLE_CASE_EXPLAINECellForm::on_pushButton_error_clicked()
{
}

void SIMPLE_CASE_EXPLAINECellForm::receiveNoteButton(bool)
{
    m_actions->openNote(this, SLOT(receiveSaveNote(QString)), m_questionId);
}

void SIMPLE_CASE_EXPLAINECellForm::receiveSaveNote(QString note)
{
    m_actions->saveNote(m_questionId, note);
}
