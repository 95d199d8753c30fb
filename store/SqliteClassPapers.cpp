// Drawing exam papers: random questions and random groups of a type, from
// the chapters chosen for the mock exam or from the whole bank, and the
// predicted-question papers. Every drawn question starts unanswered (status
// 0, empty answer); nothing here writes to the bank.
#include "SqliteClass.h"

#include "OperationCancelled.h"
#include "PaperPart.h"
#include "QuestionOption.h"
#include "StoreClock.h"
#include "StoreStatement.h"
#include "SubQuestion.h"

#include <QDebug>

namespace {

// A one-question record carrying a group's fields.
MainQuestion* groupRecord(SqliteClass* store, int groupId, int cateId, int typeId, const QString& stem)
{
    // The caller owns the result, which has no question in it yet.
    auto* group = new MainQuestion;
    group->groupId = groupId;
    group->cateId = cateId;
    group->queTypeId = typeId;
    group->setQueType(typeId);
    store->getQueType(group->queType, typeId);
    group->publicQueText = stem;
    return group;
}

// The undeleted questions of one group, each as a record of its own that
// copies the template's group fields, read with `sql` and their options
// with `readOptions`.
template <typename ReadOptions>
int groupAsSingles(SqliteClass* store, const QString& sql, QList<MainQuestion*>& list, const MainQuestion* templ,
                   int groupId, int blank, ReadOptions readOptions, QString* error)
{
    // Both statements used here name the same ten columns in the same order, because the fields
    // below are read by position.
    StoreStatement st(*store, sql, {QString::number(groupId)});
    if (!st.exec())
        return st.failed(error);
    while (st.next()) {
        // The type record is looked up anew for each question; from the template only the
        // category, type, group id and stem are used.
        MainQuestion* record = groupRecord(store, templ->groupId, templ->cateId, templ->queTypeId, templ->publicQueText);
        auto* question = new SubQuestion;
        record->subQuestions << question;
        question->queId = st.toInt(0);
        question->groupId = groupId;
        question->queText = st.text(1);
        question->answer = st.text(2);
        question->isDel = st.toInt(3) != 0;
        question->userNote = st.text(4);
        // Set to 0 whatever the row's status in column 5 says, so an earlier verdict does not show
        // in the paper.
        question->userStatus = 0;
        // The draws below pass 1, which keeps the stored answer out of the paper. Note, time and
        // favourite mark are read in either case.
        if (blank != 1)
            question->userAnswer = st.text(6);
        question->userTime = StoreClock::parseAnswerTime(st.text(7));
        question->userFav = st.toInt(8) != 0;
        question->prompt = st.text(9);
        if (readOptions(question->options, question->queId, error) < 0) {
            // Frees the question along with its record. Records appended before it stay in the
            // list, which is how the draws can keep the part of a group that was read.
            delete record;
            return -1;
        }
        list << record;
    }
    return 0;
}

// A column moved here has to move in kYtGroupSql and in the indexes of groupAsSingles as well.
const QString kGroupSql = QStringLiteral(
    "select tQue.queId,tQue.queText,tQue.answer,tQue.IsDel,tQue.userNote,tQue.userStatus,tQue.userAnswer,"
    "tQue.userTime,tQue.userFav,tQue.prompt from tQue where tQue.cateListId = ? and tQue.IsDel != '1' order by ord");
const QString kYtGroupSql = QStringLiteral(
    "select ytQue.queId,ytQue.queText,ytQue.answer,ytQue.IsDel,ytQue.userNote,ytQue.userStatus,ytQue.userAnswer,"
    "ytQue.userTime,ytQue.userFav,ytQue.prompt from ytQue where ytQue.cateListId = ? and IsDel != '1' "
    "order by ytQue.ord");

// A drawn group row: category id, shared stem, group id.
struct DrawnGroup
{
    // The fields are in the order in which drawGroups fills them, so each draw has to select
    // category id, stem and group id in that order.
    int cateId;
    QString stem;
    int groupId;

