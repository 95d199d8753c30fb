/*
 * Builds a group from one MainQuestion: the head, a table of options and a B1CellOptionForm for
 * each sub-question. The colour and the search text are only kept by their setters and handed to
 * the rows while setQuestion creates them, so both have to be set before it. Picks travel upwards:
 * a row judges and stores, emits sendAnswerState, and this widget records the status and passes it
 * on as sendB1State.
 */
#include "B1CellForm.h"

#include "AccessibleNames.h"
#include "AnswerJudge.h"
#include "AnswerReadout.h"
#include "B1CellOptionForm.h"
#include "CellButtonStyle.h"
#include "CellHead.h"
#include "MainQuestion.h"
#include "QuestionOption.h"
#include "QuestionTextRendering.h"
#include "QuestionType.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "ui_B1CellForm.h"

#include <QHeaderView>
#include <QLabel>

namespace {

// Where the question's text starts, as on the other cells.
const int kIndent = 70;

} // namespace

B1CellForm::B1CellForm(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , ui(new Ui::B1CellForm)
{
    ui->setupUi(this);
    ui->textEdit_questiontypename->setWordWrap(true);
    ui->textEdit_questiontypename->setTextFormat(Qt::RichText);
    ui->label_typename->setTextFormat(Qt::PlainText);
    // The head, the shared options and the questions start where they do on
    // the other cells.
    QMargins margins = ui->verticalLayout->contentsMargins();
    margins.setLeft(0);
    margins.setTop(0);
    ui->verticalLayout->setContentsMargins(margins);
    margins = ui->verticalLayout_2->contentsMargins();
    margins.setLeft(kIndent);
    ui->verticalLayout_2->setContentsMargins(margins);
    CellHead::arrange(ui->label_id, ui->label_typename, ui->textEdit_questiontypename, kIndent);
    QTableWidget* table = ui->tableWidget_questions;
    table->setShowGrid(false);
    // The shared options are read by keys: Tab comes to them before the
    // questions, ↑/↓ go along them.
    table->setFocusPolicy(Qt::TabFocus);
    table->setTabKeyNavigation(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->installEventFilter(this);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

bool B1CellForm::eventFilter(QObject* watched, QEvent* event)
{
    // Entered by Tab: on the first option, so that a reader hears one.
    QTableWidget* table = ui->tableWidget_questions;
    // A valid current index means the user has been in the table before, so coming back keeps that
    // option. The event itself is passed on, and the table still handles its focus as usual.
    if (watched == table && event->type() == QEvent::FocusIn && table->rowCount() > 0
        && !table->currentIndex().isValid())
        table->setCurrentCell(0, 0);
    return QWidget::eventFilter(watched, event);
}

B1CellForm::~B1CellForm()
{
    // The rows go before ui, because taking them out of the layout still needs the ui pointer.
    for (B1CellOptionForm* row : qAsConst(m_rows)) {
        ui->verticalLayout_questiontile->removeWidget(row);
        delete row;
    }
    m_rows.clear();
    delete ui;
}

void B1CellForm::setSkinColor(const QString& colour)
{
    ui->label_id->setStyleSheet(CellButtonStyle::numberLabelStyle(colour));
    ui->label_typename->setStyleSheet(CellButtonStyle::typeNameLabelStyle(colour));
    // Kept for the rows, which setQuestion creates later; rows that already exist are not
    // recoloured here.
    m_skinColor = colour;
}

void B1CellForm::setSearchText(const QString& keyword)
{
    m_searchText = keyword;
}

void B1CellForm::setQuestion(int paperMode, const QString& numberText, int index, MainQuestion* group,
                             int displayMode)
{
    AnswerReadout::clear(this);
    m_displayMode = displayMode;
    ui->label_id->setText(numberText);
    QString stem;
    // In this mode the number is hidden and the stem stays empty; only the type name is still
    // filled in.
    if (displayMode == 1) {
        ui->label_id->hide();
        ui->textEdit_questiontypename->hide();
    } else {
        stem = group->publicQueText;
    }
    QuestionTextRendering rendering(m_store.getDBPath());
    stem = rendering.imageTagsToHtml(stem, 0);
    if (displayMode == 2)
        stem = rendering.highlightKeyword(stem, m_searchText);
    ui->label_typename->setText(
        QStringLiteral("[%1]").arg(group->queType ? group->queType->queTypeName : QString()));
    CellHead::setStem(ui->textEdit_questiontypename, stem);

    // The options come from the first question, so an empty group ends here with just its head
    // filled in.
    if (group->subQuestions.isEmpty())
        return;

    // The first question's options stand for the whole group: the table shows them, and every row
    // offers their letters in its box.
    const QList<QuestionOption*>& options = group->subQuestions.first()->options;
    QTableWidget* table = ui->tableWidget_questions;
    table->setRowCount(options.size());
    table->setColumnCount(1);
    m_optionLetters.clear();
    for (int i = 0; i < options.size(); ++i) {
        const QuestionOption* option = options.at(i);
        auto* label = new QLabel();
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(false);
        AccessibleNames::setRichText(label, rendering.imageTagsToHtml(QStringLiteral("%1. %2").arg(option->optName, option->optText), 0));
        table->setCellWidget(i, 0, label);
        AccessibleNames::nameCell(table, i, 0, AccessibleNames::optionName(option->optName, option->optText));
        // The height has to be read after this option's text was converted above, since it belongs
        // to that conversion. An image 40 high gives a row of 100, one of 150 gives 150, and 0
        // leaves the table's default.
        const int height = AnswerJudge::b1OptionRowHeight(rendering.imageHeight());
        if (height > 0) {
            label->setMinimumHeight(height);
            table->setRowHeight(i, height);
        }
        m_optionLetters << option->optName;
    }

    for (SubQuestion* question : qAsConst(group->subQuestions)) {
        auto* row = new B1CellOptionForm(m_store);
        // Connected before setQuestion, which already emits sendAnswerState when it brings back a
        // stored answer; connected later, that report would be lost.
        connect(row, &B1CellOptionForm::sendAnswerState, this, &B1CellForm::receiveAnswerState);
        connect(row, &B1CellOptionForm::sendChangeError, this, &B1CellForm::receiveChangeError);
        // The letters must be in the box before setQuestion looks there for the stored answer, and
        // the search text must be set before it highlights the question.
        row->setOptions(m_optionLetters);
        row->setSkinColor(m_skinColor);
        row->setSearchText(m_searchText);
        m_rows << row;
        row->setQuestion(paperMode, numberText, index, question, displayMode);
        // The row gets its parent only here. While setQuestion restores an answer the row
        // therefore finds no group above it, and only its own box is told the verdict.
        ui->verticalLayout_questiontile->addWidget(row);
    }
}

void B1CellForm::showAnswer()
{
    for (B1CellOptionForm* row : qAsConst(m_rows))
        row->showAnswer();
}

int B1CellForm::answerState() const
{
    return m_answerState;
}

QList<B1CellOptionForm*> B1CellForm::rows() const
{
    return m_rows;
}

void B1CellForm::receiveAnswerState(int index, int status, QString answer)
{
    // Holds the status of the row that reported last, not a sum over the group: reports of 3 and
    // then 2 leave 2. The index is the one given to setQuestion, the same for all rows.
    m_answerState = status;
    emit sendB1State(index, status, answer);
}

void B1CellForm::receiveChangeError(int flag, int questionId, QString text)
{
    emit sendChangeError(flag, questionId, text);
}
