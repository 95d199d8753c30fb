#include "NewTalkExamForm2.h"

#include "Calculator.h"
#include "DataToUiThreadClass.h"
#include "ExamGrading.h"
#include "ExamPaperSteps.h"
#include "ExamReviewNotes.h"
#include "ExamRoomKeys.h"
#include "HelpDialog.h"
#include "MainQuestion.h"
#include "MyMessageBox.h"
#include "NewTalkExamCell.h"
#include "PaperAssembly.h"
#include "PaperPart.h"
#include "QuestionTypeTipDialog.h"
#include "QuestionTypeTipDialog2.h"
#include "QuestionTypeTipDialog3.h"
#include "QuestionTypeTipDialog4.h"
#include "SqliteClass.h"
#include "ViewReport.h"
#include "WaitingForm.h"
#include "ui_NewTalkExamForm2.h"

#include <QDebug>
#include <QTimer>

namespace {

const int kDialogueTask = 7;
const int kPredictedTask = 15;
const int kMockTask = 16;

} // namespace

NewTalkExamForm2::NewTalkExamForm2(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::NewTalkExamForm2)
{
    ui->setupUi(this);
    new ExamRoomKeys(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui->label_time->setText(m_clock.text());

    m_worker = new DataToUiThreadClass;
    connect(m_worker, &DataToUiThreadClass::sendTalkError, this, &NewTalkExamForm2::receiveTalkError);
    connect(m_worker, &DataToUiThreadClass::sendTalkQuesion, this, &NewTalkExamForm2::receiveTalkQuestion);
    connect(ui->widget_cellform, &ScrollAreaCellForm::sendScrollState, this, &NewTalkExamForm2::receiveState);
}

NewTalkExamForm2::~NewTalkExamForm2()
{
    if (m_worker) {
        // Drops the questions not yet delivered, with their records.
        m_worker->stop();
        delete m_worker;
    }
    delete m_messageBox;
    // The view must let go of the shown question before the paper goes.
    ui->widget_cellform->clearQuestions();
    // Every part is the window's own, mock-exam parts included (copies).
    ExamPaperSteps::freeParts(m_paperParts);
    qDeleteAll(TempNewTalkExamCellList);
    delete m_help.data();
    delete m_timer;
    delete m_viewer.data();
    delete ui;
}

void NewTalkExamForm2::setSkinColor(const QString& colour)
{
    m_skinColor = colour;
    ui->widget_cellform->setSkinColor(colour, 0);
    ui->widget_cellform->setStyleSheet(QStringLiteral("background-color:rgb(255,255,255,255)"));
}

bool NewTalkExamForm2::beginPaper(int mode)
{
    if (m_started)
        return false;
    m_started = true;
    m_paperMode = mode;
    if (mode == 1)
        setWindowTitle(QStringLiteral("模拟考场"));
    else if (mode == 2)
        setWindowTitle(QStringLiteral("押题版"));
    m_numbering.reset();
    m_answered = 0;
    if (!m_waiting)
        m_waiting = new WaitingForm(this);
    m_waiting->setGeometry(0, 0, width(), height());
    m_waiting->show();
    m_waiting->raise();
    return true;
}

void NewTalkExamForm2::startWorker()
{
    m_keptParts = m_paperParts;
    m_worker->start();
}

void NewTalkExamForm2::startTalkExam(int kind)
{
    if (!beginPaper(0))
        return;
    m_talkExamKind = kind;
    m_clock = ExamClock(kind);
    m_paperParts = PaperAssembly::secondDialogueParts(kind, ExamPaperSteps::storeTypes());
    m_worker->setTaskTypeList(kDialogueTask, m_paperParts);
    startWorker();
}

void NewTalkExamForm2::startMockExam(const QList<PaperPart*>& rows)
{
    if (!beginPaper(1))
        return;
    SqliteClass* store = SqliteClass::getInstance();
    m_paperParts = PaperAssembly::mockParts(rows, [store](int typeId) { return store->isQueTypeUsed(typeId); });
    m_worker->setTaskTypeList(kMockTask, m_paperParts);
    startWorker();
}

void NewTalkExamForm2::startPredictedPaper(int cateId, int mode)
{
    if (!beginPaper(mode))
        return;
    ui->widget_cellform->setExamMode(mode);
    SqliteClass* store = SqliteClass::getInstance();
    if (store->selectYtQueTypes(m_paperParts, cateId) < 0)
        qDebug() << store->getErrorText();
    QList<int> typeIds;
    for (const PaperPart* part : qAsConst(m_paperParts))
        typeIds << part->queTypeId;
    m_worker->setTask(kPredictedTask, cateId);
    m_worker->setTaskIdList(typeIds);
    startWorker();
}

NewTalkExamCell* NewTalkExamForm2::cardOf(PaperPart* part)
{
    if (NewTalkExamCell* card = m_cards.value(part))
        return card;
    // Cards appear as their parts receive questions, but stand in paper order.
    const int partIndex = m_keptParts.indexOf(part);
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
    if (m_ready || !part || questions.isEmpty()) {
        // No part of this paper takes the list.
        qDeleteAll(questions);
        return;
    }
    NewTalkExamCell* card = cardOf(part);
    part->groups << questions;
    // Buttons are numbered by their position within the part.
    ExamPaperSteps::placeOnCard(m_numbering, card, queTypeId, questions, card->labelCount());
    m_lastType = queTypeId;
}

void NewTalkExamForm2::receiveTalkError(int result)
{
    if (m_ready)
        return;
    if (result == -1)
        qDebug() << SqliteClass::getInstance()->getErrorText();
    if (m_waiting)
        m_waiting->close();
    if (m_worker) {
        // Not deleted inside its own delivery.
        m_worker->stop();
        m_worker->deleteLater();
        m_worker = nullptr;
    }

    m_keptParts.clear();
    TempNewTalkExamCellList.clear();
    for (PaperPart* part : qAsConst(m_paperParts)) {
        if (part->groups.isEmpty())
            continue;
        m_keptParts << part;
        TempNewTalkExamCellList << m_cards.value(part);
    }
    m_cards.clear();
    m_total = ExamGrading::questionCount(m_keptParts);
    m_ready = true;

    ui->label_time->setText(m_clock.text());
    ui->progress_time->setRange(0, m_clock.totalSeconds());
    ui->progress_time->setValue(m_clock.remainingSeconds());
    ui->label_question_count->setText(ExamGrading::progressText(m_total, m_answered));
    ui->progress_question_count->setRange(0, m_total);
    ui->progress_question_count->setValue(m_answered);

    QStringList names;
    QStringList descriptions;
    for (int i = 0; i < TempNewTalkExamCellList.size(); ++i) {
        TempNewTalkExamCellList.at(i)->setPartIndex(i);
        names << m_keptParts.at(i)->name;
        descriptions << m_keptParts.at(i)->memo;
    }
    if (m_total == 0) {
        ExamPaperSteps::showPaperEmpty(m_messageBox, this);
        return;
    }
    m_timer = new QTimer;
    connect(m_timer, &QTimer::timeout, this, &NewTalkExamForm2::receiveTimeOut);
    m_timer->start(1000);
    TempNewTalkExamCellList.first()->clickLabel(0);
    m_tipDialog = new QuestionTypeTipDialog();
    m_tipDialog->setPartNames(names);
    m_tipDialog->setTypeDescriptions(descriptions);
    m_tipDialog->show();
}

void NewTalkExamForm2::receiveNewTalkExam(int part, int index, QString number)
{
    MainQuestion* chosen = ExamPaperSteps::questionAt(m_keptParts, part, index);
    if (!m_ready || !chosen)
        return;
    // Before submission the only rule: later parts are asked for, earlier
    // ones are closed.
    if (!m_submitted && part > m_highestPart) {
        enterPart(part);
        return;
    }
    if (!m_submitted && part < m_highestPart)
        return;
    m_currentPart = part;
    m_currentIndex = index;
    m_currentNumber = number;
    if (!m_submitted && m_previousIndex != -1) {
        const int state = ui->widget_cellform->currentState() != 0 ? 2 : 0;
        TempNewTalkExamCellList.at(m_previousPart)->setLabelState(m_previousIndex, state);
    }
    m_previousPart = part;
    m_previousIndex = index;
    chosen->queTypeId = m_keptParts.at(part)->queTypeId;
    ui->widget_cellform->addTalkQuestion(chosen, index, number, m_submitted);
    if (!m_submitted)
        TempNewTalkExamCellList.at(part)->setLabelState(index, 1);
}

void NewTalkExamForm2::enterPart(int part)
{
    if (part <= 0 || part >= TempNewTalkExamCellList.size())
        return;
    m_tipDialog2 = new QuestionTypeTipDialog2();
    m_tipDialog2->setPartIndex(part);
    m_tipDialog2->setEnterPartText(m_keptParts.at(part)->memo, m_keptParts.at(part - 1)->name,
                                   m_keptParts.at(part)->name);
    connect(m_tipDialog2, &QuestionTypeTipDialog2::sendNextSignal, this, &NewTalkExamForm2::receiveNextSignal);
    m_tipDialog2->show();
}

void NewTalkExamForm2::receiveNextSignal(int part)
{
    if (!m_ready || part < 0 || part >= TempNewTalkExamCellList.size())
        return;
    // The confirmed part becomes the current one, at its first question,
    // also when it lies further on than the next.
    m_highestPart = qMax(m_highestPart, part);
    TempNewTalkExamCellList.at(part)->clickLabel(0);
}

void NewTalkExamForm2::on_btn_last_clicked()
{
    if (!m_ready || m_currentIndex <= 0)
        return;
    TempNewTalkExamCellList.at(m_currentPart)->clickLabel(m_currentIndex - 1);
}

void NewTalkExamForm2::on_btn_next_clicked()
{
    if (!m_ready)
        return;
    if (m_currentIndex < m_keptParts.at(m_currentPart)->groups.size() - 1)
        TempNewTalkExamCellList.at(m_currentPart)->clickLabel(m_currentIndex + 1);
    else if (m_currentPart < m_keptParts.size() - 1)
        enterPart(m_currentPart + 1);
}

void NewTalkExamForm2::receiveState(int, int, QString answer)
{
    // A graded paper keeps its answers.
    if (!m_ready || m_submitted
        || !ExamPaperSteps::recordAnswer(ExamPaperSteps::questionAt(m_keptParts, m_currentPart, m_currentIndex),
                                         answer, ui->widget_cellform->currentState()))
        return;
    m_answered = ExamGrading::answeredCount(m_keptParts);
    ui->label_question_count->setText(ExamGrading::progressText(m_total, m_answered));
    ui->progress_question_count->setValue(m_answered);
}

void NewTalkExamForm2::receiveTimeOut()
{
    if (!m_timer)
        return;
    if (m_clock.tick()) {
        // Time up stops the clock only; the candidate still submits.
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    ui->label_time->setText(m_clock.text());
    ui->progress_time->setValue(m_clock.remainingSeconds());
}

void NewTalkExamForm2::on_btn_submit_clicked()
{
    if (!m_ready || m_total == 0)
        return;
    if (m_submitted) {
        // The button reads "退出考试" now: the room closes with the result
        // it left open.
        if (m_tipDialog4)
            m_tipDialog4->close();
        close();
        return;
    }
    m_tipDialog3 = new QuestionTypeTipDialog3();
    connect(m_tipDialog3, &QuestionTypeTipDialog3::sendSignal, this, &NewTalkExamForm2::receiveDialog3);
    m_tipDialog3->show();
    m_tipDialog3->setMessage(ExamPaperSteps::submitQuestion(m_keptParts, TempNewTalkExamCellList));
}

void NewTalkExamForm2::receiveDialog3(int)
{
    // Graded and stored once, however many confirmations were open.
    if (!m_ready || m_submitted)
        return;
    m_submitted = true;
    ui->widget_cellform->showCurrentAnswer();
    m_tipDialog4 = ExamPaperSteps::showGrading(m_keptParts, TempNewTalkExamCellList, ui->label);
    ExamPaperSteps::turnSubmitIntoExit(ui->btn_submit);
    ExamPaperSteps::storeRecord(m_viewer, m_keptParts, m_paperMode);
    ExamReviewNotes::note(m_keptParts, m_paperMode);
}

void NewTalkExamForm2::on_pushButton_clicked()
{
    Calculator::openFor(m_calculator, this, m_skinColor);
}

void NewTalkExamForm2::on_pushButton_2_clicked()
{
    if (!m_ready || m_keptParts.isEmpty())
        return;
    ExamPaperSteps::openHelp(m_help, m_keptParts.value(m_currentPart));
}

void NewTalkExamForm2::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_waiting)
        m_waiting->setGeometry(0, 0, width(), height());
}
