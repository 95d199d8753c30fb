/*
 * Runs a mock exam from drawing the questions to handing over the graded paper. The entries list
 * is the shared state: the view shows one entry, receiveState writes answers back into it, and the
 * submission counts and colours from it. Clicks on a number and the two step buttons all go
 * through receiveClicked, which keeps the table and the view on the same index. Once m_submitted
 * is set, answers and browsing colours no longer change.
 */
#include "SimulatedExamForm.h"

#include "ChoiceDialog.h"
#include "ExamClock.h"
#include "ExamReviewNotes.h"
#include "FramelessDrag.h"
#include "MainQuestion.h"
#include "PaperPart.h"
#include "QuestionTypeButtonCell.h"
#include "ReviewBook.h"
#include "SkinColor.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "ViewReport.h"
#include "ui_SimulatedExamForm.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

// The first sub-question stands for the whole entry in this window; an entry without any gives
// null, which callers must check.
SubQuestion* questionOf(const MainQuestion* entry)
{
    return entry->subQuestions.isEmpty() ? nullptr : entry->subQuestions.first();
}

// An entry without a sub-question has status 0 and so counts as unanswered.
int statusOf(const MainQuestion* entry)
{
    const SubQuestion* question = questionOf(entry);
    return question ? question->userStatus : 0;
}

} // namespace

SimulatedExamForm::SimulatedExamForm(SqliteClass& store, QWidget* parent, const QString& skinColour)
    : QWidget(parent)
    , m_store(store)
    , ui(new Ui::SimulatedExamForm)
    , m_skinColor(skinColour)
{
    ui->setupUi(this);
    ui->widget->setStore(m_store);
    setAttribute(Qt::WA_DeleteOnClose);

    // The timer has no parent, so it is deleted by hand. isClockRunning looks at the pointer
    // alone, so a timer that was not started here still counts as running.
    m_timer = new QTimer;
    connect(m_timer, &QTimer::timeout, this, &SimulatedExamForm::receiveTimeOut);
    if (ExamClock::windowsTick())
        m_timer->start(1000);

    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    FramelessDrag::install(this, [this](const QPoint& pos) { return inTitleBar(pos); });

    ui->widget_title->setStyleSheet(QStringLiteral("background-color: rgba(%1)").arg(skinColour));
    ui->widget->setSkinColor(skinColour, 0);

    // Hover: red and green raised by 20, at most 255.
    const QString buttons = SkinColor::isValid(skinColour) ? SkinColor::buttonStyleSheet(skinColour) : QString();
    ui->pushButton_submit->setStyleSheet(buttons);
    ui->pushButton_upquestion->setStyleSheet(buttons);
    ui->pushButton_downquestion->setStyleSheet(buttons);
}

SimulatedExamForm::~SimulatedExamForm()
{
    // The number table is missing here on purpose: adding it to the layout made it a child of this
    // form, which frees it. The report viewer has no parent and must be deleted.
    delete m_timer;
    qDeleteAll(m_entries);
    delete m_report;
    delete ui;
}

void SimulatedExamForm::startMockExam(const QList<PaperPart*>& rows)
{
    // The view may still show an entry: clear it before the entries go.
    ui->widget->clearQuestions();
    qDeleteAll(m_entries);
    m_entries.clear();
    // No question is current, so the first receiveClicked has no earlier number to colour.
    m_currentIndex = -1;

    for (const PaperPart* row : rows) {
        QString error;
        const int result = m_store.isGroupQueType(row->queTypeId)
                               ? m_store.selectRandomGroupsByType(m_entries, row->count, row->queTypeId, &error)
                               : m_store.selectRandomQuestionsByType(m_entries, row->count, row->queTypeId, &error);
        // Leaves before the number table is built. On a first start m_numbers then stays null, and
        // receiveClicked ignores its calls.
        if (result == -1) {
            qDebug() << QStringLiteral("[Error:]") + error;
            return;
        }
    }

    delete m_numbers;
    m_numbers = new QuestionTypeButtonCell(nullptr, m_skinColor);
    connect(m_numbers, &QuestionTypeButtonCell::sendClicked, this, &SimulatedExamForm::receiveClicked);
    // The table shows numbers from 1 while its indexes start at 0: number 5 is entry 4.
    m_numbers->setNumbers(1, m_entries.size());
    ui->verticalLayout_7->addWidget(m_numbers, 1, Qt::AlignTop);

    // The view outlives a restart, so a second plain connect would deliver each state twice.
    connect(ui->widget, &ScrollAreaCellForm::sendScrollState, this, &SimulatedExamForm::receiveState,
            Qt::UniqueConnection);
    m_numbers->selectNumber(0);
    // With no entries this returns at once, as index 0 is already past the end.
    receiveClicked(0);
}

