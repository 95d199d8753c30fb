/*
 * Counts a paper's questions by answer status and words the messages around handing it in. The
 * counting functions walk the parts and their groups without changing them, and the rest turn
 * numbers or a store error into text. Nothing is kept between calls.
 */
#include "ExamGrading.h"

#include "DiskFull.h"
#include "MainQuestion.h"
#include "PaperPart.h"
#include "SaveFailureNotice.h"
#include "SubQuestion.h"

namespace {

// Calls visit with the first sub-question of each group, in paper order, and passes over groups
// that have none.
template <typename Visit>
void eachQuestion(const QList<PaperPart*>& parts, Visit visit)
{
    for (const PaperPart* part : parts) {
        for (const MainQuestion* group : part->groups) {
            // An exam record holds one question.
            if (!group->subQuestions.isEmpty())
                visit(group->subQuestions.first());
        }
    }
}

} // namespace

ExamGrading::Counts ExamGrading::grade(const QList<PaperPart*>& parts)
{
    Counts counts;
    eachQuestion(parts, [&](const SubQuestion* q) {
        if (q->userStatus == 3)
            ++counts.right;
        else if (q->userStatus == 2)
            ++counts.wrong;
        else
            ++counts.notAnswered;
    });
    return counts;
}

int ExamGrading::answeredCount(const QList<PaperPart*>& parts)
{
    int answered = 0;
    eachQuestion(parts, [&](const SubQuestion* q) {
        // Status 1 counts as answered here, while grade puts it under notAnswered.
        if (q->userStatus != 0)
            ++answered;
    });
    return answered;
}

// Counts groups, including those without a sub-question, so it can exceed the total from grade.
int ExamGrading::questionCount(const QList<PaperPart*>& parts)
{
    int count = 0;
    for (const PaperPart* part : parts)
        count += part->groups.size();
    return count;
}

// Card states are numbered differently from answer statuses: status 3 becomes 2 and status 2
// becomes 1.
int ExamGrading::gradedCardState(int answerStatus)
{
    if (answerStatus == 3)
        return 2;
    if (answerStatus == 2)
        return 1;
    return 0;
}

QString ExamGrading::progressText(int total, int answered)
{
    return QStringLiteral("试题总数：%1题      已答：%2题").arg(total).arg(answered);
}

QString ExamGrading::submitQuestion(const QStringList& unansweredNumbers)
{
    if (unansweredNumbers.isEmpty())
        return QStringLiteral("您确定要提交试卷吗?");
    // "3, 5, 7项": a comma between the numbers, none before "项".
    return QStringLiteral("您有[%1项]没有选择答案.确定要提交试卷吗?").arg(unansweredNumbers.join(QStringLiteral(", ")));
}

QString ExamGrading::resultText(const Counts& counts)
{
    return QStringLiteral("本次共[%1]题\n正确: %2题  错误: %3题  未答: %4题")
        .arg(counts.total())
        .arg(counts.right)
        .arg(counts.wrong)
        .arg(counts.notAnswered);
}

QString ExamGrading::handInFailed(const QString& storeError)
{
    // A full disk gets its own wording, which asks the user to free space first.
    if (DiskFull::in(storeError))
        return QStringLiteral("交卷失败：%1，试卷还在，释放空间后请再次交卷。").arg(DiskFull::words());
    return QStringLiteral("交卷失败：%1试卷还在，问题排除后请再次交卷。").arg(SaveFailureNotice::reason(storeError));
}

QString ExamGrading::leaveQuestion(int answered)
{
    return QStringLiteral("您已答%1题，试卷还没有提交，退出后本次作答不会保存。确定要退出考试吗?").arg(answered);
}
