#pragma once

#include <QList>
#include <QString>

#include <functional>

class PaperPart;

// A mock exam draws at most what its chosen chapters hold: a part asked for
// more questions (or groups) of a type than there are gets fewer, or none
// and is left out. This compares the drawn paper with what the set-up page
// asked for, so that the paper's description can say so before the first
// answer.
class PaperShortfall
{
public:
    struct Line
    {
        QString name;
        int asked = 0;
        int drawn = 0;
        bool groups = false; // counted in groups (A3, A4, B1), else questions
    };

    // The parts that got fewer than they asked for, in paper order.
    static QList<Line> lines(const QList<PaperPart*>& parts, const std::function<bool(int)>& isGroupType);
    // A group counts once, however many questions it brought.
    static int drawnCount(const PaperPart& part, bool groups);
    // The note for the paper's description; empty when nothing is short.
    static QString text(const QList<Line>& lines);
};
