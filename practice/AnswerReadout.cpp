#include "AnswerReadout.h"

#include "AccessibleNames.h"
#include "AnswerJudge.h"

#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace {

const char* const kVerdict = "kestrovaVerdict";
const char* const kBase = "kestrovaDescriptionBase";
const char* const kTurn = "kestrovaVerdictTurn";

void apply(QWidget* cell, bool announce)
{
    const QString verdict = AnswerReadout::verdictOf(cell);
    const QString base = cell->property(kBase).toString();
    QString description = verdict;
    if (!base.isEmpty())
        description = description.isEmpty() ? base : description + QStringLiteral("。") + base;
    const bool changed = cell->accessibleDescription() != description;
    if (changed)
        cell->setAccessibleDescription(description);
    // Sent again even when unchanged: the same verdict twice is still news.
    if (announce)
        AccessibleNames::announce(cell, QAccessible::DescriptionChanged);
}

} // namespace

QString AnswerReadout::verdict(int status, const QString& answerLine, bool exam)
{
    QStringList parts;
    if (status == AnswerJudge::Right)
        parts << QStringLiteral("回答正确");
    else if (status == AnswerJudge::Wrong)
        parts << QStringLiteral("回答错误");
    else if (status == AnswerJudge::NotAnswered && exam)
        parts << QStringLiteral("未答");
    QString answer = AccessibleNames::plain(answerLine);
    for (const QString& head : {QStringLiteral("正确答案:"), QStringLiteral("正确答案：")}) {
        if (answer.startsWith(head))
            answer = answer.mid(head.size()).trimmed();
    }
    if (!answer.isEmpty())
        parts << QStringLiteral("正确答案：%1").arg(answer);
    return parts.join(QStringLiteral("，"));
}

void AnswerReadout::tell(QWidget* cell, const std::function<QString()>& verdict)
{
    if (!cell)
        return;
    const int turn = cell->property(kTurn).toInt() + 1;
    cell->setProperty(kTurn, turn);
    QPointer<QWidget> alive = cell;
    QTimer::singleShot(0, cell, [alive, verdict, turn] {
        if (!alive || alive->property(kTurn).toInt() != turn)
            return;
        alive->setProperty(kVerdict, verdict());
        apply(alive, alive->isVisible());
    });
}

void AnswerReadout::describe(QWidget* cell, const QString& base)
{
    if (!cell)
        return;
    cell->setProperty(kBase, base);
    apply(cell, false);
}

void AnswerReadout::clear(QWidget* cell)
{
    if (!cell)
        return;
    // A verdict still on its way is for the question that went.
    cell->setProperty(kTurn, cell->property(kTurn).toInt() + 1);
    cell->setProperty(kVerdict, QString());
    apply(cell, false);
}

QString AnswerReadout::verdictOf(const QWidget* cell)
{
    return cell ? cell->property(kVerdict).toString() : QString();
}