    // The group fields that each question drawn from it copies.
    void fillTemplate(MainQuestion& templ, int typeId) const
    {
        // These four fields are all that groupAsSingles reads from a template.
        templ.cateId = cateId;
        templ.queTypeId = typeId;
        templ.groupId = groupId;
        templ.publicQueText = stem;
    }
};

// Runs a group draw and collects its rows before any question is read, so
// that the draw statement is done when the group statements run.
bool drawGroups(SqliteClass& store, const QString& sql, int typeId, int count, QList<DrawnGroup>& groups,
                QString* error = nullptr)
{
    // Each draw needs two placeholders, first the type and then the limit. `count` limits groups,
    // not questions.
    StoreStatement st(store, sql, {QString::number(typeId), count});
    if (!st.exec()) {
        st.failed(error);
        return false;
    }
    while (st.next())
        groups << DrawnGroup{st.toInt(0), st.text(1), st.toInt(2)};
    return true;
}

// A draw stopped by its worker gives this as its reason.
int cancelled(QString* error, const char* call)
{
    if (error)
        *error = QStringLiteral("%1:cancelled").arg(QLatin1String(call));
    return -1;
}

} // namespace

// What `count` means depends on the type: groups for a group type, single questions otherwise. One
// signal carries the whole draw, and it is sent after a failed or cancelled draw too, with
// whatever was read by then; only the returned value tells the difference.
int SqliteClass::selectTalkExamQuestions(int count, int queTypeId, QString* error)
{
    QList<MainQuestion*> list;
    const int result = isGroupQueType(queTypeId) ? selectRandomGroupsByType(list, count, queTypeId, error)
                                                 : selectRandomQuestionsByType(list, count, queTypeId, error);
    emit sendTalkQuesion(queTypeId, list);
    return result;
}

// Draws single questions from the chapters marked as chosen. The limit applies after the joins, so
// it counts questions: a count of 10 gives 10 records, or fewer if the chosen chapters hold fewer.
// A group can be drawn from more than once, each time for another question.
int SqliteClass::selectRandomQuestionsByType(QList<MainQuestion*>& list, int count, int queTypeId, QString* error)
{
    // An inner join: a group whose questions are all deleted has nothing to
    // give and takes no place of the count.
    StoreStatement st(*this, QStringLiteral(
                          "select tCate.cateId,tCateList.cateListId,tQue.queText,tQue.queId,tCateList.publicQueText,"
                          "tQue.answer,tQue.prompt,tQue.userStatus,tQue.userAnswer from tCate inner join tCateList on "
                          "tCate.cateId = tCateList.cateId and tCate.choose = '1' and tCateList.queTypeId = ? "
                          "inner join tQue on tQue.cateListId = tCateList.cateListId and tQue.IsDel != '1' "
                          "ORDER BY random() LIMIT 0,?"),
                      {QString::number(queTypeId), count});
    if (!st.exec())
        return st.failed(error);
    while (st.next()) {
        // Checked on every row, so a long draw ends soon after it is cancelled. The records read
        // by then remain in the caller's list.
        if (operationCancelled())
            return cancelled(error, "selectRandomQuestionsByType");
        MainQuestion* group = groupRecord(this, st.toInt(1), st.toInt(0), queTypeId, st.text(4));
        auto* question = new SubQuestion;
        group->subQuestions << question;
        question->queId = st.toInt(3);
        question->queText = st.text(2);
        question->answer = st.text(5);
        question->prompt = st.text(6);
        question->userStatus = 0;
        if (selectQueOptions(question->options, question->queId, error) < 0) {
            delete group;
            return -1;
        }
        list << group;
    }
    return 0;
}

