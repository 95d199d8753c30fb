/*
 * Treats the paper and the answer card as parallel lists: part i belongs to card i, and question j
 * of that part to label j of that card. The submission check and the grading rely on this match. A
 * question's answer and status live in its first sub-question, where recordAnswer() writes them
 * and submitQuestion() and showGrading() read them back. Nothing is kept here between calls; the
 * caller holds the lists, the viewer and the dialogs.
 */
#include "ExamPaperSteps.h"

#include "WindowPlacement.h"
#include "ExamGrading.h"
#include "HelpDialog.h"
#include "MainQuestion.h"
#include "MyMessageBox.h"
#include "NewTalkExamCell.h"
#include "PaperNumbering.h"
#include "PaperPart.h"
#include "QuestionType.h"
#include "QuestionTypeTipDialog4.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "ViewReport.h"

#include <QLabel>

namespace ExamPaperSteps {

PaperAssembly::TypeLookup storeTypes(SqliteClass& store)
{
    return [&store](int typeId) {
        // Starts as null, so a lookup that sets nothing yields null rather than a stray pointer.
        QuestionType* type = nullptr;
        store.getQueType(type, typeId);
        return static_cast<const QuestionType*>(type);
    };
}

void freeParts(const QList<PaperPart*>& parts)
{
    // The questions go first because their list is inside the part. The caller's list still holds
    // the old pointers afterwards, so they must not be followed again.
    for (PaperPart* part : parts) {
        qDeleteAll(part->groups);
        delete part;
    }
}

MainQuestion* questionAt(const QList<PaperPart*>& parts, int part, int index)
{
    if (part < 0 || part >= parts.size())
        return nullptr;
    // value() gives null for an index outside the list, negative included, so only the part needs
    // a check of its own.
    return parts.at(part)->groups.value(index);
}

int placeOnCard(PaperNumbering& numbering, NewTalkExamCell* card, int queTypeId,
                const QList<MainQuestion*>& questions, int labelIndex)
{
    QStringList numbers;
    if (MainQuestion::isGroupType(queTypeId)) {
        QList<int> groupIds;
        for (const MainQuestion* q : questions)
            groupIds << q->groupId;
        numbers = numbering.nextGroupList(groupIds);
    } else {
        for (int i = 0; i < questions.size(); ++i)
            numbers << numbering.nextSingle();
    }
    // Three single questions placed from labelIndex 4 take 4, 5 and 6, and 7 is returned for the
    // next list.
    for (const QString& number : qAsConst(numbers)) {
        card->setLabelText(number);
        card->addLabel(labelIndex);
        ++labelIndex;
    }
    return labelIndex;
}

bool recordAnswer(MainQuestion* shown, const QString& answer, int state)
{
    if (!shown || shown->subQuestions.isEmpty())
        return false;
    SubQuestion* q = shown->subQuestions.first();
    q->userAnswer = answer;
    q->userStatus = state;
    return true;
}

QString submitQuestion(const QList<PaperPart*>& parts, const QList<NewTalkExamCell*>& cards)
{
    QStringList unanswered;
    for (int i = 0; i < cards.size(); ++i) {
        for (int j = 0; j < cards.at(i)->labelCount(); ++j) {
            const MainQuestion* q = questionAt(parts, i, j);
            // Status 0 counts as unanswered, and so does a label with no question behind it.
            if (!q || q->subQuestions.isEmpty() || q->subQuestions.first()->userStatus == 0)
                unanswered << cards.at(i)->labelTextAt(j);
        }
    }
    return ExamGrading::submitQuestion(unanswered);
}

QuestionTypeTipDialog4* showGrading(const QList<PaperPart*>& parts, const QList<NewTalkExamCell*>& cards,
                                    QLabel* legend)
{
    for (int i = 0; i < parts.size() && i < cards.size(); ++i) {
        const QList<MainQuestion*>& groups = parts.at(i)->groups;
        for (int j = 0; j < groups.size(); ++j) {
            const int status = groups.at(j)->subQuestions.isEmpty() ? 0 : groups.at(j)->subQuestions.first()->userStatus;
            cards.at(i)->setGradedLabelState(j, ExamGrading::gradedCardState(status));
        }
    }
    legend->setStyleSheet(QStringLiteral("border-image: url(:/machine/images/machine/ic_card_status2.png);"));
    auto* result = new QuestionTypeTipDialog4();
    result->setText(ExamGrading::resultText(ExamGrading::grade(parts)));
    // Over the exam room: a window of its own went to the screen's corner.
    WindowPlacement::place(result, legend);
    result->show();
    return result;
}

int storeRecord(SqliteClass& store, QPointer<ViewReport>& viewer, const QList<PaperPart*>& parts, int paperMode,
                QString* error)
{
    // Any other mode returns before a viewer is created and leaves `error` untouched.
    if (paperMode < 0 || paperMode > 2)
        return 0;
    if (!viewer)
        viewer = new ViewReport(store);
    const int result = viewer->showTalkExamReport(parts, paperMode, error);
    // Deleting the viewer clears the caller's QPointer, which makes the next call create a new
    // one.
    if (result != 0)
        delete viewer.data();
    return result;
}

void openHelp(QPointer<HelpDialog>& help, const PaperPart* part)
{
    delete help.data();
    help = new HelpDialog();
    help->setTypeDescription(part ? part->memo : QString());
    help->show();
}

void showPaperEmpty(MyMessageBox*& box, QWidget* window)
{
    if (!box)
        box = new MyMessageBox();
    box->setMessage(QStringLiteral("没有您想要的题,请到模拟考场重新勾选."));
    box->setModal(true);
    // The box is reused, so a repeated call must not connect the same window twice.
    QObject::connect(box, &QDialog::finished, window, &QWidget::close, Qt::UniqueConnection);
    box->show();
}

} // namespace ExamPaperSteps
