/*
 * Runs the plainer exam window, whose cards are made on demand. While the paper is drawn,
 * receiveTalkQuestion finds the part by its type and cardOf supplies the card from a hash keyed by
 * part; receiveTalkError then turns the hash into a list in paper order and opens the paper. After
 * that m_highestPart alone decides which part can be moved in, and it rises when receiveNextSignal
 * enters a later part.
 */
#include "NewTalkExamForm2.h"

#include "ExamPaperSteps.h"
#include "MainQuestion.h"
#include "NewTalkExamCell.h"
#include "PaperAssembly.h"
#include "PaperPart.h"
#include "ui_NewTalkExamForm2.h"

NewTalkExamForm2::NewTalkExamForm2(SqliteClass& store, QWidget* parent)
    : ExamPaperWindow(store, ClockRule::StopsAtZero, 1, parent)
    , ui(new Ui::NewTalkExamForm2)
{
    ui->setupUi(this);
    attachView({ui->widget_cellform, ui->label_time, ui->progress_time, ui->label_question_count,
                ui->progress_question_count, ui->label});
    ui->label_time->setText(m_clock.text());
}

NewTalkExamForm2::~NewTalkExamForm2()
{
    delete ui;
}

QList<PaperPart*> NewTalkExamForm2::dialogueParts(int kind)
{
    m_clock = ExamClock(kind);
    return PaperAssembly::secondDialogueParts(kind, ExamPaperSteps::storeTypes(m_store));
}

NewTalkExamCell* NewTalkExamForm2::cardOf(PaperPart* part)
{
    if (NewTalkExamCell* card = m_cards.value(part))
        return card;
    // Cards appear as their parts receive questions, but stand in paper order.
    const int partIndex = m_keptParts.indexOf(part);
    // Counts the earlier parts that already have a card. If part 2 comes when only part 0 has one,
    // it is placed at 1; part 1, arriving later, also gets 1 and so lands between them.
    int position = 0;
    for (int i = 0; i < partIndex; ++i) {
        if (m_cards.contains(m_keptParts.at(i)))
            ++position;
    }
    auto* card = new NewTalkExamCell();
    connect(card, &NewTalkExamCell::sendNewTalkExam, this, &NewTalkExamForm2::receiveNewTalkExam);
    card->setTitle(part->name);
    ui->verticalLayout->insertWidget(position, card, partIndex, Qt::AlignTop);
    m_cards.insert(part, card);
    return card;
}

void NewTalkExamForm2::receiveTalkQuestion(int queTypeId, QList<MainQuestion*> questions)
{
    PaperPart* part = nullptr;
    for (PaperPart* candidate : qAsConst(m_keptParts)) {
        if (candidate->queTypeId == queTypeId) {
            part = candidate;
            break;
        }
    }
    // An empty list makes no card, so a card exists only for a part that received questions, and
    // receiveTalkError can look one up for each part it keeps.
    if (m_ready || !part || questions.isEmpty()) {
        // No part of this paper takes the list.
        qDeleteAll(questions);
        return;
    }
    NewTalkExamCell* card = cardOf(part);
    part->groups << questions;
    // Buttons are numbered by their position within the part.
    ExamPaperSteps::placeOnCard(m_numbering, card, queTypeId, questions, card->labelCount());
}

void NewTalkExamForm2::receiveTalkError(int result)
{
    if (!endDrawing(result))
        return;
    m_keptParts.clear();
    m_cardParts.clear();
    for (PaperPart* part : qAsConst(m_paperParts)) {
        // Skipping the part here keeps m_keptParts and m_cardParts in step, so one index serves
        // both.
        if (part->groups.isEmpty())
            continue;
        m_keptParts << part;
        m_cardParts << m_cards.value(part);
    }
    // Only the lookup is emptied; the cards live on in the layout and in m_cardParts.
    m_cards.clear();
    openPaper();
}

bool NewTalkExamForm2::allowsMove(int part, int)
{
    // The only rule: later parts are asked for, earlier ones are closed.
    if (part > m_highestPart)
        enterPart(part);
    // With m_highestPart at 1, a click in part 1 goes through, one in part 0 is refused without a
    // notice, and one in part 2 leads to the question in enterPart.
    return part == m_highestPart;
}

void NewTalkExamForm2::enterPart(int part)
{
    if (part <= 0 || part >= m_cardParts.size())
        return;
    askToEnterPart(part);
}

void NewTalkExamForm2::receiveNextSignal(int part)
{
    if (!m_ready || part < 0 || part >= m_cardParts.size())
        return;
    // The confirmed part becomes the current one, at its first question,
    // also when it lies further on than the next.
    m_highestPart = qMax(m_highestPart, part);
    focusNextQuestion();
    // The click follows the change of m_highestPart, because allowsMove accepts no other part.
    m_cardParts.at(part)->clickLabel(0);
}

void NewTalkExamForm2::on_btn_last_clicked()
{
    // Index 0 is the end of the way back, as earlier parts are closed.
    if (!m_ready || m_currentIndex <= 0)
        return;
    m_cardParts.at(m_currentPart)->clickLabel(m_currentIndex - 1);
}

void NewTalkExamForm2::on_btn_next_clicked()
{
    if (!m_ready)
        return;
    // In a part of 25 questions index 24 is the last: from there the next part is asked for, and
    // in the last part nothing happens.
    if (m_currentIndex < m_keptParts.at(m_currentPart)->groups.size() - 1)
        m_cardParts.at(m_currentPart)->clickLabel(m_currentIndex + 1);
    else if (m_currentPart < m_keptParts.size() - 1)
        enterPart(m_currentPart + 1);
}
