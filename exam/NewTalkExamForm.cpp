/*
 * Runs the exam window from the drawing of the paper to the moves between its questions. partsRead
 * makes the cards, receiveTalkQuestion fills parts and cards list by list, and receiveTalkError
 * drops what stayed empty and opens the paper. From then on a move hands a snapshot from
 * position() to ExamRules, and the decision that comes back ends in a notice, a click on a card or
 * the entry of a part. A flag in the store marks the room as taken from construction until an
 * accepted close or destruction.
 */
#include "NewTalkExamForm.h"

#include "DataToUiThreadClass.h"
#include "ExamPaperSteps.h"
#include "MainQuestion.h"
#include "NewTalkExamCell.h"
#include "PaperAssembly.h"
#include "PaperPart.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "ui_NewTalkExamForm.h"

#include <QCloseEvent>
#include <QDebug>

NewTalkExamForm::NewTalkExamForm(SqliteClass& store, QWidget* parent)
    : ExamPaperWindow(store, ClockRule::HandsInAtZero, 2, parent)
    , ui(new Ui::NewTalkExamForm)
{
    ui->setupUi(this);
    // The view pointers exist only after setupUi, so the base class can receive them no earlier
    // than here.
    attachView({ui->widget_cellform, ui->label_time, ui->progress_time, ui->label_question_count,
                ui->progress_question_count, ui->label});
    ui->label_time->setText(ExamClock::placeholderText());
    m_store.setTalkExamOpen(true);
}

NewTalkExamForm::~NewTalkExamForm()
{
    delete ui;
    // A window destroyed without being closed still frees the room.
    m_store.setTalkExamOpen(false);
}

bool NewTalkExamForm::isOpen(SqliteClass& store)
{
    return store.isTalkExamOpen();
}

void NewTalkExamForm::addCardPart(const PaperPart* part)
{
    auto* card = new NewTalkExamCell();
    connect(card, &NewTalkExamCell::sendNewTalkExam, this, &NewTalkExamForm::receiveNewTalkExam);
    card->setTitle(part->name);
    ui->verticalLayout->addWidget(card, 0, Qt::AlignTop);
    m_cards << card;
}

QList<PaperPart*> NewTalkExamForm::dialogueParts(int kind)
{
    QString error;
    const int type4Groups = m_store.selectCateListCountByType(4, &error);
    // A failed query gives a negative count; it is logged and then treated like a bank without
    // type-4 groups, so the case-analysis part becomes type 3.
    if (type4Groups < 0)
        qDebug() << QStringLiteral("[Error:]") + error;
    const bool hasType4 = type4Groups > 0;
    return PaperAssembly::dialogueParts(kind, hasType4, ExamPaperSteps::storeTypes(m_store));
}

void NewTalkExamForm::partsRead(DrawTask task)
{
    m_labelIndex = 0;
    m_store.setTalkExamOpen(true);
    // The reordering comes before the cards are made, because cards are stacked in list order and
    // receiveTalkQuestion pairs them with parts by position.
    if (task == PredictedTask)
        PaperAssembly::reorderPredicted(m_paperParts);
    // Every part has its card from the start.
    for (const PaperPart* part : qAsConst(m_paperParts))
        addCardPart(part);
}

void NewTalkExamForm::receiveTalkQuestion(int queTypeId, QList<MainQuestion*> questions)
{
    // The index returned by placeOnCard is carried on to the next list of the same type and starts
    // again at 0 when the type changes. A last type of -1 means that no list has been placed yet.
    if (m_lastType != -1 && m_lastType != queTypeId)
        m_labelIndex = 0;
    const int partIndex = [&] {
        for (int i = 0; i < m_keptParts.size(); ++i) {
            if (m_keptParts.at(i)->queTypeId == queTypeId)
                return i;
        }
        return -1;
    }();
    // Lists that come after the paper is ready are dropped as well, so an open paper does not
    // grow.
    if (m_ready || partIndex < 0 || partIndex >= m_cards.size()) {
        // No part of this paper takes the list.
        qDeleteAll(questions);
        return;
    }
    PaperPart* part = m_keptParts.at(partIndex);
    NewTalkExamCell* card = m_cards.at(partIndex);
    part->groups << questions;
    m_labelIndex = ExamPaperSteps::placeOnCard(m_numbering, card, queTypeId, questions, m_labelIndex);
    m_lastType = queTypeId;
}

void NewTalkExamForm::receiveTalkError(int result)
{
    // When endDrawing returns false, the parts and cards stay as they are and no paper is opened.
    if (!endDrawing(result))
        return;
    m_keptParts.clear();
    for (PaperPart* part : qAsConst(m_paperParts)) {
        if (!part->groups.isEmpty())
            m_keptParts << part;
    }
    // Parts are kept by their questions and cards by their buttons, in two separate passes. Both
    // lists must end up with the same length and order, because the moves use one part index for
    // m_keptParts and m_cardParts alike.
    m_cardParts.clear();
    for (NewTalkExamCell* card : qAsConst(m_cards)) {
        if (card->labelCount() > 0)
            m_cardParts << card;
        else
            delete card;
    }
    // The empty cards were deleted above, so m_cards must give up its pointers to them too.
    m_cards = m_cardParts;
    m_clock = ExamClock(m_talkExamKind);
    openPaper();
}

