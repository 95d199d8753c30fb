/*
 * Shows how many questions are left to review today and offers the button that starts them.
 * refresh() either counts at once or, for a bank whose schedule is not open yet, opens it on a
 * worker thread and has the count shown from the main thread afterwards. Both ways end in
 * showCount(), which sets text, button and visibility together.
 */
#include "HomeReviewLine.h"

#include "PublicData.h"
#include "ReviewBook.h"
#include "ReviewSchedule.h"
#include "SkinColor.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <system_error>

HomeReviewLine::HomeReviewLine(ReviewBook& book, QWidget* parent)
    : QWidget(parent)
    , m_book(book)
    , m_label(new QLabel(this))
    , m_button(new QPushButton(QStringLiteral("开始复习"), this))
{
    setObjectName(QStringLiteral("HomeReviewLine"));
    m_label->setObjectName(QStringLiteral("label_review"));
    // HomePageWidget looks the button up by this name to place it in the tab order.
    m_button->setObjectName(QStringLiteral("pushButton_review"));
    m_label->setStyleSheet(QStringLiteral("color: rgb(34, 34, 34);font: 12pt \"微软雅黑\";"));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setAccessibleName(QStringLiteral("开始今日复习"));
    auto* layout = new QHBoxLayout(this);
    // Room for the focus frame round the button, which is the frame's colour.
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(10);
    layout->addWidget(m_label);
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &HomeReviewLine::startReview);
    hide();
}

// The worker uses the ReviewBook through a plain pointer, so that book must outlive this wait.
HomeReviewLine::~HomeReviewLine()
{
    // The worker touches the store: it ends before the page goes.
    if (m_opening.valid())
        m_opening.wait();
}

QString HomeReviewLine::text(int count)
{
    return QStringLiteral("今日复习 %1 题").arg(count);
}

void HomeReviewLine::refresh()
{
    if (!m_book.needsOpening()) {
        showCount();
        return;
    }
    // One opening at a time; its count is read when it ends.
    if (m_opening.valid() && m_opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    QPointer<HomeReviewLine> line(this);
    ReviewBook* book = &m_book;
    try {
        m_opening = std::async(std::launch::async, [line, book] {
            book->schedule();
            // Widgets may only be touched on the main thread, so the call is queued to the
            // application object. It may run after the line is destroyed, which is why the
            // QPointer is tested there.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [line] {
                    if (line)
                        line->showCount();
                },
                Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // No thread to be had: read it here, late rather than never.
        showCount();
    }
}

void HomeReviewLine::showCount()
{
    // The shared pointer keeps the schedule alive while it is read.
    const std::shared_ptr<ReviewSchedule> schedule = m_book.schedule();
    if (!schedule) {
        m_count = -1;
        hide();
        return;
    }
    const int due = schedule->dueCount(ReviewBook::today());
    // With 50 due and 20 left today the line says 20. With 5 due and none left it says 0, and the
    // tooltip names the daily limit instead of an empty schedule.
    m_count = qMin(due, ReviewBook::reviewsLeftToday(*schedule));
    m_label->setText(text(m_count));
    m_button->setEnabled(m_count > 0);
    if (m_count > 0)
        m_button->setToolTip(QString());
    else
        m_button->setToolTip(due > 0 ? QStringLiteral("今天的复习已达每日上限") : QStringLiteral("今天没有到期的复习题"));
    show();
}

void HomeReviewLine::setSkinColor(const QString& colour)
{
    if (!SkinColor::isValid(colour))
        return;
    const QString hover = PublicData::getPublicData()->getLighterColor(colour);
    m_button->setStyleSheet(
        QStringLiteral("QPushButton{border-radius:5px;min-height:30px;min-width:96px;padding:0px 12px;"
                       "font: 12pt \"微软雅黑\";background-color: rgba(%1);color: rgb(255, 255, 255);}"
                       "QPushButton:hover{background-color: rgba(%2);}"
                       "QPushButton:disabled{background-color: rgb(200, 200, 200);color: rgb(255, 255, 255);}")
            .arg(colour, hover));
}
