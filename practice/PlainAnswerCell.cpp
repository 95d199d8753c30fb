#include "PlainAnswerCell.h"

#include "CellActionButtons.h"
#include "CellButtonStyle.h"
#include "CellStore.h"
#include "MainQuestion.h"
#include "SqliteClass.h"
#include "SubQuestion.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

PlainAnswerCell::PlainAnswerCell(QWidget* parent)
    : QWidget(parent)
{
}

PlainAnswerCell::~PlainAnswerCell() = default;

namespace {

// The layout of `root` that directly holds `widget`.
QLayout* layoutHolding(QLayout* root, QWidget* widget)
{
    if (!root)
        return nullptr;
    if (root->indexOf(widget) >= 0)
        return root;
    for (int i = 0; i < root->count(); ++i) {
        if (QLayout* found = layoutHolding(root->itemAt(i)->layout(), widget))
            return found;
    }
    return nullptr;
}

} // namespace

void PlainAnswerCell::setUpWidgets(const Widgets& widgets, Qt::TextFormat rightAnswerFormat)
{
    m_w = widgets;
    m_actions = std::make_unique<CellActionButtons>(m_w.showAnswer, m_w.mark, m_w.note, m_w.error,
                                                    CellButtonStyle::HoverKeepsColour);
    m_w.rightAnswer->hide();
    m_w.prompt->hide();
    // These cells send no error reports.
    m_w.error->hide();
    m_w.title->setWordWrap(true);
    m_w.prompt->setWordWrap(true);
    m_w.rightAnswer->setWordWrap(true);
    m_w.typeName->setTextFormat(Qt::RichText);
    m_w.title->setTextFormat(Qt::RichText);
    m_w.prompt->setTextFormat(Qt::RichText);
    m_w.rightAnswer->setTextFormat(rightAnswerFormat);
    // The answer and explanation lines start where the choice cell's do,
    // clear of the sidebar's pull-tab at the page's left edge.
    if (QLayout* lines = layoutHolding(layout(), m_w.rightAnswer)) {
        QMargins margins = lines->contentsMargins();
        margins.setLeft(AnswerIndent);
        lines->setContentsMargins(margins);
    }
    connect(m_w.note, &QPushButton::clicked, this, &PlainAnswerCell::receiveNoteButton);
}

QString PlainAnswerCell::buttonStyle(const QString& colour, bool filled)
{
    return CellButtonStyle::style(colour, filled, CellButtonStyle::HoverKeepsColour);
}

void PlainAnswerCell::setSkinColor(const QString& colour)
{
    m_actions->setSkinColor(colour);
    m_w.number->setStyleSheet(CellButtonStyle::numberLabelStyle(colour));
    styleOwnWidgets(colour);
}

void PlainAnswerCell::setSearchText(const QString& keyword)
{
    m_searchText = keyword;
}

void PlainAnswerCell::setQuestion(int number, MainQuestion* group, int searchFlag)
{
    m_displayMode = searchFlag == 1 ? 2 : 0;
    m_index = number - 1;
    m_w.number->setText(QString::number(number));
    fill(group);
}

void PlainAnswerCell::setExamQuestion(const QString& numberText, int index, MainQuestion* group)
{
    m_displayMode = 1;
    m_index = index;
    m_w.number->setText(numberText);
    // An exam paper keeps no favourites or notes and shows no answer early.
    m_w.showAnswer->hide();
    m_w.mark->hide();
    m_w.note->hide();
    m_w.error->hide();
    fill(group);
}

void PlainAnswerCell::fill(MainQuestion* group)
{
    if (!group || group->subQuestions.isEmpty())
        return;
    const SubQuestion* q = group->subQuestions.first();
    SqliteClass* store = SqliteClass::getInstance();

    m_w.typeName->setText(store->imageTagsToHtml(stemText(group), 0));
    QString title = store->imageTagsToHtml(q->queText, 0);
    if (m_displayMode == 2)
        title = store->highlightKeyword(title, m_searchText);
    m_w.title->setText(title);

    m_questionId = q->queId;
    m_rightAnswer = q->answer;
    m_explanation = q->prompt;
    m_w.prompt->setText(QStringLiteral("解析:%1").arg(store->imageTagsToHtml(m_explanation, 0)));
    m_w.rightAnswer->setText(QStringLiteral("正确答案: %1").arg(rightAnswerLine(m_rightAnswer)));

    m_userAnswer = q->userAnswer;
    m_filling = true;
    m_answerState = restoreAnswer(q);
    m_filling = false;
    m_actions->setFavourite(q->userFav);
    m_actions->setNote(q->userNote, true);
}

void PlainAnswerCell::showAnswer()
{
    m_w.rightAnswer->show();
    if (!m_explanation.isEmpty())
        m_w.prompt->show();
    // A submitted exam paper is locked.
    if (m_displayMode == 1)
        lockAnswer();
}

int PlainAnswerCell::answerState() const
{
    return m_answerState;
}

int PlainAnswerCell::displayMode() const
{
    return m_displayMode;
}

bool PlainAnswerCell::storeAnswer(const QString& answer, int status)
{
    if (!CellStore::writeAnswer(m_questionId, answer, status)) {
        showStoredAnswer();
        emit sendAnswerState(m_index, m_answerState, m_userAnswer);
        return false;
    }
    m_userAnswer = answer;
    m_answerState = status;
    return true;
}

void PlainAnswerCell::reportExamAnswer(int status, const QString& answer)
{
    m_userAnswer = answer;
    m_answerState = status;
    emit sendAnswerState(m_index, status, answer);
}

bool PlainAnswerCell::isExam() const
{
    return m_displayMode == 1;
}

bool PlainAnswerCell::isFilling() const
{
    return m_filling;
}

void PlainAnswerCell::keepButtonsInView()
{
    m_actions->keepInView();
}

void PlainAnswerCell::on_pushButton_mark_clicked()
{
    m_actions->toggleFavourite(m_questionId);
}

void PlainAnswerCell::receiveNoteButton(bool)
{
    m_actions->openNote(this, SLOT(receiveSaveNote(QString)), m_questionId);
}

void PlainAnswerCell::receiveSaveNote(QString note)
{
    m_actions->saveNote(m_questionId, note);
}
