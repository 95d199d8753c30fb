/*
 * Supplies filled question cells for the practice page and takes them back when it is done with
 * them. take() maps the question type to a kind of cell, uses a kept cell or has make() build one,
 * and then fills it with the question. make() forwards the signals of the different cells to the
 * pool's own, so a listener need not know which kind sent them. giveBack() hides a cell and either
 * keeps it for the next take() or queues it for dropOne(), which deletes queued cells from a
 * timer.
 */
#include "PracticeCellPool.h"

#include "B1CellForm.h"
#include "BLANKCellForm.h"
#include "MainQuestion.h"
#include "QuestionCellForm.h"
#include "SIMPLE_CASE_EXPLAINECellForm.h"
#include "SubQuestion.h"
#include "YNCellForm.h"

#include <QTimer>
#include <QWidget>

namespace {

// The kind of cell a question type is shown in; 0: none.
int cellKind(int typeId)
{
    // Several types share one cell: type 4 gives kind 1, and type 14 gives kind 12. Kind 0 makes
    // make() return null, and take() then returns null too.
    switch (typeId) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
        return 1;
    case 7:
    case 10:
    case 11:
        return typeId;
    case 12:
    case 14:
    case 16:
        return 12;
    default:
        return 0;
    }
}

} // namespace

PracticeCellPool::PracticeCellPool(SqliteClass& store, QWidget* area, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_area(area)
    , m_dropTimer(new QTimer(this))
{
    m_dropTimer->setInterval(0);
    connect(m_dropTimer, &QTimer::timeout, this, &PracticeCellPool::dropOne);
}

// Reaches cells at their next take(); one already in view is recoloured through
// setCellSkinColor().
void PracticeCellPool::setSkinColor(const QString& colour)
{
    m_skinColor = colour;
}

QWidget* PracticeCellPool::make(int kind)
{
    // Made inside the question area: a cell made without parent is styled
    // once alone and again when the area adopts it.
    switch (kind) {
    case 1: {
        auto* cell = new QuestionCellForm(m_store, m_area);
        connect(cell, &QuestionCellForm::sendState, this, &PracticeCellPool::sendState);
        connect(cell, &QuestionCellForm::sendHandedIn, this, &PracticeCellPool::sendHandedIn);
        connect(cell, &QuestionCellForm::sendChangeError, this, [this, cell](int source, int id, QString text) {
            // The reporting cell is remembered before the signal goes on, so it is already known
            // when the receivers run.
            m_reporter = cell;
            emit sendChangeError(source, id, text);
        });
        return cell;
    }
    case 7: {
        auto* cell = new B1CellForm(m_store, m_area);
        // This cell has one signal for both purposes: a change of state also counts as handed in.
        // Slots run in the order of connection, so sendState goes out before sendHandedIn. The
        // plain cells below work the same way, while the choice cell has a separate signal for
        // each.
        connect(cell, &B1CellForm::sendB1State, this, &PracticeCellPool::sendState);
        connect(cell, &B1CellForm::sendB1State, this, &PracticeCellPool::sendHandedIn);
        connect(cell, &B1CellForm::sendChangeError, this, [this, cell](int source, int id, QString text) {
            m_reporter = cell;
            emit sendChangeError(source, id, text);
        });
        return cell;
    }
    case 10:
    case 11:
    case 12: {
        PlainAnswerCell* cell = nullptr;
        if (kind == 10)
            cell = new BLANKCellForm(m_store, m_area);
        else if (kind == 11)
            cell = new YNCellForm(m_store, m_area);
        else
            cell = new SIMPLE_CASE_EXPLAINECellForm(m_store, m_area);
        connect(cell, &PlainAnswerCell::sendAnswerState, this, &PracticeCellPool::sendState);
        connect(cell, &PlainAnswerCell::sendAnswerState, this, &PracticeCellPool::sendHandedIn);
        connect(cell, &PlainAnswerCell::sendChangeError, this, [this, cell](int source, int id, QString text) {
            m_reporter = cell;
            emit sendChangeError(source, id, text);
        });
        return cell;
    }
    default:
        return nullptr;
    }
}

QWidget* PracticeCellPool::take(MainQuestion* group, int number, bool showAnswerAtOnce)
{
    if (!group || group->subQuestions.isEmpty())
        return nullptr;
    const int kind = cellKind(group->queTypeId);
    QList<QWidget*>& kept = m_kept[kind];
    // giveBack() keeps cells of kind 1 alone, so the other kinds are built anew on each call.
    QWidget* cell = kept.isEmpty() ? make(kind) : kept.takeLast();
    if (!cell)
        return nullptr;
    const QString numberText = QString::number(number);
    if (auto* choice = qobject_cast<QuestionCellForm*>(cell)) {
        // A kept cell still has the colour and the answer setting of its last use, so both are set
        // again before it is filled.
        choice->setSkinColor(m_skinColor);
        choice->setShowAnswerAtOnce(showAnswerAtOnce);
        SubQuestion* first = group->subQuestions.first();
        const QList<QuestionOption*> options = first->options;
        choice->setQuestionData(number, group, first, options, 0);
    } else if (auto* b1 = qobject_cast<B1CellForm*>(cell)) {
        b1->setSkinColor(m_skinColor);
        b1->setQuestion(-1, numberText, number, group, 0);
    } else if (auto* plain = qobject_cast<PlainAnswerCell*>(cell)) {
        // The true/false cell is also a PlainAnswerCell, so its extra setting is made inside this
        // branch and the common filling follows.
        if (auto* yn = qobject_cast<YNCellForm*>(cell))
            yn->setShowAnswerAtOnce(showAnswerAtOnce);
        plain->setSkinColor(m_skinColor);
        plain->setQuestion(number, group, 0);
    }
    return cell;
}

// Cells of other kinds have no such setting and are left unchanged.
void PracticeCellPool::setShowAnswerAtOnce(QWidget* cell, bool on)
{
    if (auto* choice = qobject_cast<QuestionCellForm*>(cell))
        choice->setShowAnswerAtOnce(on);
    else if (auto* yn = qobject_cast<YNCellForm*>(cell))
        yn->setShowAnswerAtOnce(on);
}

void PracticeCellPool::setCellSkinColor(QWidget* cell, const QString& colour)
{
    if (auto* choice = qobject_cast<QuestionCellForm*>(cell))
        choice->setSkinColor(colour);
    else if (auto* b1 = qobject_cast<B1CellForm*>(cell))
        b1->setSkinColor(colour);
    else if (auto* plain = qobject_cast<PlainAnswerCell*>(cell))
        plain->setSkinColor(colour);
}

void PracticeCellPool::giveBack(QWidget* cell)
{
    if (!cell)
        return;
    auto* choice = qobject_cast<QuestionCellForm*>(cell);
    // Handed in while it still holds its question, before it can be kept and filled with another.
    if (choice)
        choice->handIn();
    cell->hide();
    // Only the choice cell is made to be filled again; the others are
    // dropped, after the page has been drawn.
    if (choice && !choice->isNoteOpen()) {
        m_kept[1].append(cell);
        return;
    }
    // A choice cell with its note open also ends up here, so take() cannot give it a new question
    // in the meantime.
    m_dropped.append(cell);
    if (!m_dropTimer->isActive())
        m_dropTimer->start();
}

void PracticeCellPool::dropOne()
{
    // One a turn of the event loop: the page in view is drawn first.
    if (m_dropped.isEmpty()) {
        // The timer stops on the turn after the last deletion: three queued cells take three
        // timeouts, and a fourth finds the list empty.
        m_dropTimer->stop();
        return;
    }
    delete m_dropped.takeFirst().data();
}

int PracticeCellPool::keptCount() const
{
    // Cells in use and cells waiting to be deleted are not counted.
    int count = 0;
    for (const QList<QWidget*>& kept : m_kept)
        count += kept.size();
    return count;
}
