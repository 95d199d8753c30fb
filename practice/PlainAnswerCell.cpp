/*
 * Holds the common machinery of the cells that show a single question with a plain answer. A
 * subclass builds its form and passes its widgets to setUpWidgets(), which must run before a
 * colour or question is set. setQuestion() and setExamQuestion() choose the display mode and
 * index, then fill() renders the question and asks the subclass to restore the earlier answer. New
 * answers go through storeAnswer() in practice or reportExamAnswer() on an exam paper, and both
 * keep the answer and its state for showAnswer() and later reports.
 */
#include "PlainAnswerCell.h"

#include "AnswerReadout.h"
#include "ButtonRowLayout.h"
#include "CellActionButtons.h"
#include "CellButtonStyle.h"
#include "CellHead.h"
#include "CellStore.h"
#include "MainQuestion.h"
#include "QuestionTextRendering.h"
#include "QuestionType.h"
#include "SqliteClass.h"
#include "SubQuestion.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

PlainAnswerCell::PlainAnswerCell(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
}

PlainAnswerCell::~PlainAnswerCell() = default;

namespace {

// The layout that places `widget`, inside whichever widget holds it.
QLayout* layoutOf(QWidget* widget)
{
    // The search starts at the parent's top layout, because the widget may sit in a layout nested
    // inside it. A null widget, or one without a parent, gives null.
    QWidget* parent = widget ? widget->parentWidget() : nullptr;
    return parent ? ButtonRowLayout::holding(parent->layout(), widget) : nullptr;
}

} // namespace

void PlainAnswerCell::setUpWidgets(const Widgets& widgets, Qt::TextFormat rightAnswerFormat)
{
    m_w = widgets;
    m_actions = std::make_unique<CellActionButtons>(m_store, m_w.showAnswer, m_w.mark, m_w.note, m_w.error,
                                                    CellButtonStyle::HoverKeepsColour);
    // Both lines stay hidden until showAnswer(); fill() writes their text beforehand.
    m_w.rightAnswer->hide();
    m_w.prompt->hide();
    // Only the fill-in cell sends error reports; the others keep theirs hidden.
    m_w.error->setVisible(offersErrorReport());
    m_w.title->setWordWrap(true);
    m_w.prompt->setWordWrap(true);
    m_w.rightAnswer->setWordWrap(true);
    m_w.typeName->setTextFormat(Qt::RichText);
    m_w.title->setTextFormat(Qt::RichText);
    m_w.prompt->setTextFormat(Qt::RichText);
    m_w.rightAnswer->setTextFormat(rightAnswerFormat);
    // The answer and explanation lines start where the choice cell's do,
    // clear of the sidebar's pull-tab at the page's left edge.
    if (QLayout* lines = ButtonRowLayout::holding(layout(), m_w.rightAnswer)) {
        QMargins margins = lines->contentsMargins();
        margins.setLeft(AnswerIndent);
        lines->setContentsMargins(margins);
    }
    // The title stands under the head, as on the choice cells: nothing
    // starts on the cell's frame.
    if (QLayout* head = layoutOf(m_w.title)) {
        QMargins margins = head->contentsMargins();
        // The head's own margin goes first, so that the indent below puts the title at 70 pixels
        // and not at 70 plus that margin.
        margins.setLeft(0);
        head->setContentsMargins(margins);
    }
    indent(m_w.title, AnswerIndent);
    // The question type heads the question, as on the choice cells.
    m_typeHeading = new QLabel(this);
    m_typeHeading->setObjectName(QStringLiteral("label_typename"));
    m_typeHeading->setTextFormat(Qt::PlainText);
    m_typeHeading->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // The heading goes directly after the number. If the number is not in a box layout, the label
    // remains a child of the cell without a place in that row.
    if (auto* row = qobject_cast<QBoxLayout*>(layoutOf(m_w.number)))
        row->insertWidget(row->indexOf(m_w.number) + 1, m_typeHeading);
    CellHead::arrange(m_w.number, m_typeHeading, m_w.typeName, AnswerIndent);
    connect(m_w.note, &QPushButton::clicked, this, &PlainAnswerCell::receiveNoteButton);
}

// Wraps the widget in a row of its own that begins with `by` pixels of space. The position is read
// before the widget is removed, so the new row takes the same place among its neighbours. A widget
// outside a box layout is left as it is.
void PlainAnswerCell::indent(QWidget* widget, int by)
{
    auto* box = qobject_cast<QBoxLayout*>(layoutOf(widget));
    if (!box)
        return;
    const int at = box->indexOf(widget);
    box->removeWidget(widget);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(by);
    row->addWidget(widget);
    box->insertLayout(at, row);
}

QString PlainAnswerCell::buttonStyle(const QString& colour, bool filled)
{
    return CellButtonStyle::style(colour, filled, CellButtonStyle::HoverKeepsColour);
}

