#pragma once

#include <QList>
#include <QString>

// The order in which a candidate may move through an exam paper: parts are
// entered one after the other and never left backwards, a multiple-choice
// question is not left with a single option, and case-analysis questions
// are answered in turn. After submission every move is free.
class ExamRules
{
public:
    enum Action {
        Show,                 // show the chosen question
        EnterPart,            // ask before entering a later part
        Refuse,               // show the notice; nothing changes
        Nothing,
        ShowPrevious,         // the previous number of the current part
        ShowNext,             // the next number of the current part
        RequestPreviousPart,  // the last question of the part before
        ShowNextPartFirst,    // the first question of the next part
        Submit,
    };

    struct Decision
    {
        Action action;
        QString notice;
        bool operator==(const Decision& other) const { return action == other.action && notice == other.notice; }
    };

    // Where the candidate stands.
    struct Position
    {
        int part = 0;          // kept-part index of the question shown
        int index = 0;         // its position in the part
        int partSize = 0;      // questions in that part
        int partType = 0;      // that part's question type
        QString answer;        // the shown question's answer text
        int partCount = 0;     // kept parts of the paper
        int highestEntered = 0;
        bool submitted = false;
    };

    // A number chosen on the answer card.
    static Decision select(const Position& at, int targetPart, int targetIndex);
    static Decision previous(const Position& at);
    static Decision next(const Position& at);

    // True when exactly one option letter was picked; picks are kept as
    // " A C", blanks between the letters.
    static bool isSingleLetter(const QString& answer);
    static QString enterPartRefusal(const QString& partBefore, const QString& target);
    // Entering part `target` is refused while the part before it has
    // unanswered numbers (`unfinished`, by part) or the shown question of
    // part `current` has no answer. Returns the part the refusal names:
    // the first unfinished one from the current part on, where the
    // candidate has something left to answer; -1 when the entry may go on.
    static int refusedEntryPart(int current, int target, const QList<bool>& unfinished, bool currentUnanswered);

    static const QString kNoWayBack;
};
