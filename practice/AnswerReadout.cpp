#include "AnswerReadout.h"

#include "AccessibleNames.h"
#include "AnswerJudge.h"
#include "StatusAnnouncer.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace {

const char* const kVerdict = "kestrovaVerdict";
const char* const kBase = "kestrovaDescriptionBase";
const char* const kTurn = "kestrovaVerdictTurn";
// What the user just did to the question (a pick, a favourite), read before
// the verdict until the next verdict or question.
const char* const kNews = "kestrovaNews";

void apply(QWidget* cell, bool announce)
{
    QStringList parts;
    for (const char* part : {kNews, kVerdict, kBase}) {
        const QString text = cell->property(part).toString();
        if (!text.isEmpty())
            parts << text;
    }
    const QString description = parts.join(QStringLiteral("。"));
    const bool changed = cell->accessibleDescription() != description;
    if (changed)
        cell->setAccessibleDescription(description);
    // Sent again even when unchanged: the same verdict twice is still news.
    if (announce)
        AccessibleNames::announce(cell, QAccessible::DescriptionChanged);
}

bool isCarrier(const QWidget* widget)
{
    return widget->property(kBase).isValid() || widget->property(kTurn).isValid();
}

// The focused control inside `cell` that tells nothing of its own (an option
// button, a tool button); null when the focus is the cell's, a box that
// reads its own verdict, or elsewhere.
QWidget* focusedControlIn(QWidget* cell)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == cell || !cell->isAncestorOf(focus))
        return nullptr;
    for (QWidget* w = focus; w && w != cell; w = w->parentWidget()) {
        if (isCarrier(w))
            return nullptr;
    }
    return focus;
}

// A told text goes to the carrier holding the focus inside `cell` (a B1
// answer box), else to `cell`.
QWidget* carrierIn(QWidget* cell)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != cell && cell->isAncestorOf(focus) && isCarrier(focus))
        return focus;
    return cell;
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
        const QString told = verdict();
        alive->setProperty(kVerdict, told);
        alive->setProperty(kNews, QVariant());
        apply(alive, alive->isVisible());
        // Answered from a control of the cell (a true/false button): the
        // reader is there, not on the cell.
        if (QWidget* control = focusedControlIn(alive); control && !told.isEmpty())
            StatusAnnouncer::tell(control, told);
    });
}

void AnswerReadout::tellDone(QWidget* cell, const QString& text)
{
    if (!cell || text.isEmpty())
        return;
    if (QWidget* control = focusedControlIn(cell)) {
        StatusAnnouncer::tell(control, text);
        return;
    }
    QWidget* carrier = carrierIn(cell);
    carrier->setProperty(kNews, text);
    apply(carrier, carrier->isVisible());
}

QWidget* AnswerReadout::cellOf(QWidget* widget)
{
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (isCarrier(w))
            return w;
    }
    return nullptr;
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
    cell->setProperty(kNews, QVariant());
    apply(cell, false);
}

QString AnswerReadout::verdictOf(const QWidget* cell)
{
    return cell ? cell->property(kVerdict).toString() : QString();
}
