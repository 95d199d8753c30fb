// The practice page in review mode: today's due questions of the review
// schedule one at a time, then what was reviewed. The sequence and the
// counts are ReviewSession's; the cells judge and store every answer as in
// practice (which also moves the schedule).
#include "SingleQuestionModelFrom.h"

#include "AnswerJudge.h"
#include "MainQuestion.h"
#include "PracticeCellPool.h"
#include "PracticeTexts.h"
#include "QuestionCellForm.h"
#include "ReadableText.h"
#include "ReviewBook.h"
#include "ReviewSchedule.h"
#include "ReviewSession.h"
#include "ReviewTexts.h"
#include "StatusAnnouncer.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "ui_SingleQuestionModelFrom.h"

#include <QDebug>
#include <QLabel>
#include <QTimer>

void SingleQuestionModelFrom::startReview()
{
    QList<int> due;
    if (const std::shared_ptr<ReviewSchedule> schedule = m_store.reviewBook().schedule()) {
        // The day's limit counts every sitting of the day.
        const int left = ReviewBook::reviewsLeftToday(*schedule);
        const QList<ReviewItem> items = left > 0 ? schedule->dueList(ReviewBook::today(), left) : QList<ReviewItem>();
        for (const ReviewItem& item : items)
            due << item.questionId;
    }
    m_review.reset(new ReviewSession(due));
    m_reviewDone = false;
    m_cateId = 0;
    m_total = m_review->total();
    m_answered = 0;
    m_right = 0;

    // Sections, their pages and going back a page mean nothing here.
    for (QWidget* widget : {static_cast<QWidget*>(ui->label), static_cast<QWidget*>(ui->lineEdit),
                            static_cast<QWidget*>(ui->label_3), static_cast<QWidget*>(ui->pushButton_cellcount),
                            static_cast<QWidget*>(ui->pushButton_up)})
        widget->hide();
    ui->label_title->setText(ReviewTexts::title());
    ui->label_tatol->setText(PracticeTexts::totalLabel(QString::number(m_total)));
    ui->progressBar_count->setMaxValue(m_total);
    ui->progressBar_count->setCurrentValue(QStringLiteral("0"));

    if (!m_timer) {
        m_timer = new QTimer();
        connect(m_timer, &QTimer::timeout, this, &SingleQuestionModelFrom::receiveTimeOut);
    }
    m_timer->start(1000);
    showNextReview();
}

void SingleQuestionModelFrom::handInShownCells()
{
    for (int i = 0; i < ui->verticalLayout_add->count(); ++i) {
        if (auto* choice = qobject_cast<QuestionCellForm*>(ui->verticalLayout_add->itemAt(i)->widget()))
            choice->handIn();
    }
}

void SingleQuestionModelFrom::showNextReview()
{
    // Moving on hands the question on show in, while it is still current.
    handInShownCells();
    QWidget* cell = nullptr;
    const bool shown = m_review->advance([&](int questionId) {
        MainQuestion* group = nullptr;
        QString error;
        if (m_store.selectQuestionById(group, questionId, &error) == -1)
            qDebug() << "[Error:]" << error;
        if (!group)
            return false;
        // Asked afresh: the answer stored before is not shown (it stays
        // stored until the new one replaces it).
        for (SubQuestion* question : qAsConst(group->subQuestions)) {
            question->userAnswer.clear();
            question->userStatus = 0;
        }
        cell = m_cells->take(group, m_review->position(), ui->checkBox_answer->isChecked());
        if (cell)
            cell->ensurePolished();
        delete group;
        return cell != nullptr;
    });
    if (!shown) {
        showReviewSummary();
        return;
    }
    const int number = m_review->position();
    showCells({cell}, number, number);
}

void SingleQuestionModelFrom::noteReviewAnswer(int state)
{
    // Only a judged answer reviews a question; a shown answer leaves it due.
    if (state != AnswerJudge::Wrong && state != AnswerJudge::Right)
        return;
    const int questionId = m_review->current();
    if (!m_review->record(questionId, state == AnswerJudge::Right))
        return;
    m_store.reviewBook().noteDayReview(questionId);
    const ReviewSession::Summary done = m_review->summary();
    m_answered = done.reviewed;
    m_right = done.right;
    ui->progressBar_count->setCurrentValue(QString::number(done.reviewed));
}

void SingleQuestionModelFrom::showReviewSummary()
{
    m_reviewDone = true;
    if (m_timer)
        m_timer->stop();
    placeCells({}, true);

    const QDate today = ReviewBook::today();
    int stillDue = 0;
    QDate next;
    if (const std::shared_ptr<ReviewSchedule> schedule = m_store.reviewBook().schedule()) {
        // What the daily limit leaves, as the home page's line says.
        stillDue = qMin(schedule->dueCount(today), ReviewBook::reviewsLeftToday(*schedule));
        next = schedule->nextDueAfter(today);
    }
    auto* summary = new QLabel(ui->scrollAreaWidgetContents);
    summary->setObjectName(QStringLiteral("label_reviewSummary"));
    summary->setTextFormat(Qt::PlainText);
    summary->setText(ReviewTexts::summary(m_review->summary(), stillDue, next, today));
    summary->setAlignment(Qt::AlignCenter);
    summary->setWordWrap(true);
    summary->setStyleSheet(QStringLiteral("font: 75 14pt \"微软雅黑\";color: rgb(34, 34, 34);padding:40px;"));
    ui->verticalLayout_add->addWidget(summary);
    summary->show();
    ReadableText::apply(ui->scrollAreaWidgetContents, m_questionColor);

    ui->pushButton_down->setText(ReviewTexts::backButton());
    ui->pushButton_down->setShortcut(QKeySequence(Qt::Key_Right));
    ui->pushButton_down->setFocus(Qt::OtherFocusReason);
    StatusAnnouncer::tell(summary, summary->text());
}
