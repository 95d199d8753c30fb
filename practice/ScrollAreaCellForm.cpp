/*
 * Shows one question in a scrollable view, choosing the cell class by question type. The three add
 * methods differ only in use, numbering and search flag: all go through showGroup, which lets
 * fillGroup clear, build or refill the cell and then decides about the keyboard focus. Signals of
 * the cells are passed on to the window, except error reports, which open a dialog here. The store
 * must be set before the first question, and skin, search text and paper mode take effect on
 * questions filled afterwards.
 */
#include "ScrollAreaCellForm.h"

#include "B1CellForm.h"
#include "BLANKCellForm.h"
#include "ConfigFile.h"
#include "MainQuestion.h"
#include "PracticeKeys.h"
#include "QuestionCellForm.h"
#include "QuestionErrorReport.h"
#include "SIMPLE_CASE_EXPLAINECellForm.h"
#include "StyleSetting.h"
#include "SubQuestion.h"
#include "YNCellForm.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

bool isChoiceType(int type)
{
    // These types share QuestionCellForm. The type 0 that fillGroup uses for a null group is in no
    // set, so it never selects a cell.
    return type == 1 || type == 2 || type == 3 || type == 4 || type == 6;
}

bool isFreeTextType(int type)
{
    return type == 12 || type == 14 || type == 16;
}

const char* const kViewStyle =
    "QWidget{background-color: rgb(255, 255, 255);border-image: none;border:none;}"
    "QScrollBar:vertical{width:10px;background:rgb(255, 255, 255);margin:0px;}"
    "QScrollBar::handle:vertical{background:rgb(195, 195, 195);min-height:20px;margin:0px 1px 0px 2px;"
    "border-radius:3px;}"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical{height:0px;}"
    "QScrollBar:horizontal{height:9px;background:rgb(255, 255, 255);margin:0px;}"
    "QScrollBar::handle:horizontal{background:rgb(195, 195, 195);min-width:20px;margin:2px 0px 1px 0px;"
    "border-radius:3px;}"
    "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal{width:0px;}";

} // namespace

ScrollAreaCellForm::ScrollAreaCellForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Form)
{
    setObjectName(QStringLiteral("ScrollAreaCellForm"));
    resize(678, 458);
    setWindowTitle(QStringLiteral("Form"));

    ui->verticalLayout = new QVBoxLayout(this);
    ui->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui->verticalLayout->setSpacing(0);
    ui->verticalLayout->setContentsMargins(0, 0, 0, 0);

    ui->scrollArea = new QScrollArea(this);
    ui->scrollArea->setObjectName(QStringLiteral("scrollArea"));
    ui->scrollArea->setAccessibleName(QStringLiteral("题目"));
    ui->scrollArea->setMinimumSize(500, 0);
    // A permanent scroll bar keeps the width for the text the same for short and long questions.
    ui->scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui->scrollArea->setWidgetResizable(true);
    // The question inside is the Tab stop; the area itself has nothing for
    // the arrows to do (a question scrolls into view as its parts take the
    // focus).
    ui->scrollArea->setFocusPolicy(Qt::NoFocus);

    // Created without a parent; setWidget below makes the scroll area its owner. Its layout has to
    // exist before that call, or the contents may not show.
    ui->scrollAreaWidgetContents = new QWidget();
    ui->scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    ui->scrollAreaWidgetContents->setGeometry(0, 0, 667, 457);
    ui->verticalLayout_add = new QVBoxLayout(ui->scrollAreaWidgetContents);
    ui->verticalLayout_add->setObjectName(QStringLiteral("verticalLayout_add"));
    ui->scrollArea->setWidget(ui->scrollAreaWidgetContents);
    ui->verticalLayout->addWidget(ui->scrollArea);

    setStyleSheet(QString::fromUtf8(kViewStyle));
}

ScrollAreaCellForm::~ScrollAreaCellForm()
{
    // Needs the layout pointer held in ui, so it runs before ui is deleted.
    clearQuestions();
    delete ui;
}

void ScrollAreaCellForm::setStore(SqliteClass& store)
{
    // Only the address is kept: the store must outlive this view and its cells.
    m_store = &store;
}