// Draws whole groups from the chosen chapters and splits them into one record per question. With a
// count of 2 and groups of 5 and 4 questions, the list grows by 9. A drawn group without undeleted
// questions uses up its place and adds nothing.
int SqliteClass::selectRandomGroupsByType(QList<MainQuestion*>& list, int count, int queTypeId, QString* error)
{
    QList<DrawnGroup> groups;
    if (!drawGroups(*this, QStringLiteral("select a.cateId,b.publicQueText,b.cateListId from tCate a,tCateList b  where  "
                                   "a.cateId = b.cateId and a.choose='1' and b.queTypeId =? order by random()  limit 0, ?"),
                    queTypeId, count, groups, error))
        return -1;
    for (const DrawnGroup& drawn : qAsConst(groups)) {
        if (operationCancelled())
            return cancelled(error, "selectRandomGroupsByType");
        // Lives for one turn of the loop only. Its fields are copied into the records, so none of
        // them points back to it.
        MainQuestion templ;
        drawn.fillTemplate(templ, queTypeId);
        // A group that cannot be read keeps what it gave; the draw goes on.
        QString why;
        // The reason goes into a string of its own, so a group that failed does not leave a
        // message in `error` when the draw as a whole returns 0.
        if (selectGroupAsSingles(list, &templ, drawn.groupId, 1, &why) < 0)
            qDebug() << "[Error:]" << why;
    }
    return 0;
}

// Draws groups from the whole bank, whether or not their chapter is chosen, and sends one signal
// per group rather than one for the whole draw. Receivers can therefore show the first groups
// while later ones are still being read.
int SqliteClass::selectTalkQuestionsByType(int count, int queTypeId, QString* error)
{
    QList<DrawnGroup> groups;
    if (!drawGroups(*this, QStringLiteral("select a.cateId,b.publicQueText,b.cateListId from tCate a,tCateList b  where  "
                                   "a.cateId = b.cateId and b.queTypeId =? order by random()  limit 0, ?"),
                    queTypeId, count, groups, error))
        return -1;
    for (const DrawnGroup& drawn : qAsConst(groups)) {
        if (operationCancelled())
            return cancelled(error, "selectTalkQuestionsByType");
        MainQuestion templ;
        drawn.fillTemplate(templ, queTypeId);
        QList<MainQuestion*> questions;
        QString why;
        if (selectGroupAsSingles(questions, &templ, drawn.groupId, 1, &why) < 0)
            qDebug() << "[Error:]" << why;
        // Also sent when reading the group failed; the list then holds the questions read before
        // the failure, possibly none.
        emit sendTalkQuesion(queTypeId, questions);
    }
    return 0;
}

// Draws single questions from the whole bank and sends each in a signal of its own. The statement
// stays open while the signals go out, unlike in the group draws, which collect their rows first.
// After a failure or a cancel, the questions already sent stay with the receivers.
int SqliteClass::selectRandomTalkQuestions(int count, int queTypeId, QString* error)
{
    StoreStatement st(*this, QStringLiteral("select tQue.queId,tQue.queText,tQue.answer,tQue.IsDel,tQue.prompt from tQue,tCateList "
                                     "where  tQue.cateListId = tCateList.cateListId and tCateList.queTypeId=? and "
                                     "tQue.IsDel != '1'  order by random(),tQue.cateListId limit 0,?"),
                      {QString::number(queTypeId), count});
    if (!st.exec())
        return st.failed(error);
    while (st.next()) {
        if (operationCancelled())
            return cancelled(error, "selectRandomTalkQuestions");
        // Only the type is filled in: the query selects no group id, category or stem, so those
        // keep the values a new MainQuestion starts with.
        auto* group = new MainQuestion;
        group->queTypeId = queTypeId;
        getQueType(group->queType, queTypeId);
        auto* question = new SubQuestion;
        group->subQuestions << question;
        question->queId = st.toInt(0);
        question->queText = st.text(1);
        question->answer = st.text(2);
        question->prompt = st.text(4);
        question->userStatus = 0;
        if (selectQueOptions(question->options, question->queId, error) < 0) {
            delete group;
            return -1;
        }
        emit sendTalkQuesion(queTypeId, QList<MainQuestion*>() << group);
    }
    return 0;
}

