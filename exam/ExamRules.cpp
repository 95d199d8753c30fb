/*
 * Decides whether a candidate may make a move, keeping no state of its own. The caller describes
 * the situation in a Position, asks select, previous or next, and carries out the Decision it gets
 * back; only a refusal brings a notice. Checks run in order and the first that applies wins, so
 * submission has to be looked at before the limits it lifts. refusedEntryPart is a separate test
 * for entering a part.
 */
#include "ExamRules.h"

#include "AnswerJudge.h"

const QString ExamRules::kNoWayBack = QStringLiteral("不可返回上一题型。");

namespace {

bool isCaseType(int type)
{
    return type == 3 || type == 4;
}

ExamRules::Decision refuse(const QString& notice)
{
    return {ExamRules::Refuse, notice};
}

ExamRules::Decision act(ExamRules::Action action)
{
    return {action, QString()};
}

} // namespace

bool ExamRules::isSingleLetter(const QString& answer)
{
    return AnswerJudge::compact(answer).size() == 1;
}

QString ExamRules::enterPartRefusal(const QString& partBefore, const QString& target)
{
    return QStringLiteral("当前题型[%1]还有未答完的题，不能进入[%2]！").arg(partBefore, target);
}

// Only the part just before the target, or the shown question, can block the entry; the loop then
// picks the part to name. With current 0 and target 2, {true, true} returns 0, while {true, false}
// with the shown question answered returns -1.
int ExamRules::refusedEntryPart(int current, int target, const QList<bool>& unfinished, bool currentUnanswered)
{
    if (target <= 0 || (!unfinished.value(target - 1) && !currentUnanswered))
        return -1;
    for (int part = qMax(current, 0); part < target; ++part) {
        if (unfinished.value(part) || (part == current && currentUnanswered))
            return part;
    }
    // Reached when the loop finds nothing to name, for instance because current is not before
    // target.
    return target - 1;
}

ExamRules::Decision ExamRules::select(const Position& at, int targetPart, int targetIndex)
{
    if (at.submitted)
        return act(Show);
    if (targetPart > at.highestEntered)
        return act(EnterPart);
    if (targetPart < at.highestEntered)
        return refuse(kNoWayBack);
    const bool lastOfPart = at.index >= at.partSize - 1;
    if (at.index >= 0 && !lastOfPart) {
        if (at.partType == 6 && isSingleLetter(at.answer))
            return refuse(QStringLiteral("当前题型为多选题，必须选择两个及以上或者不选才能进入下一题。"));
        if (isCaseType(at.partType) && at.part != 0 && at.index != 0) {
            if (at.answer.isEmpty())
                return refuse(QStringLiteral("当前题型为不可回退,不能进入该题。"));
            // From index 3 the candidate may choose 4, but 5 would skip a question and is refused.
            if (targetIndex > at.index + 1)
                return refuse(QStringLiteral("前面还有未答的题，不能进入该题!"));
        }
    }
    return act(Show);
}

ExamRules::Decision ExamRules::previous(const Position& at)
{
    if (at.index <= 0)
        return act(at.part == 0 ? Nothing : RequestPreviousPart);
    if (!at.submitted) {
        if (at.partType == 6 && isSingleLetter(at.answer))
            return refuse(QStringLiteral("当前题型为多选题，必须选择两个及以上或者不选才能进入上一题。"));
        if (isCaseType(at.partType))
            return refuse(QStringLiteral("当前题型为不可回退，不能返回上一题"));
    }
    return act(ShowPrevious);
}

ExamRules::Decision ExamRules::next(const Position& at)
{
    // An empty part has size 0, so index 0 already counts as its end and the move goes on to the
    // next part.
    if (at.index < at.partSize - 1) {
        if (!at.submitted) {
            if (at.partType == 6 && isSingleLetter(at.answer))
                return refuse(QStringLiteral("当前题型为多选题，必须选择两个及以上或者不选才能进入下一题。"));
            if (isCaseType(at.partType) && at.answer.isEmpty())
                return refuse(QStringLiteral("当前题型为不可回退，此题还未答，不能进入下一题"));
        }
        return act(ShowNext);
    }
    if (at.part >= at.partCount - 1)
        return act(at.submitted ? Nothing : Submit);
    if (at.submitted)
        return act(ShowNextPartFirst);
    // Before submission only the furthest part entered leads onward; from an earlier one the step
    // does nothing.
    return act(at.part < at.highestEntered ? Nothing : EnterPart);
}