ExamRules::Position NewTalkExamForm::position() const
{
    ExamRules::Position at;
    at.part = m_currentPart;
    at.index = m_currentIndex;
    // value() gives null for an index outside the list, so without a current part the size and
    // type keep their defaults.
    if (const PaperPart* part = m_keptParts.value(m_currentPart)) {
        at.partSize = part->groups.size();
        at.partType = part->queTypeId;
    }
    const MainQuestion* q = questionAt(m_currentPart, m_currentIndex);
    // Only the first sub-question's answer is passed to the rules.
    if (q && !q->subQuestions.isEmpty())
        at.answer = q->subQuestions.first()->userAnswer;
    at.partCount = m_keptParts.size();
    at.highestEntered = m_highestPart;
    at.submitted = m_submitted;
    return at;
}

bool NewTalkExamForm::allowsMove(int part, int index)
{
    const ExamRules::Decision decision = ExamRules::select(position(), part, index);
    // The move itself is refused here even when the part may be entered: enterPart asks first, and
    // receiveNextSignal then shows the part's first question.
    if (decision.action == ExamRules::EnterPart) {
        enterPart(part);
        return false;
    }
    if (decision.action == ExamRules::Refuse) {
        showNotice(decision.notice);
        return false;
    }
    return true;
}

void NewTalkExamForm::enterPart(int part)
{
    if (part <= 0 || part >= m_cardParts.size())
        return;
    const MainQuestion* current = questionAt(m_currentPart, m_currentIndex);
    // A missing question, or one without sub-questions, counts as unanswered.
    const bool currentUnanswered = !current || current->subQuestions.isEmpty()
                                   || current->subQuestions.first()->userStatus == 0;
    QList<bool> unfinished;
    // There is one flag for each part before the target: for part 2 the list holds the flags of
    // parts 0 and 1. A part is unfinished while its card still has a button in state 0.
    for (int i = 0; i < part; ++i)
        unfinished << !m_cardParts.at(i)->unansweredNumbers().isEmpty();
    const int named = ExamRules::refusedEntryPart(m_currentPart, part, unfinished, currentUnanswered);
    // A result of 0 or more is the index of the part to name in the refusal; a negative one lets
    // the entry go on.
    if (named >= 0) {
        showNotice(ExamRules::enterPartRefusal(m_keptParts.at(named)->name, m_keptParts.at(part)->name));
        return;
    }
    askToEnterPart(part);
}

void NewTalkExamForm::receiveNextSignal(int part)
{
    if (!m_ready || part < 0 || part >= m_cardParts.size())
        return;
    m_currentIndex = 0;
    // position() reports the highest part and the current index to the rules, so both are set
    // before the click on button 0 asks for a move.
    m_highestPart = part;
    focusNextQuestion();
    m_cardParts.at(part)->clickLabel(0);
}

void NewTalkExamForm::on_btn_last_clicked()
{
    if (!m_ready || m_cardParts.isEmpty())
        return;
    const ExamRules::Decision decision = ExamRules::previous(position());
    switch (decision.action) {
    case ExamRules::Refuse:
        showNotice(decision.notice);
        break;
    case ExamRules::RequestPreviousPart: {
        const int part = m_currentPart - 1;
        NewTalkExamCell* card = m_cardParts.at(part);
        // Calls the slot with the values that the card's last button would send: a card with 15
        // buttons gives index 14 and that button's text.
        receiveNewTalkExam(part, card->labelCount() - 1, card->lastLabelText());
        break;
    }
    case ExamRules::ShowPrevious:
        m_cardParts.at(m_currentPart)->clickLabel(m_currentIndex - 1);
        break;
    default:
        break;
    }
}

void NewTalkExamForm::on_btn_next_clicked()
{
    if (!m_ready || m_cardParts.isEmpty())
        return;
    const ExamRules::Decision decision = ExamRules::next(position());
    switch (decision.action) {
    case ExamRules::Refuse:
        showNotice(decision.notice);
        break;
    case ExamRules::ShowNext:
        m_cardParts.at(m_currentPart)->clickLabel(m_currentIndex + 1);
        break;
    case ExamRules::Submit:
        on_btn_submit_clicked();
        break;
    // This goes straight to the next part's first question, whereas EnterPart below first checks
    // for unfinished parts and asks the candidate.
    case ExamRules::ShowNextPartFirst: {
        const int part = m_currentPart + 1;
        receiveNewTalkExam(part, 0, m_cardParts.at(part)->firstLabelText());
        break;
    }
    case ExamRules::EnterPart:
        enterPart(m_currentPart + 1);
        break;
    default:
        break;
    }
}

void NewTalkExamForm::closeEvent(QCloseEvent* event)
{
    ExamPaperWindow::closeEvent(event);
    // A refused close leaves the window in use, so the flag is cleared only once the event is
    // accepted.
    if (event->isAccepted())
        m_store.setTalkExamOpen(false);
}