void ScrollAreaCellForm::setSkinColor(const QString& colour, int style)
{
    // An existing cell is not recoloured here. fillGroup compares this colour with the one the
    // cell was built with and builds a new cell when they differ.
    m_skinColor = colour;
    // Read again on each call, so a changed setting takes effect the next time the skin is set.
    m_questionFont = ConfigFile::value(QStringLiteral("QuestionCell/questionfont"));
    m_questionColor = ConfigFile::value(QStringLiteral("QuestionCell/questioncolor"));
    // Spliced into style sheets: a value that fails its check is missing.
    m_questionColor = StyleSetting::colour(m_questionColor, QStringLiteral("255,255,255,255"));
    m_questionFont = StyleSetting::fontSize(m_questionFont, QStringLiteral("12"));
    // Style 1 is transparent and ignores the question colour; style 0 paints it. With another
    // value the sheet stays as it was, but questionFont and questionColor still return the new
    // settings.
    if (style == 1) {
        ui->scrollArea->setStyleSheet(
            QStringLiteral("border:0px;background-color: transparent;font: 75 %1pt \"微软雅黑\";").arg(m_questionFont));
    } else if (style == 0) {
        ui->scrollArea->setStyleSheet(QStringLiteral("background-color: rgba(%1);font: 75 %2pt \"微软雅黑\";")
                                          .arg(m_questionColor, m_questionFont));
    }
}

void ScrollAreaCellForm::setFindText(const QString& keyword)
{
    m_searchText = keyword;
}

void ScrollAreaCellForm::setExamMode(int paperMode)
{
    m_paperMode = paperMode;
}