void SimulatedExamForm::receiveClicked(int index)
{
    if (!m_numbers || index < 0 || index >= m_entries.size())
        return;
    // Colours the number being left, 2 if answered and 0 if not. It must run before
    // addExamQuestion, while the view still holds the old question's state. After the submission
    // it is skipped, so the graded colours stay.
    if (!m_submitted && index != m_currentIndex && m_currentIndex >= 0)
        m_numbers->setNumberState(m_currentIndex, ui->widget->currentState() != 0 ? 2 : 0);
    m_currentIndex = index;
    m_numbers->selectNumber(index);
    ui->widget->addExamQuestion(m_entries.at(index), index);
}

void SimulatedExamForm::on_pushButton_upquestion_clicked()
{
    const int index = ui->widget->currentIndex();
    if (index > 0)
        receiveClicked(index - 1);
}

void SimulatedExamForm::on_pushButton_downquestion_clicked()
{
    const int index = ui->widget->currentIndex();
    // With ten entries the last index is 9, where the step is refused.
    if (index < m_entries.size() - 1)
        receiveClicked(index + 1);
}

void SimulatedExamForm::receiveState(int index, int status, QString answer)
{
    // After the submission the stored answers are fixed, so late signals from the view are
    // dropped.
    if (m_submitted || index < 0 || index >= m_entries.size())
        return;
    if (SubQuestion* question = questionOf(m_entries.at(index))) {
        question->userAnswer = answer;
        question->userStatus = status;
    }
}

void SimulatedExamForm::receiveTimeOut()
{
    m_clock.tick();
    // From time-up on, every tick asks for the submission until one is
    // confirmed (the clock then stops).
    if (m_clock.remainingSeconds() <= 0)
        on_pushButton_submit_clicked();
    ui->label_time_2->setText(ExamClock::timeText(m_clock.elapsedSeconds()));
}

void SimulatedExamForm::on_pushButton_submit_clicked()
{
    // After time-up this runs on every tick: one question open at a time.
    if (m_submissionDialog)
        return;
    // Counts status 0 alone; other statuses pass as answered.
    int unanswered = 0;
    for (const MainQuestion* entry : qAsConst(m_entries)) {
        if (statusOf(entry) == 0)
            ++unanswered;
    }
    m_submissionDialog = new ChoiceDialog(nullptr);
    connect(m_submissionDialog, &ChoiceDialog::sendOk, this, &SimulatedExamForm::receiveChoiceDialogOk);
    m_submissionDialog->setSkinColor(m_skinColor);
    // The text has a single marker, so arg fills it although it is numbered %4: three open
    // questions show a red 3.
    if (unanswered == 0)
        m_submissionDialog->setMessage(QStringLiteral("您确定要交卷吗？"));
    else
        m_submissionDialog->setRichMessage(
            QStringLiteral("您还有[<font color=\"#FF0000\">%4</font>]项未答.确定要交卷吗？").arg(unanswered));
    // Shown without blocking, so the timer slot returns and the clock goes on while the question
    // is open.
    m_submissionDialog->show();
}

void SimulatedExamForm::receiveChoiceDialogOk()
{
    // The paper is graded and stored once.
    if (m_submitted)
        return;
    // Set before the view reveals the answer, so a state sent from here on is ignored by
    // receiveState.
    m_submitted = true;
    delete m_timer;
    // Null tells isClockRunning that the clock has stopped and makes the delete in the destructor
    // harmless.
    m_timer = nullptr;
    ui->widget->showCurrentAnswer();
    if (m_numbers) {
        for (int i = 0; i < m_entries.size(); ++i) {
            const int status = statusOf(m_entries.at(i));
            // Status 3 takes colour state 2, and status 1 keeps the colour it had. The rest,
            // unanswered 0 included, take colour state 1.
            if (status == 3)
                m_numbers->setNumberState(i, 2);
            else if (status != 1)
                m_numbers->setNumberState(i, 1);
        }
    }
    if (!m_report)
        m_report = new ViewReport(m_store, nullptr);
    // Needs the answers and statuses in the entries, which stay owned by this form.
    m_report->showExamReport(m_entries);
    ExamReviewNotes::note(m_store.reviewBook(), m_entries);
}

void SimulatedExamForm::on_pushButton_exit_clicked()
{
    close();
}

void SimulatedExamForm::on_pushButton_max_clicked()
{
    showMaximized();
}

void SimulatedExamForm::on_pushButton_min_clicked()
{
    showMinimized();
}

bool SimulatedExamForm::inTitleBar(const QPoint& pos) const
{
    // geometry() is measured in the title widget's parent, so the position must be in those
    // coordinates too.
    return ui->widget_title->geometry().contains(pos);
}

void SimulatedExamForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && inTitleBar(event->pos())) {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
    }
    QWidget::mouseDoubleClickEvent(event);
}

void SimulatedExamForm::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The window has no system frame, so its white ground and thin border are painted here.
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(0, 0, 0, 50));
    // One pixel less in width and height, or the right and bottom lines would fall outside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
