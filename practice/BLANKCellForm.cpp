#include "BLANKCellForm.h"

#include "AnswerJudge.h"
#include "CellActionButtons.h"
#include "CellButtonStyle.h"
#include "CellStore.h"
#include "MainQuestion.h"
#include "QuestionType.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "ui_BLANKCellForm.h"

BLANKCellForm::BLANKCellForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::BLANKCellForm)
{
    ui->setupUi(this);
    m_actions = std::make_unique<CellActionButtons>(ui->pushButton_showanswer, ui->pushButton_mark,
                                                    ui->pushButton_note, ui->pushButton_error,
                                                    CellButtonStyle::HoverKeepsColour);
    ui->label_rigthanswer->hide();
    ui->textEdit_prompt->hide();
    // This cell sends no error reports.
    ui->pushButton_error->hide();
    ui->textEdit_title->setWordWrap(true);
    ui->textEdit_prompt->setWordWrap(true);
    ui->label_rigthanswer->setWordWrap(true);
    ui->textEdit_questiontypename->setTextFormat(Qt::RichText);
    ui->textEdit_title->setTextFormat(Qt::RichText);
    ui->textEdit_prompt->setTextFormat(Qt::RichText);
    ui->label_rigthanswer->setTextFormat(Qt::PlainText);
    ui->textEdit_answer->setAcceptRichText(false);
    connect(ui->pushButton_note, &QPushButton::clicked, this, &BLANKCellForm::receiveNoteButton);
}

BLANKCellForm::~BLANKCellForm()
{
    delete ui;
}

QString BLANKCellForm::buttonStyle(const QString& colour, bool filled)
{
    return CellButtonStyle::style(colour, filled, CellButtonStyle::HoverKeepsColour);
}

void BLANKCellForm::setSkinColor(const QString& colour)
{
    m_actions->setSkinColor(colour);
    ui->label_id->setStyleSheet(CellButtonStyle::numberLabelStyle(colour));
}

void BLANKCellForm::setSearchText(const QString& keyword)
{
    m_searchText = keyword;
}

void BLANKCellForm::setQuestion(int number, MainQuestion* group, int searchFlag)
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
    m_userAnswer = q->userAnswer;
    m_answerState = AnswerJudge::NotAnswered;
    if (!m_userAnswer.isEmpty()) {
        // What the user typed is shown as typed, never read as markup.
        ui->textEdit_answer->setPlainText(m_userAnswer);
        m_answerState = AnswerJudge::Shown;
    }
    m_explanation = q->prompt;
    ui->textEdit_prompt->setText(QStringLiteral("解析:%1").arg(store->imageTagsToHtml(m_explanation, 0)));
    ui->label_rigthanswer->setText(QStringLiteral("正确答案: %1").arg(AnswerJudge::fillInAnswerLine(m_rightAnswer)));
    m_actions->setFavourite(q->userFav);
    m_actions->setNote(q->userNote, true);
}

void BLANKCellForm::showAnswer()
{
    ui->label_rigthanswer->show();
    if (!m_explanation.isEmpty())
        ui->textEdit_prompt->show();
}

int BLANKCellForm::answerState() const
{
    return m_answerState;
}

int BLANKCellForm::displayMode() const
{
    return m_displayMode;
}

void BLANKCellForm::on_pushButton_showanswer_clicked()
{
    showAnswer();
    const QString text = ui->textEdit_answer->toPlainText();
    // Search results store nothing.
    if (m_displayMode == 0)
        CellStore::writeAnswer(m_questionId, text, AnswerJudge::Shown);
    m_answerState = AnswerJudge::Shown;
    emit sendAnswerState(m_index, AnswerJudge::Shown, text);
}

void BLANKCellForm::on_pushButton_mark_clicked()
{
    m_actions->toggleFavourite(m_questionId);
}

void BLANKCellForm::on_pushButton_error_clicked()
{
}

void BLANKCellForm::receiveNoteButton(bool)
{
    m_actions->openNote(this, SLOT(receiveSaveNote(QString)), m_questionId);
}

void BLANKCellForm::receiveSaveNote(QString note)
{
    m_actions->saveNote(m_questionId, note);
}