// Joins the bank's question statement with the bank's option reader. The two belong together,
// since question ids in tQue and ytQue are separate.
int SqliteClass::selectGroupAsSingles(QList<MainQuestion*>& list, const MainQuestion* templ, int groupId, int blank,
                                      QString* error)
{
    return groupAsSingles(
        this, kGroupSql, list, templ, groupId, blank,
        [this](QList<QuestionOption*>& options, int queId, QString* why) { return selectQueOptions(options, queId, why); },
        error);
}

int SqliteClass::selectYtGroupAsSingles(QList<MainQuestion*>& list, const MainQuestion* templ, int groupId, int blank,
                                        QString* error)
{
    return groupAsSingles(
        this, kYtGroupSql, list, templ, groupId, blank,
        [this](QList<QuestionOption*>& options, int queId, QString* why) { return selectYtQueOptions(options, queId, why); },
        error);
}

// Nothing is random here: the groups of one type in one predicted paper are read in full, in the
// order of their ids, and sent one signal per group.
int SqliteClass::selectYtQuestions(int cateId, int queTypeId, QString* error)
{
    struct Group
    {
        // Apart from DrawnGroup because this query also returns the type, as its second column.
        int cateId, typeId;
        QString stem;
        int groupId;
    };
    QList<Group> groups;
    {
        StoreStatement st(*this, QStringLiteral("select a.cateId,b.queTypeId, b.publicQueText,b.cateListId from ytCate a,"
                                         "ytCateList b  where a.cateId=b.cateId  and a.cateId = ?  and b.queTypeId = ? "
                                         "order by b.cateListId"),
                          {QString::number(cateId), QString::number(queTypeId)});
        if (!st.exec())
            return st.failed(error);
        while (st.next())
            groups << Group{st.toInt(0), st.toInt(1), st.text(2), st.toInt(3)};
    }
    for (const Group& g : qAsConst(groups)) {
        // A cancel takes effect between groups, so a group that was begun is still read and sent.
        if (operationCancelled())
            return cancelled(error, "selectYtQuestions");
        MainQuestion templ;
        templ.cateId = g.cateId;
        templ.queTypeId = g.typeId;
        templ.groupId = g.groupId;
        templ.publicQueText = g.stem;
        QList<MainQuestion*> questions;
        QString why;
        if (selectYtGroupAsSingles(questions, &templ, g.groupId, 1, &why) < 0)
            qDebug() << "[Error:]" << why;
        emit sendTalkQuesion(g.typeId, questions);
    }
    return 0;
}

// Level 0 means no filter on H_type, so children of every level under `faId` are listed; any other
// level must match it.
int SqliteClass::selectYtCate(QList<PredictedPaperRow>& rows, int faId, int level, QString* error)
{
    // The text and the values are chosen by the same test and have to stay in step: one
    // placeholder for level 0, two otherwise.
    StoreStatement st(*this, level == 0
                          ? QStringLiteral("select cateId,cateName  from ytCate where faId = ? order by ord")
                          : QStringLiteral("select cateId,cateName  from ytCate where faId = ? and H_type = ? order by ord"),
                      level == 0 ? QVariantList{faId} : QVariantList{faId, QString::number(level)});
    if (!st.exec())
        return st.failed(error);
    while (st.next())
        rows << PredictedPaperRow{st.toInt(0), st.text(1)};
    return 0;
}

// Lists each question type that occurs in the paper once, in ascending order. The parts are
// created here and appended, and the caller takes them over.
int SqliteClass::selectYtQueTypes(QList<PaperPart*>& parts, int cateId, QString* error)
{
    StoreStatement st(*this, QStringLiteral("select DISTINCT (queTypeId) from ytCateList where cateId =? ORDER BY queTypeId"),
                      {QString::number(cateId)});
    if (!st.exec())
        return st.failed(error);
    while (st.next()) {
        auto* part = new PaperPart;
        part->queTypeId = st.toInt(0);
        // Starts as null so that the check below can tell whether a type was found. A part whose
        // type is unknown is still listed, with its name and memo left as they were created.
        QuestionType* type = nullptr;
        getQueType(type, part->queTypeId);
        if (type) {
            part->name = type->queTypeName;
            part->memo = type->memo;
        }
        parts << part;
    }
    return 0;
}

