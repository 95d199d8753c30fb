/*
 * Tries to put one question into the review schedule and words the outcome for the user. The
 * schedule is written only after the tests for a schedule, a valid id and an existing entry have
 * passed.
 */
#include "ReviewByHand.h"

#include "ReviewBook.h"
#include "ReviewSchedule.h"
#include "ReviewSettings.h"

#include <QDebug>

ReviewByHand::Result ReviewByHand::add(ReviewBook& book, int questionId)
{
    const std::shared_ptr<ReviewSchedule> schedule = book.schedule();
    // No schedule although review is switched on is a failure; with review off it is simply
    // ReviewOff.
    if (!schedule)
        return ReviewSettings::load().enabled ? Failed : ReviewOff;
    if (questionId <= 0)
        return Failed;
    if (schedule->contains(questionId))
        return AlreadyScheduled;
    QString error;
    if (!schedule->addByHand(questionId, ReviewBook::today(), &error)) {
        qWarning() << "review schedule not written for question" << questionId << ":" << error;
        return Failed;
    }
    return Added;
}

QString ReviewByHand::message(Result result)
{
    switch (result) {
    case Added:
        return QStringLiteral("已加入复习，今天就可以复习这道题。");
    case AlreadyScheduled:
        return QStringLiteral("这道题已在复习计划中。");
    case ReviewOff:
        return QStringLiteral("复习功能未开启，无法加入复习。");
    // Leaves the switch for the failure text below, which also answers any value outside the enum.
    case Failed:
        break;
    }
    return QStringLiteral("加入复习失败，请稍后再试。");
}