void ScrollAreaCellForm::clearQuestions()
{
    // A layout item does not own its widget, so both are deleted. The cells go at once, not later,
    // which also sets the guarded pointer m_cell to null.
    while (QLayoutItem* item = ui->verticalLayout_add->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void ScrollAreaCellForm::addQuestion(MainQuestion* group, int index, int searchFlag)
{
    // The index counts from 0 and the number on show from 1: index 0 is shown as "1".
    showGroup(group, Use::Review, index, index + 1, QString::number(index + 1), searchFlag);
}

void ScrollAreaCellForm::addTalkQuestion(MainQuestion* group, int index, const QString& numberText, bool revealNow)
{
    // The reveal follows the filling because it acts on the cell now shown. The displayed number
    // is the caller's text and may differ from index + 1.
    showGroup(group, Use::Talk, index, index + 1, numberText, 0);
    if (revealNow)
        showCurrentAnswer();
}

void ScrollAreaCellForm::addExamQuestion(MainQuestion* group, int index)
{
    // Of the three add methods, only this one moves currentIndex.
    m_currentIndex = index;
    showGroup(group, Use::Exam, index, index + 1, QString::number(index + 1), 0);
}

int ScrollAreaCellForm::currentIndex() const
{
    return m_currentIndex;
}

void ScrollAreaCellForm::showGroup(MainQuestion* group, Use use, int index, int number, const QString& numberText,
                                   int searchFlag)
{
    fillGroup(group, use, index, number, numberText, searchFlag);
    QWidget* cell = m_cell.data();
    // There is no cell when the group is null or empty, its type has no cell class, or no store
    // was set.
    if (!cell)
        return;
    // Runs for a refilled cell as well as a new one.
    PracticeKeys::prepareCell(cell);
    if (use == Use::Review)
        return;
    // In an exam room the new question takes the focus from the old one
    // (or from nowhere), and a reader hears it; the answer card and the
    // buttons keep theirs. A room not yet shown or not active gives it the
    // focus when it is.
    // The room's first question takes the focus from wherever the opening
    // window put it (its first button).
    const bool first = !m_focusTaken;
    m_focusTaken = true;
    const QWidget* focus = window()->focusWidget();
    // The focus may be taken when it is nowhere, on the window itself, on something hidden or
    // inside this view. A visible button elsewhere keeps it, except on the first question.
    const bool ours = first || !focus || focus == cell || isAncestorOf(focus) || focus == window() || !focus->isVisible();
    if (!ours)
        return;
    if (focus != cell) {
        // Once the layout has shown it: a hidden widget takes no focus.
        QPointer<ScrollAreaCellForm> view = this;
        // The cell is the timer's context, so the call is dropped if the cell is deleted before it
        // runs; that is why the cell can be captured as a plain pointer while the view needs a
        // guarded one.
        QTimer::singleShot(0, cell, [cell, view, first] {
            // Looked up again, because the user may have moved the focus since the timer was
            // started.
            const QWidget* now = cell->window()->focusWidget();
            const bool free = first || !now || !now->isVisible() || now == cell->window()
                              || (view && view->isAncestorOf(now));
            if (cell->isVisible() && free && now != cell)
                cell->setFocus(Qt::OtherFocusReason);
        });
    } else if (QApplication::focusWidget() == cell) {
        // A refilled cell that already has the focus gets no new focus event, so one is sent to
        // accessibility clients by hand to have the new question read out.
        QAccessibleEvent event(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void ScrollAreaCellForm::fillGroup(MainQuestion* group, Use use, int index, int number, const QString& numberText,
                                   int searchFlag)
{
    const bool review = use == Use::Review;
    const int type = group ? group->queTypeId : 0;
    // Exam papers move from choice question to choice question: the shown
    // choice cell is filled again instead of being rebuilt.
    QuestionCellForm* reused = nullptr;
    // Use and skin must match too, since only a newly built cell is given its colour and
    // connections. The type test also rules out a null group before subQuestions is read.
    if (!review && isChoiceType(type) && !group->subQuestions.isEmpty() && m_cellUse == use
        && m_cellSkin == m_skinColor)
        reused = qobject_cast<QuestionCellForm*>(m_cell.data());
    if (!reused) {
        // Done before the checks below, so a question that cannot be shown leaves an empty view
        // and not the previous question.
        clearQuestions();
        m_cell = nullptr;
    }
    if (!group)
        return;
    if (!m_store) {
        qWarning("ScrollAreaCellForm: no bank handed to the view; the question is not shown");
        return;
    }
    // Set even when the group has no sub-question; a null group leaves the earlier type in place.
    m_shownType = type;
    // Every cell shows the group's first question.
    if (group->subQuestions.isEmpty())
        return;
    SubQuestion* first = group->subQuestions.first();
    const QList<QuestionOption*> options = first->options;
    // Remembered for the reuse test of the next call.
    m_cellUse = use;
    m_cellSkin = m_skinColor;

    if (isChoiceType(type)) {
        QuestionCellForm* cell = reused;
        if (!cell) {
            cell = new QuestionCellForm(*m_store);
            // Colour and connections come before the data, so that a signal sent while the cell is
            // being filled already reaches this view. The other branches keep the same order.
            cell->setSkinColor(m_skinColor);
            connect(cell, &QuestionCellForm::sendState, this, &ScrollAreaCellForm::receiveScrollState);
            connect(cell, &QuestionCellForm::sendChangeError, this, &ScrollAreaCellForm::receiveChangeError);
            ui->verticalLayout_add->addWidget(cell);
            m_cell = cell;
        }
        if (review) {
            cell->setSearchText(m_searchText);
            cell->setQuestionData(number, group, first, options, searchFlag);
        } else {
            // A question at index 4 is handed over as 5 in Talk and as 4 in Exam; whoever handles
            // the reported state has to know which use is on.
            if (use == Use::Talk)
                cell->setNumberedQuestionData(m_paperMode, numberText, number, group, first, options);
            else
                cell->setStemQuestionData(m_paperMode, index, group, first, options);
            if (m_reveal)
                cell->showAnswer();
            // A refilled cell would otherwise open at the scroll position of the question before
            // it.
            if (reused)
                ui->scrollArea->verticalScrollBar()->setValue(0);
        }
    } else if (type == 7) {
        auto* cell = new B1CellForm(*m_store);
        connect(cell, &B1CellForm::sendB1State, this, &ScrollAreaCellForm::receiveScrollState);
        connect(cell, &B1CellForm::sendChangeError, this, &ScrollAreaCellForm::receiveChangeError);
        ui->verticalLayout_add->addWidget(cell);
        m_cell = cell;
        cell->setSkinColor(m_skinColor);
        if (review) {
            cell->setSearchText(m_searchText);
            cell->setQuestion(m_paperMode, numberText, number, group, searchFlag == 1 ? 2 : 0);
        } else {
            // As with the choice cells, Exam passes the index from 0 and Talk the number from 1.
            cell->setQuestion(m_paperMode, numberText, use == Use::Exam ? index : number, group, 1);
        }
    } else if (type == 10 || type == 11 || isFreeTextType(type)) {
        // The three classes are handled through their common base, so connecting and filling are
        // written once. A further plain type needs its class chosen here and its number in the
        // condition above.
        PlainAnswerCell* cell = nullptr;
        if (type == 10)
            cell = new BLANKCellForm(*m_store);
        else if (type == 11)
            cell = new YNCellForm(*m_store);
        else
            cell = new SIMPLE_CASE_EXPLAINECellForm(*m_store);
        connect(cell, &PlainAnswerCell::sendAnswerState, this, &ScrollAreaCellForm::receiveScrollState);
        connect(cell, &PlainAnswerCell::sendChangeError, this, &ScrollAreaCellForm::receiveChangeError);
        ui->verticalLayout_add->addWidget(cell);
        m_cell = cell;
        cell->setSkinColor(m_skinColor);
        if (review) {
            cell->setSearchText(m_searchText);
            cell->setQuestion(number, group, searchFlag);
        } else {
            // Exam papers: nothing stored, the answer reported to the window.
            if (use == Use::Talk)
                cell->setExamQuestion(numberText, number, group);
            else
                cell->setExamQuestion(QString::number(number), index, group);
            if (m_reveal)
                cell->showAnswer();
        }
    }
}

int ScrollAreaCellForm::currentState() const
{
    // Without a cell the state is 0, the same value as for a cell of an unknown class.
    if (!m_cell)
        return 0;
    if (auto* cell = qobject_cast<QuestionCellForm*>(m_cell.data()))
        return cell->answerState();
    if (auto* cell = qobject_cast<B1CellForm*>(m_cell.data()))
        return cell->answerState();
    if (auto* cell = qobject_cast<PlainAnswerCell*>(m_cell.data()))
        return cell->answerState();
    return 0;
}

void ScrollAreaCellForm::showCurrentAnswer()
{
    // Set before the check for a cell, so the reveal can be asked for ahead of the first question.
    // It stays on: fillGroup then shows the answer at once on later choice and plain-answer
    // questions outside Review.
    m_reveal = true;
    if (!m_cell)
        return;
    if (auto* cell = qobject_cast<QuestionCellForm*>(m_cell.data()))
        cell->showAnswer();
    else if (auto* cell = qobject_cast<B1CellForm*>(m_cell.data()))
        cell->showAnswer();
    else if (auto* cell = qobject_cast<PlainAnswerCell*>(m_cell.data()))
        cell->showAnswer();
}

QWidget* ScrollAreaCellForm::currentCell() const
{
    return m_cell.data();
}

int ScrollAreaCellForm::shownType() const
{
    return m_shownType;
}

QString ScrollAreaCellForm::questionFont() const
{
    return m_questionFont;
}

QString ScrollAreaCellForm::questionColor() const
{
    return m_questionColor;
}

void ScrollAreaCellForm::receiveScrollState(int index, int status, QString answer)
{
    // Passed on unchanged; the index is the one the cell reports.
    emit sendScrollState(index, status, answer);
}

void ScrollAreaCellForm::receiveChangeError(int, int questionId, QString questionText)
{
    // Paper mode 2 becomes conType 1, any other mode 0. sender is the cell that raised the signal,
    // and the dialog is placed beside its text; it is only set while the slot runs through a
    // signal. The result is null when the factory gives no dialog.
    m_errorDialog = QuestionErrorReport::open(m_skinColor, m_paperMode == 2 ? 1 : 0, questionId, questionText,
                                              qobject_cast<QWidget*>(sender()));
}