int SqliteClass::selectYtQueOptions(QList<QuestionOption*>& list, int queId, QString* error)
{
    return readOptions(list, QStringLiteral("select optId,optName,optText from ytQueOpt where queId = ?"),
                       QString::number(queId), queId, error);
}

// Gathers the questions of several random groups in one record and returns how many there are, not
// 0: groups of 5 and 4 questions give 9. A failure returns a negative value and leaves `group`
// unchanged.
int SqliteClass::selectRandomGroupOfType(MainQuestion*& group, int count, int queTypeId, QString* error)
{
    QList<DrawnGroup> groups;
    if (!drawGroups(*this, QStringLiteral("select a.cateId,b.publicQueText,b.cateListId from tCate a,tCateList b  where  "
                                   "a.cateId = b.cateId and b.queTypeId =? order by random()  limit 0, ?"),
                    queTypeId, count, groups, error))
        return -1;
    auto* gathered = new MainQuestion;
    gathered->queTypeId = queTypeId;
    gathered->setQueType(queTypeId);
    getQueType(gathered->queType, queTypeId);
    for (const DrawnGroup& drawn : qAsConst(groups)) {
        // The record takes its group id, category and stem from the first drawn group that has
        // questions, as an empty one is overwritten by the next. Each question still carries the
        // id of its own group, set by selectGroupQuestions.
        if (gathered->subQuestions.isEmpty()) {
            gathered->groupId = drawn.groupId;
            gathered->cateId = drawn.cateId;
            gathered->publicQueText = drawn.stem;
        }
        if (selectGroupQuestions(gathered->subQuestions, drawn.groupId, 1, error) < 0) {
            delete gathered;
            return -1;
        }
    }
    // Taken before the record may be deleted below.
    const int gatheredCount = gathered->subQuestions.size();
    // With no group drawn, `group` stays as it was. If groups were drawn but held no question, it
    // is set to an empty record; both cases return 0, so the count alone does not tell them apart.
    if (groups.isEmpty())
        delete gathered;
    else
        group = gathered;
    return gatheredCount;
}

// Gathers single random questions of a type in one record, so neighbours may come from different
// groups and the record carries no group id or stem. It returns 0 on success rather than a count,
// and does not read the options.
int SqliteClass::selectRandomQuestionsOfType(MainQuestion*& group, int count, int queTypeId, QString* error)
{
    StoreStatement st(*this, QStringLiteral("select tQue.queId,tQue.queText,tQue.answer,tQue.IsDel,tQue.prompt from tQue,tCateList "
                                     "where  tQue.cateListId = tCateList.cateListId and tCateList.queTypeId=? and "
                                     "tQue.IsDel != '1'  order by random() limit 0,?"),
                      {QString::number(queTypeId), count});
    if (!st.exec())
        return st.failed(error);
    MainQuestion* gathered = nullptr;
    while (st.next()) {
        // Created at the first row, so a type without questions allocates nothing and leaves
        // `group` unchanged.
        if (!gathered) {
            gathered = new MainQuestion;
            gathered->queTypeId = queTypeId;
            gathered->setQueType(queTypeId);
            getQueType(gathered->queType, queTypeId);
        }
        auto* question = new SubQuestion;
        question->queId = st.toInt(0);
        question->queText = st.text(1);
        question->answer = st.text(2);
        question->isDel = st.toInt(3) != 0;
        question->prompt = st.text(4);
        gathered->subQuestions << question;
    }
    if (gathered)
        group = gathered;
    return 0;
}
