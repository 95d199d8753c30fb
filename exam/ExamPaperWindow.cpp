#include "ExamPaperWindow.h"

#include "Calculator.h"
#include "DataToUiThreadClass.h"
#include "WindowPlacement.h"
#include "ExamGrading.h"
#include "ExamPaperSteps.h"
#include "ExamReviewNotes.h"
#include "ExamRooms.h"
#include "ExamRoomKeys.h"
#include "HelpDialog.h"
#include "MainQuestion.h"
#include "MyMessageBox.h"
#include "NewTalkExamCell.h"
#include "PaperAssembly.h"
#include "PaperPart.h"
#include "PaperShortfall.h"
#include "QuestionTypeTipDialog.h"
#include "QuestionTypeTipDialog2.h"
#include "QuestionTypeTipDialog3.h"
#include "QuestionTypeTipDialog4.h"
#include "QuestionTypeTipDialog5.h"
#include "ReviewBook.h"
#include "ScrollAreaCellForm.h"
#include "SqliteClass.h"
#include "ViewReport.h"
#include "WaitingForm.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

ExamPaperWindow::ExamPaperWindow(SqliteClass& store, ClockRule clockRule, int fractionDigits, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_numbering(fractionDigits)
    , m_clockRule(clockRule)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_worker = new DataToUiThreadClass(m_store);
    connect(m_worker, &DataToUiThreadClass::sendTalkError, this, &ExamPaperWindow::receiveTalkError);
    connect(m_worker, &DataToUiThreadClass::sendTalkQuesion, this, &ExamPaperWindow::receiveTalkQuestion);
}

ExamPaperWindow::~ExamPaperWindow()
{
    if (m_worker) {
        // Drops the questions not yet delivered, with their records.
        m_worker->stop();
        delete m_worker;
    }
    delete m_messageBox;
    // The view must let go of the shown question before the paper goes.
    if (m_view.questions)
        m_view.questions->clearQuestions();
    // Every part is the window's own, mock-exam parts included (copies).
    ExamPaperSteps::freeParts(m_paperParts);
    qDeleteAll(m_cardParts);
    // Its question closed with it is no answer to stay.
    if (m_leaveDialog)
        m_leaveDialog->disconnect(this);
    // Its notices go with it: left open over the main window they would
    // speak of an exam that is gone.
    for (QDialog* tip : {static_cast<QDialog*>(m_tipDialog.data()), static_cast<QDialog*>(m_tipDialog2.data()),
                         static_cast<QDialog*>(m_tipDialog3.data()), static_cast<QDialog*>(m_tipDialog4.data()),
                         static_cast<QDialog*>(m_tipDialog5.data()), static_cast<QDialog*>(m_leaveDialog.data()),
                         static_cast<QDialog*>(m_handInNotice.data())}) {
        if (tip)
            tip->close();
    }
    delete m_help.data();
    delete m_timer;
    delete m_viewer.data();
    delete m_calculator.data();
}

void ExamPaperWindow::attachView(const View& view)
{
    m_view = view;
    m_view.questions->setStore(m_store);
    // The room's dialogs stand over the paper, leaving the answer card in
    // view.
    WindowPlacement::setDialogArea(this, m_view.questions);
    new ExamRoomKeys(this);
    connect(m_view.questions, &ScrollAreaCellForm::sendScrollState, this, &ExamPaperWindow::receiveState);
}

void ExamPaperWindow::setSkinColor(const QString& colour)
{
    m_skinColor = colour;
    m_view.questions->setSkinColor(colour, 0);
    m_view.questions->setStyleSheet(QStringLiteral("background-color:rgba(255,255,255,255)"));
}

bool ExamPaperWindow::beginPaper(int mode)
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

void ExamPaperWindow::startTalkExam(int kind)
{
    if (!beginPaper(0))
        return;
    m_talkExamKind = kind;
    m_paperParts = dialogueParts(kind);
    startDrawing(DialogueTask);
}

void ExamPaperWindow::startMockExam(const QList<PaperPart*>& rows)
{
    if (!beginPaper(1))
        return;
    m_paperParts = PaperAssembly::mockParts(rows, [this](int typeId) { return m_store.isQueTypeUsed(typeId); });
    startDrawing(MockTask);
}

void ExamPaperWindow::startPredictedPaper(int cateId, int mode)
{
    if (!beginPaper(mode))
        return;
    m_view.questions->setExamMode(mode);
    QString error;
    if (m_store.selectYtQueTypes(m_paperParts, cateId, &error) < 0)
        qDebug() << QStringLiteral("[Error:]") + error;
    startDrawing(PredictedTask, cateId);
}

void ExamPaperWindow::startDrawing(DrawTask task, int cateId)
{
    partsRead(task);
    if (task == PredictedTask) {
        QList<int> typeIds;
        for (const PaperPart* part : qAsConst(m_paperParts))
            typeIds << part->queTypeId;
        m_worker->setTask(WorkerJob::PredictedPaper, cateId);
        m_worker->setTaskIdList(typeIds);
    } else {
        m_worker->setTaskTypeList(task == MockTask ? WorkerJob::MockPaper : WorkerJob::DialoguePaper, m_paperParts);
    }
    m_keptParts = m_paperParts;
    m_worker->start();
}

