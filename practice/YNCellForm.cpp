#include "YNCellForm.h"

#include "AnswerJudge.h"
#include "CellActionButtons.h"
#include "CellButtonStyle.h"
#include "CellStore.h"
#include "MainQuestion.h"
#include "QuestionOption.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "ui_YNCellForm.h"

YNCellForm::YNCellForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::YNCellForm)
{
    ui->setupUi(this);
    m_actions = std::make_unique<CellActionButtons>(ui->pushButton_showanswer, ui->pushButton_mark,
                                                    ui->pushButton_note, ui->pushButton_error,
                                                    CellButtonStyle::HoverKeepsColour);
    ui->label_rigthanswer->hide();
    ui->pushButton_error->hide();
    ui->textEdit_prompt->hide();
    ui->textEdit_title->setWordWrap(true);
    ui->textEdit_prompt->setWordWrap(true);
    ui->textEdit_questiontypename->setTextFormat(Qt::RichText);
    ui->textEdit_title->setTextFormat(Qt::RichText);
    ui->textEdit_prompt->setTextFormat(Qt::RichText);
    ui->label_rigthanswer->setTextFormat(Qt::PlainText);
    connect(ui->pushButton_note, &QPushButton::clicked, this, &YNCellForm::receiveNoteButton);
}

YNCellForm::~YNCellForm()
{
    delete ui;
}

QString YNCellForm::buttonStyle(const QString& colour, bool filled)
{
    return CellButtonStyle::style(colour, filled, CellButtonStyle::HoverKeepsColour);
}

void YNCellForm::setSkinColor(const QString& colour)
{
    m_actions->setSkinColor(colour);
    ui->label_id->setStyleSheet(CellButtonStyle::numberLabelStyle(colour));
}

void YNCellForm::setSearchText(const QString& keyword)
{
    m_searchText = keyword;
}

void YNCellForm::setShowAnswerAtOnce(bool on)
{
    m_revealAtOnce = on;
}

void YNCellForm::setQuestion(int number, MainQuestion* group, int searchFlag)
{
    m_displayMode = searchFlag == 1 ? 2 : 0;
    m_index = number - 1;
    ui->label_id->setText(QString::number(number));
    if (!group || group->subQuestions.isEmpty())
        return;
    const SubQuestion* q = group->subQuestions.first();
    SqliteClass* store = SqliteClass::getInstance();

    ui->textEdit_questiontypename->setText(store->imageTagsToHtml(group->publicQueText, 0));
    QString title = store->imageTagsToHtml(q->queText, 0);
    if (m_displayMode == 2)
        title = store->highlightKeyword(title, m_searchText);
    ui->textEdit_title->setText(title);

    m_questionId = q->queId;
    m_rightAnswer = q->answer;
    m_explanation = q->prompt;
    ui->textEdit_prompt->setText(QStringLiteral("解析:%1").arg(store->imageTagsToHtml(m_explanation, 0)));
    ui->label_rigthanswer->setText(QStringLiteral("正确答案: %1").arg(m_rightAnswer));

    // A choice without an option behind it is not offered.
    const QList<QuestionOption*>& options = q->options;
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

    m_userAnswer = q->userAnswer;
    m_answerState = AnswerJudge::NotAnswered;
    if (!m_userAnswer.isEmpty()) {
        // An answer that names neither option checks nothing.
        if (!m_letterA.isEmpty() && AnswerJudge::sameLetter(m_userAnswer, m_letterA))
            ui->radioButton->setChecked(true);
        else if (!m_letterB.isEmpty() && AnswerJudge::sameLetter(m_userAnswer, m_letterB))
            ui->radioButton_2->setChecked(true);
        m_answerState = AnswerJudge::letterStatus(m_userAnswer, m_rightAnswer);
    }

    m_actions->setFavourite(q->userFav);
    m_actions->setNote(q->userNote, true);
}

void YNCellForm::showAnswer()
{
    ui->label_rigthanswer->show();
    if (!m_explanation.isEmpty())
        ui->textEdit_prompt->show();
}

int YNCellForm::answerState() const
{
    return m_answerState;
}

int YNCellForm::displayMode() const
{
    return m_displayMode;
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
    m_userAnswer = letter;
    const int status = AnswerJudge::sameLetter(letter, m_rightAnswer) ? AnswerJudge::Right : AnswerJudge::Wrong;
    if (m_displayMode == 0) {
        if (m_revealAtOnce)
            showAnswer();
        CellStore::writeAnswer(m_questionId, m_userAnswer, status);
    }
    m_answerState = status;
    emit sendAnswerState(m_index, status, m_userAnswer);
}

void YNCellForm::on_pushButton_showanswer_clicked()
{
    showAnswer();
}

void YNCellForm::on_pushButton_mark_clicked()
{
    m_actions->toggleFavourite(m_questionId);
}

void YNCellForm::receiveNoteButton(bool)
{
    m_actions->openNote(this, SLOT(receiveSaveNote(QString)), m_questionId);
}

void YNCellForm::receiveSaveNote(QString note)
{
    m_actions->saveNote(m_questionId, note);
}