void PlainAnswerCell::setSkinColor(const QString& colour)
{
    m_actions->setSkinColor(colour);
    m_w.number->setStyleSheet(CellButtonStyle::numberLabelStyle(colour));
    m_typeHeading->setStyleSheet(CellButtonStyle::typeNameLabelStyle(colour));
    styleOwnWidgets(colour);
}

// Only stores the keyword. fill() does the marking, so this has to come before setQuestion() with
// searchFlag 1.
void PlainAnswerCell::setSearchText(const QString& keyword)
{
    m_searchText = keyword;
}

void PlainAnswerCell::setQuestion(int number, MainQuestion* group, int searchFlag)
{
    // A searchFlag of 1 gives mode 2, and other values give practice. The index counts from zero:
    // question number 5 reports its answers with index 4.
    m_displayMode = searchFlag == 1 ? 2 : 0;
    m_index = number - 1;
    m_w.number->setText(QString::number(number));
    const QString typeName = group && group->queType ? group->queType->queTypeName : QString();
    m_typeHeading->setText(typeName.isEmpty() ? QString() : QStringLiteral("[%1]").arg(typeName));
    m_typeHeading->setVisible(!typeName.isEmpty());
    m_w.error->setVisible(offersErrorReport());
    fill(group);
}

// The number is display text here, so the index that answers carry is passed separately and not
// worked out from it.
void PlainAnswerCell::setExamQuestion(const QString& numberText, int index, MainQuestion* group)
{
    m_displayMode = 1;
    m_index = index;
    m_w.number->setText(numberText);
    m_typeHeading->hide();
    // An exam paper keeps no favourites or notes and shows no answer early.
    m_w.showAnswer->hide();
    m_w.mark->hide();
    m_w.note->hide();
    m_w.error->hide();
    fill(group);
}

// Shows the first sub-question only. A null or empty group returns early, leaving the texts and
// the answer of the previous question in place.
void PlainAnswerCell::fill(MainQuestion* group)
{
    if (!group || group->subQuestions.isEmpty())
        return;
    const SubQuestion* q = group->subQuestions.first();
    QuestionTextRendering rendering(m_store.getDBPath());
    AnswerReadout::clear(this);

    CellHead::setStem(m_w.typeName, rendering.imageTagsToHtml(stemText(group), 0));
    QString title = rendering.imageTagsToHtml(q->queText, 0);
    if (m_displayMode == 2)
        title = rendering.highlightKeyword(title, m_searchText);
    m_w.title->setText(title);

    m_questionId = q->queId;
    m_questionText = q->queText;
    m_rightAnswer = q->answer;
    m_explanation = q->prompt;
    m_w.prompt->setText(QStringLiteral("解析:%1").arg(rendering.imageTagsToHtml(m_explanation, 0)));
    m_w.rightAnswer->setText(QStringLiteral("正确答案: %1").arg(rightAnswerLine(m_rightAnswer)));

    m_userAnswer = q->userAnswer;
    // Restoring an answer can change the cell's input widgets. The flag lets the subclass tell
    // those changes from the user's through isFilling(), so that they are not taken as new
    // answers.
    m_filling = true;
    m_answerState = restoreAnswer(q);
    m_filling = false;
    m_actions->setFavourite(q->userFav);
    m_actions->setNote(q->userNote, true);
}

void PlainAnswerCell::showAnswer()
{
    m_w.rightAnswer->show();
    // The label's text starts with "解析:" even when there is no explanation, so the raw text is
    // tested instead.
    if (!m_explanation.isEmpty())
        m_w.prompt->show();
    // A submitted exam paper is locked.
    if (m_displayMode == 1)
        lockAnswer();
    AnswerReadout::tell(this, [this] {
        return AnswerReadout::verdict(m_answerState, m_w.rightAnswer->text(), m_displayMode == 1);
    });
}

int PlainAnswerCell::answerState() const
{
    return m_answerState;
}

int PlainAnswerCell::displayMode() const
{
    return m_displayMode;
}

// The bank is written before the members change. On a refusal m_userAnswer and m_answerState
// therefore still hold the previous answer, which is shown and reported again. On success nothing
// is emitted here: the caller has to report the new state itself.
bool PlainAnswerCell::storeAnswer(const QString& answer, int status)
{
    if (!CellStore(m_store).writeAnswer(m_questionId, answer, status)) {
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

void PlainAnswerCell::on_pushButton_error_clicked()
{
    // The same conditions that decide whether the button is visible are checked again, so the slot
    // sends nothing on an exam paper or from a cell without error reports.
    if (offersErrorReport() && !isExam())
        emit sendChangeError(0, m_questionId, m_questionText);
}

void PlainAnswerCell::on_pushButton_mark_clicked()
{
    m_actions->toggleFavourite(m_questionId);
}

void PlainAnswerCell::receiveNoteButton(bool)
{
    // The slot is named as a string, so its signature must stay in step with receiveSaveNote(); a
    // mismatch shows up only at run time.
    m_actions->openNote(this, SLOT(receiveSaveNote(QString)), m_questionId);
}

void PlainAnswerCell::receiveSaveNote(QString note)
{
    m_actions->saveNote(m_questionId, note);
}
