#include "NewTalkExamForm.h"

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
#include "QuestionType.h"
#include "QuestionTypeTipDialog.h"
#include "QuestionTypeTipDialog2.h"
#include "QuestionTypeTipDialog3.h"
#include "QuestionTypeTipDialog4.h"
#include "QuestionTypeTipDialog5.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "ViewReport.h"
#include "WaitingForm.h"
#include "ui_NewTalkExamForm.h"

#include <QCloseEvent>
#include <QDebug>
#include <QMessageBox>
#include <QTimer>

namespace {

const int kDialogueTask = 7;
const int kPredictedTask = 15;
const int kMockTask = 16;

} // namespace

NewTalkExamForm::NewTalkExamForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::NewTalkExamForm)
{
    ui->setupUi(this);
    new ExamRoomKeys(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui->label_time->setText(ExamClock::placeholderText());

    m_worker = new DataToUiThreadClass;
    connect(m_worker, &DataToUiThreadClass::sendTalkError, this, &NewTalkExamForm::receiveTalkError);
    connect(m_worker, &DataToUiThreadClass::sendTalkQuesion, this, &NewTalkExamForm::receiveTalkQuestion);
    connect(ui->widget_cellform, &ScrollAreaCellForm::sendScrollState, this, &NewTalkExamForm::receiveState);
    SqliteClass::getInstance()->setTalkExamOpen(true);
}

NewTalkExamForm::~NewTalkExamForm()
{
    if (m_worker) {
        // Drops the questions not yet delivered, with their records.
        m_worker->stop();
        delete m_worker;
    }
    delete m_messageBox;
    // The view must let go of the shown question before the paper goes.
    ui->widget_cellform->clearQuestions();
    ExamPaperSteps::freeParts(m_paperParts);
    qDeleteAll(TempNewTalkExamCellList);
    delete m_help.data();
    delete m_timer;
    delete m_viewer.data();
    delete m_calculator.data();
    delete ui;
    // A window destroyed without being closed still frees the room.
    SqliteClass::getInstance()->setTalkExamOpen(false);
}

bool NewTalkExamForm::isOpen()
{
    return SqliteClass::getInstance()->isTalkExamOpen();
}

void NewTalkExamForm::setSkinColor(const QString& colour)
{
    m_skinColor = colour;
    ui->widget_cellform->setSkinColor(colour, 0);
    ui->widget_cellform->setStyleSheet(QStringLiteral("background-color:rgb(255,255,255,255)"));
}

void NewTalkExamForm::beginPaper(int mode)
{
    m_started = true;
    m_paperMode = mode;
    if (mode == 1)
        setWindowTitle(QStringLiteral("模拟考场"));
    else if (mode == 2)
        setWindowTitle(QStringLiteral("押题版"));
    m_numbering.reset();
    m_labelIndex = 0;
    m_answered = 0;
    if (!m_waiting)
        m_waiting = new WaitingForm(this);
    m_waiting->setGeometry(0, 0, width(), height());
    m_waiting->show();
    m_waiting->raise();
    SqliteClass::getInstance()->setTalkExamOpen(true);
}

void NewTalkExamForm::addCardPart(const PaperPart* part)
{
    auto* card = new NewTalkExamCell();
    connect(card, &NewTalkExamCell::sendNewTalkExam, this, &NewTalkExamForm::receiveNewTalkExam);
    card->setTitle(part->name);
    ui->verticalLayout->addWidget(card, 0, Qt::AlignTop);
    m_cards << card;
}

void NewTalkExamForm::startWorker()
{
    m_keptParts = m_paperParts;
    m_worker->start();
}

void NewTalkExamForm::startTalkExam(int kind)
{
    if (m_started)
        return;
    beginPaper(0);
    m_talkExamKind = kind;
    SqliteClass* store = SqliteClass::getInstance();
    const bool hasType4 = store->selectCateListCountByType(4) > 0;
    m_paperParts = PaperAssembly::dialogueParts(kind, hasType4, ExamPaperSteps::storeTypes());
    for (const PaperPart* part : qAsConst(m_paperParts))
        addCardPart(part);
    m_worker->setTaskTypeList(kDialogueTask, m_paperParts);
    startWorker();
}

void NewTalkExamForm::startMockExam(const QList<PaperPart*>& rows)
{
    if (m_started)
        return;
    beginPaper(1);
    m_worker->stop();
    SqliteClass* store = SqliteClass::getInstance();
    m_paperParts = PaperAssembly::mockParts(rows, [store](int typeId) { return store->isQueTypeUsed(typeId); });
    for (const PaperPart* part : qAsConst(m_paperParts))
        addCardPart(part);
    m_worker->setTaskTypeList(kMockTask, m_paperParts);
    startWorker();
}

void NewTalkExamForm::startPredictedPaper(int cateId, int mode)
{
    if (m_started)
        return;
    beginPaper(mode);
    ui->widget_cellform->setExamMode(mode);
    SqliteClass* store = SqliteClass::getInstance();
    if (store->selectYtQueTypes(m_paperParts, cateId) < 0)
        qDebug() << store->getErrorText();
    PaperAssembly::reorderPredicted(m_paperParts);
    QList<int> typeIds;
    for (const PaperPart* part : qAsConst(m_paperParts)) {
        addCardPart(part);
        typeIds << part->queTypeId;
    }
    m_worker->setTask(kPredictedTask, cateId);
    m_worker->setTaskIdList(typeIds);
    startWorker();
}

void NewTalkExamForm::receiveTalkQuestion(int queTypeId, QList<MainQuestion*> questions)
{
    if (m_lastType != -1 && m_lastType != queTypeId)
        m_labelIndex = 0;
    const int partIndex = [&] {
        for (int i = 0; i < m_keptParts.size(); ++i) {
            if (m_keptParts.at(i)->queTypeId == queTypeId)
                return i;
        }
        return -1;
    }();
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
    for (PaperPart* part : qAsConst(m_paperParts)) {
        if (!part->groups.isEmpty())
            m_keptParts << part;
    }
    m_total = ExamGrading::questionCount(m_keptParts);
    TempNewTalkExamCellList.clear();
    for (NewTalkExamCell* card : qAsConst(m_cards)) {
        if (card->labelCount() > 0)
            TempNewTalkExamCellList << card;
        else
            delete card;
    }
    m_cards = TempNewTalkExamCellList;
    m_ready = true;

    m_clock = ExamClock(m_talkExamKind);
    ui->label_time->setText(m_clock.text());
    ui->progress_time->setRange(0, m_clock.totalSeconds());
    ui->progress_time->setValue(0);
    ui->label_question_count->setText(ExamGrading::progressText(m_total, m_answered));
    ui->progress_question_count->setRange(0, m_total);
    ui->progress_question_count->setValue(m_answered);
    m_timer = new QTimer;
    connect(m_timer, &QTimer::timeout, this, &NewTalkExamForm::receiveTimeOut);

    QStringList names;
    QStringList descriptions;
    for (int i = 0; i < TempNewTalkExamCellList.size(); ++i) {
        TempNewTalkExamCellList.at(i)->setPartIndex(i);
        names << m_keptParts.at(i)->name;
        descriptions << m_keptParts.at(i)->memo;
    }
    if (!TempNewTalkExamCellList.isEmpty()) {
        qDebug() << "TempNewTalkExamCellList.size()" << TempNewTalkExamCellList.size();
        TempNewTalkExamCellList.first()->clickLabel(0);
    }
    if (m_total == 0) {
        showPaperEmpty();
        return;
    }
    m_tipDialog = new QuestionTypeTipDialog();
    m_tipDialog->setPartNames(names);
    m_tipDialog->setTypeDescriptions(descriptions);
    m_tipDialog->show();
    m_timer->start(1000);
}

void NewTalkExamForm::showPaperEmpty()
{
    ExamPaperSteps::showPaperEmpty(m_messageBox, this);
}

MainQuestion* NewTalkExamForm::questionAt(int part, int index) const
{
    return ExamPaperSteps::questionAt(m_keptParts, part, index);
}

ExamRules::Position NewTalkExamForm::position() const
{
    ExamRules::Position at;
    at.part = m_currentPart;
    at.index = m_currentIndex;
    if (const PaperPart* part = m_keptParts.value(m_currentPart)) {
        at.partSize = part->groups.size();
        at.partType = part->queTypeId;
    }
    const MainQuestion* q = questionAt(m_currentPart, m_currentIndex);
    if (q && !q->subQuestions.isEmpty())
        at.answer = q->subQuestions.first()->userAnswer;
    at.partCount = m_keptParts.size();
    at.highestEntered = m_highestPart;
    at.submitted = m_submitted;
    return at;
}

void NewTalkExamForm::receiveNewTalkExam(int part, int index, QString number)
{
    MainQuestion* chosen = questionAt(part, index);
    if (!m_ready || !chosen)
        return;
    if (!m_submitted) {
        const ExamRules::Decision decision = ExamRules::select(position(), part, index);
        if (decision.action == ExamRules::EnterPart) {
            enterPart(part);
            return;
        }
        if (decision.action == ExamRules::Refuse) {
            showTip(decision.notice);
            return;
        }
    }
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

void NewTalkExamForm::showTip(const QString& text)
{
    m_tipDialog5 = new QuestionTypeTipDialog5();
    m_tipDialog5->setContentText(text);
    m_tipDialog5->show();
}

void NewTalkExamForm::enterPart(int part)
{
    if (part <= 0 || part >= TempNewTalkExamCellList.size())
        return;
    const MainQuestion* current = questionAt(m_currentPart, m_currentIndex);
    const bool currentUnanswered = !current || current->subQuestions.isEmpty()
                                   || current->subQuestions.first()->userStatus == 0;
    QList<bool> unfinished;
    for (int i = 0; i < part; ++i)
        unfinished << !TempNewTalkExamCellList.at(i)->unansweredNumbers().isEmpty();
    const int named = ExamRules::refusedEntryPart(m_currentPart, part, unfinished, currentUnanswered);
    if (named >= 0) {
        showTip(ExamRules::enterPartRefusal(m_keptParts.at(named)->name, m_keptParts.at(part)->name));
        return;
    }
    m_tipDialog2 = new QuestionTypeTipDialog2();
    m_tipDialog2->setPartIndex(part);
    m_tipDialog2->setEnterPartText(m_keptParts.at(part)->memo, m_keptParts.at(part - 1)->name,
                                   m_keptParts.at(part)->name);
    connect(m_tipDialog2, &QuestionTypeTipDialog2::sendNextSignal, this, &NewTalkExamForm::receiveNextSignal);
    m_tipDialog2->show();
}

void NewTalkExamForm::receiveNextSignal(int part)
{
    if (!m_ready || part < 0 || part >= TempNewTalkExamCellList.size())
        return;
    m_currentIndex = 0;
    m_highestPart = part;
    TempNewTalkExamCellList.at(part)->clickLabel(0);
}

void NewTalkExamForm::on_btn_last_clicked()
{
    if (!m_ready || TempNewTalkExamCellList.isEmpty())
        return;
    const ExamRules::Decision decision = ExamRules::previous(position());
    switch (decision.action) {
    case ExamRules::Refuse:
        showTip(decision.notice);
        break;
    case ExamRules::RequestPreviousPart: {
        const int part = m_currentPart - 1;
        NewTalkExamCell* card = TempNewTalkExamCellList.at(part);
        receiveNewTalkExam(part, card->labelCount() - 1, card->lastLabelText());
        break;
    }
    case ExamRules::ShowPrevious:
        TempNewTalkExamCellList.at(m_currentPart)->clickLabel(m_currentIndex - 1);
        break;
    default:
        break;
    }
}

void NewTalkExamForm::on_btn_next_clicked()
{
    if (!m_ready || TempNewTalkExamCellList.isEmpty())
        return;
    const ExamRules::Decision decision = ExamRules::next(position());
    switch (decision.action) {
    case ExamRules::Refuse:
        showTip(decision.notice);
        break;
    case ExamRules::ShowNext:
        TempNewTalkExamCellList.at(m_currentPart)->clickLabel(m_currentIndex + 1);
        break;
    case ExamRules::Submit:
        on_btn_submit_clicked();
        break;
    case ExamRules::ShowNextPartFirst: {
        const int part = m_currentPart + 1;
        receiveNewTalkExam(part, 0, TempNewTalkExamCellList.at(part)->firstLabelText());
        break;
    }
    case ExamRules::EnterPart:
        enterPart(m_currentPart + 1);
        break;
    default:
        break;
    }
}

void NewTalkExamForm::receiveState(int, int, QString answer)
{
    // A graded paper keeps its answers.
    if (!m_ready || m_submitted
        || !ExamPaperSteps::recordAnswer(questionAt(m_currentPart, m_currentIndex), answer,
                                         ui->widget_cellform->currentState()))
        return;
    updateAnsweredCount();
}

void NewTalkExamForm::updateAnsweredCount()
{
    m_answered = ExamGrading::answeredCount(m_keptParts);
    ui->label_question_count->setText(ExamGrading::progressText(m_total, m_answered));
    ui->progress_question_count->setValue(m_answered);
}

void NewTalkExamForm::receiveTimeOut()
{
    if (!m_timer || m_submitted)
        return;
    if (m_clock.tick()) {
        // Not deleted inside its own timeout.
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
        on_btn_submit_clicked();
    }
    ui->label_time->setText(m_clock.text());
    ui->progress_time->setValue(m_clock.elapsedSeconds());
}

void NewTalkExamForm::on_btn_submit_clicked()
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
    connect(m_tipDialog3, &QuestionTypeTipDialog3::sendSignal, this, &NewTalkExamForm::receiveDialog3);
    m_tipDialog3->show();
    m_tipDialog3->setMessage(ExamPaperSteps::submitQuestion(m_keptParts, TempNewTalkExamCellList));
}

void NewTalkExamForm::receiveDialog3(int)
{
    // A second confirmation (the time ran out while one was open) grades
    // and stores nothing more.
    if (!m_ready || m_submitted)
        return;
    m_submitted = true;
    if (m_timer) {
        // The clock stops with the graded paper. Not deleted here: this may
        // run inside the timer's own time-up.
        m_timer->stop();
    }
    ui->widget_cellform->showCurrentAnswer();
    m_tipDialog4 = ExamPaperSteps::showGrading(m_keptParts, TempNewTalkExamCellList, ui->label);
    ExamPaperSteps::turnSubmitIntoExit(ui->btn_submit);
    ExamPaperSteps::storeRecord(m_viewer, m_keptParts, m_paperMode);
    ExamReviewNotes::note(m_keptParts, m_paperMode);
}

void NewTalkExamForm::on_pushButton_clicked()
{
    Calculator::openFor(m_calculator, this, m_skinColor);
}

void NewTalkExamForm::on_pushButton_2_clicked()
{
    if (!m_ready || m_keptParts.isEmpty())
        return;
    ExamPaperSteps::openHelp(m_help, m_keptParts.value(m_currentPart));
}

void NewTalkExamForm::closeEvent(QCloseEvent* event)
{
    SqliteClass::getInstance()->setTalkExamOpen(false);
    event->accept();
}

void NewTalkExamForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_waiting)
        m_waiting->setGeometry(0, 0, width(), height());
}

int NewTalkExamForm::paperMode() const
{
    return m_paperMode;
}

int NewTalkExamForm::talkExamKind() const
{
    return m_talkExamKind;
}

bool NewTalkExamForm::isReady() const
{
    return m_ready;
}

bool NewTalkExamForm::isSubmitted() const
{
    return m_submitted;
}

const QList<PaperPart*>& NewTalkExamForm::keptParts() const
{
    return m_keptParts;
}

const QList<NewTalkExamCell*>& NewTalkExamForm::cardParts() const
{
    return TempNewTalkExamCellList;
}

int NewTalkExamForm::currentPart() const
{
    return m_currentPart;
}

int NewTalkExamForm::currentQuestion() const
{
    return m_currentIndex;
}

QString NewTalkExamForm::currentNumber() const
{
    return m_currentNumber;
}

int NewTalkExamForm::answeredCount() const
{
    return m_answered;
}

int NewTalkExamForm::totalCount() const
{
    return m_total;
}