bool ExamPaperWindow::endDrawing(int result)
{
    if (m_ready)
        return false;
    if (result == -1 && m_worker)
        qDebug() << QStringLiteral("[Error:]") + m_worker->jobError();
    if (m_waiting)
        m_waiting->close();
    if (m_worker) {
        // Not deleted inside its own delivery.
        m_worker->stop();
        m_worker->deleteLater();
        m_worker = nullptr;
    }
    return true;
}

void ExamPaperWindow::openPaper()
{
    m_total = ExamGrading::questionCount(m_keptParts);
    m_ready = true;

    m_view.timeBar->setRange(0, m_clock.totalSeconds());
    showClock();
    m_view.count->setText(ExamGrading::progressText(m_total, m_answered));
    m_view.countBar->setRange(0, m_total);
    m_view.countBar->setValue(m_answered);

    QStringList names;
    QStringList descriptions;
    for (int i = 0; i < m_cardParts.size(); ++i) {
        m_cardParts.at(i)->setPartIndex(i);
        names << m_keptParts.at(i)->name;
        descriptions << m_keptParts.at(i)->memo;
    }
    if (m_total == 0) {
        ExamPaperSteps::showPaperEmpty(m_messageBox, this);
        return;
    }
    m_timer = new QTimer;
    connect(m_timer, &QTimer::timeout, this, &ExamPaperWindow::receiveTimeOut);
    if (ExamClock::windowsTick())
        m_timer->start(1000);
    if (!m_cardParts.isEmpty())
        m_cardParts.first()->clickLabel(0);
    m_tipDialog = new QuestionTypeTipDialog();
    m_tipDialog->setPartNames(names);
    m_tipDialog->setTypeDescriptions(descriptions);
    if (m_paperMode == 1) {
        // The chosen chapters may hold less than the set-up page asked for.
        m_tipDialog->setPaperNote(PaperShortfall::text(
            PaperShortfall::lines(m_paperParts, [this](int typeId) { return m_store.isGroupQueType(typeId); })));
    }
    m_tipDialog->show();
}

MainQuestion* ExamPaperWindow::questionAt(int part, int index) const
{
    return ExamPaperSteps::questionAt(m_keptParts, part, index);
}

void ExamPaperWindow::receiveNewTalkExam(int part, int index, QString number)
{
    MainQuestion* chosen = questionAt(part, index);
    if (!m_ready || !chosen || (!m_submitted && !allowsMove(part, index)))
        return;
    m_currentPart = part;
    m_currentIndex = index;
    m_currentNumber = number;
    if (!m_submitted && m_previousIndex != -1) {
        const int state = m_view.questions->currentState() != 0 ? 2 : 0;
        m_cardParts.at(m_previousPart)->setLabelState(m_previousIndex, state);
    }
    m_previousPart = part;
    m_previousIndex = index;
    chosen->queTypeId = m_keptParts.at(part)->queTypeId;
    m_view.questions->addTalkQuestion(chosen, index, number, m_submitted);
    if (!m_submitted)
        m_cardParts.at(part)->setLabelState(index, 1);
}

void ExamPaperWindow::askToEnterPart(int part)
{
    m_tipDialog2 = new QuestionTypeTipDialog2();
    m_tipDialog2->setPartIndex(part);
    m_tipDialog2->setEnterPartText(m_keptParts.at(part)->memo, m_keptParts.at(part - 1)->name,
                                   m_keptParts.at(part)->name);
    connect(m_tipDialog2, &QuestionTypeTipDialog2::sendNextSignal, this, &ExamPaperWindow::receiveNextSignal);
    m_tipDialog2->show();
}

void ExamPaperWindow::showNotice(const QString& text)
{
    m_tipDialog5 = new QuestionTypeTipDialog5();
    m_tipDialog5->setContentText(text);
    m_tipDialog5->show();
}

void ExamPaperWindow::answerSecondHandIn()
{
    if (m_submitted)
        showNotice(QStringLiteral("您已经提交过了。"));
}

void ExamPaperWindow::tellHandInFailed(const QString& text)
{
    if (m_handInNotice)
        m_handInNotice->close();
    showNotice(text);
    m_handInNotice = m_tipDialog5;
}

