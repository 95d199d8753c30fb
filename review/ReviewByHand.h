#pragma once

#include <QString>

class ReviewBook;

// Adding a question to the review schedule by hand ("加入复习" on the
// favourites page): due today, never reviewed yet.
class ReviewByHand
{
public:
    enum Result { Added, AlreadyScheduled, ReviewOff, Failed };

    static Result add(ReviewBook& book, int questionId);
    // What the page says after an attempt.
    static QString message(Result result);
    static QString actionText() { return QStringLiteral("加入复习"); }
};