void ExamPaperWindow::askToLeave(int answered)
{
    if (!m_leaveDialog) {
        m_leaveDialog = new QuestionTypeTipDialog3();
        m_leaveDialog->setWindowTitle(QStringLiteral("退出考试"));
        m_leaveDialog->setHeading(QStringLiteral("退出考试"));
        connect(m_leaveDialog, &QuestionTypeTipDialog3::sendSignal, this, [this] {
            m_leaving = true;
            close();
            ExamRooms::answered(this, !isVisible());
        });
        // 取消, Esc or the question closed otherwise: the room stays, and a
        // step that asked it hears so.
        connect(m_leaveDialog, &QDialog::finished, this, [this] {
            if (!m_leaving)
                ExamRooms::answered(this, false);
        });
    }
    m_leaveDialog->setMessage(ExamGrading::leaveQuestion(answered));
    m_leaveDialog->show();
    m_leaveDialog->raise();
    m_leaveDialog->activateWindow();
}

void ExamPaperWindow::closeEvent(QCloseEvent* event)
{
    const int unsubmitted = m_ready && !m_submitted ? ExamGrading::answeredCount(m_keptParts) : 0;
    if (unsubmitted > 0 && !m_leaving) {
        event->ignore();
        askToLeave(unsubmitted);
        return;
    }
    event->accept();
}

void ExamPaperWindow::receiveState(int, int, QString answer)
{
    // A graded paper keeps its answers.
    if (!m_ready || m_submitted
        || !ExamPaperSteps::recordAnswer(questionAt(m_currentPart, m_currentIndex), answer,
                                         m_view.questions->currentState()))
        return;
    m_answered = ExamGrading::answeredCount(m_keptParts);
    m_view.count->setText(ExamGrading::progressText(m_total, m_answered));
    m_view.countBar->setValue(m_answered);
}

void ExamPaperWindow::showClock()
{
    // Named by the minute: a label without a name of its own tells a
    // reader its new text at every tick.
    const QString spoken = m_clock.spokenText();
    if (m_view.time->accessibleName() != spoken)
        m_view.time->setAccessibleName(spoken);
    m_view.time->setText(m_clock.text());
    m_view.timeBar->setValue(m_clockRule == ClockRule::HandsInAtZero ? m_clock.elapsedSeconds()
                                                                      : m_clock.remainingSeconds());
}

void ExamPaperWindow::receiveTimeOut()
{
    const bool handsIn = m_clockRule == ClockRule::HandsInAtZero;
    if (!m_timer)
        return;
    if (m_clock.tick()) {
        // Not deleted inside its own timeout.
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
        if (handsIn)
            on_btn_submit_clicked();
    }
    showClock();
}

void ExamPaperWindow::on_btn_submit_clicked()
{
    if (!m_ready || m_total == 0)
        return;
    if (m_submitted) {
        // Also at the end of the time: the room is left by its window's
        // close.
        answerSecondHandIn();
        return;
    }
    m_tipDialog3 = new QuestionTypeTipDialog3();
    connect(m_tipDialog3, &QuestionTypeTipDialog3::sendSignal, this, &ExamPaperWindow::receiveDialog3);
    m_tipDialog3->setHeading(m_tipDialog3->windowTitle());
    m_tipDialog3->show();
    m_tipDialog3->setMessage(ExamPaperSteps::submitQuestion(m_keptParts, m_cardParts));
}

void ExamPaperWindow::receiveDialog3(int)
{
    // A second confirmation (the time ran out while one was open) grades
    // and stores nothing more.
    if (!m_ready || m_submitted)
        return;
    // The paper is stored before anything says it is in: one that cannot be
    // stored stays as it was, answers open, to be handed in again, and the
    // room still asks before it closes on it.
    QString error;
    if (ExamPaperSteps::storeRecord(m_store, m_viewer, m_keptParts, m_paperMode, &error) != 0) {
        tellHandInFailed(ExamGrading::handInFailed(error));
        return;
    }
    if (m_handInNotice)
        m_handInNotice->close();
    m_submitted = true;
    m_view.questions->showCurrentAnswer();
    // The graded question holds the room's focus, to be read with its
    // verdict once the result box closes.
    if (QWidget* question = m_view.questions->currentCell())
        question->setFocus(Qt::OtherFocusReason);
    m_tipDialog4 = ExamPaperSteps::showGrading(m_keptParts, m_cardParts, m_view.legend);
    // Only a paper that is in enters the schedule, once.
    ExamReviewNotes::note(m_store.reviewBook(), m_keptParts, m_paperMode);
    // A step outside that asked 退出考试 meanwhile: the paper is in now.
    if (m_submitted && m_leaveDialog && m_leaveDialog->isVisible())
        m_leaveDialog->setMessage(ExamRooms::handedInText());
}

void ExamPaperWindow::on_pushButton_clicked()
{
    Calculator::openFor(m_calculator, this, m_skinColor);
}

void ExamPaperWindow::on_pushButton_2_clicked()
{
    if (!m_ready || m_keptParts.isEmpty())
        return;
    ExamPaperSteps::openHelp(m_help, m_keptParts.value(m_currentPart));
}

void ExamPaperWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_waiting)
        m_waiting->setGeometry(0, 0, width(), height());
}

void ExamPaperWindow::focusNextQuestion()
{
    if (m_view.questions)
        m_view.questions->takeFocusNext();
}
