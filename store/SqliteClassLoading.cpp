// Questions as the pages receive them: a practice page (every question a
// group of its own), whole groups for quick memorisation, and the questions
// and options of one group.
#include "SqliteClass.h"

#include "OperationCancelled.h"
#include "QuestionOption.h"
#include "StoreClock.h"
#include "StoreStatement.h"
#include "SubQuestion.h"

namespace {

// The columns of a question in page form; the caller adds its own
// condition and order after "where".
const QString kPageColumns = QStringLiteral(
    "select tCateList.queTypeId,tCateList.publicQueText,tQue.queId, tQue.queText,tQue.answer,tQue.IsDel,"
    "tQue.userNote,tQue.userFav,tQue.prompt,tQue.userAnswer,tQue.userStatus,tQue.cateListId  from tCateList ,tQue ");
// Binds the category, the number of questions to skip and the number to read. The order by type,
// group and ord gives a position its meaning, so the page load and selectQuestionByIndex share
// this one text. It is built from kPageColumns when the program starts and so must stay below it.
const QString kPageOfCategory = kPageColumns + QStringLiteral(
    "where tCateList.cateId = ? and tCateList.cateListId ==tQue.cateListId and tQue.IsDel != '1' "
    "order by tCateList.queTypeId ,tQue.cateListId, tQue.ord LIMIT ?,?");

// One question of a page-form row, without its options.
SubQuestion* pageQuestion(const StoreStatement& st)
{
    // The indexes follow the column list of kPageColumns; 0, 1 and 11 belong to the group and are
    // read by fillPageGroup. A column added anywhere but at the end means renumbering both
    // functions.
    auto* question = new SubQuestion;
    question->queId = st.toInt(2);
    question->queText = st.text(3);
    question->answer = st.text(4);
    question->isDel = st.toInt(5) != 0;
    question->userNote = st.text(6);
    question->userFav = st.toInt(7) != 0;
    question->prompt = StoreStatement::nonNull(st.text(8));
    question->userAnswer = st.text(9);
    question->userStatus = st.toInt(10);
    return question;
}

// The group fields of a page-form row.
void fillPageGroup(SqliteClass* store, MainQuestion* group, const StoreStatement& st, int cateId)
{
    // The page columns hold no category id, so the caller passes the one it searched by.
    group->cateId = cateId;
    group->queTypeId = st.toInt(0);
    group->groupId = st.toInt(11);
    group->setQueType(group->queTypeId);
    store->getQueType(group->queType, group->queTypeId);
    group->publicQueText = st.text(1);
}

// A load stopped because its job was asked to end.
int loadCancelled(QString* error, const char* call)
{
    // The reason names the call, as in "readPage:cancelled". Returning -1 lets the callers test a
    // cancelled load and a failed read alike.
    if (error)
        *error = QStringLiteral("%1:cancelled").arg(QLatin1String(call));
    return -1;
}

// Every row of a page-form statement as a one-question group with its
// options. On failure frees what it built and returns false, the reason in
// `error`.
bool readPage(SqliteClass* store, StoreStatement& st, int cateId, QList<MainQuestion*>& page, QString* error)
{
    while (st.next()) {
        auto* group = new MainQuestion;
        fillPageGroup(store, group, st, cateId);
        SubQuestion* question = pageQuestion(st);
        // Attached before its options are read, so that on failure the question goes with its
        // group.
        group->subQuestions << question;
        const bool failed = operationCancelled() ? loadCancelled(error, "readPage") < 0
                                                 : store->selectQueOptions(question->options, question->queId, error) < 0;
        if (failed) {
            delete group;
            // The current group is not in the page yet, hence its own delete above; this frees the
            // earlier ones. Clearing the list then keeps the caller from holding freed pointers.
            qDeleteAll(page);
            page.clear();
            return false;
        }
        page << group;
    }
    return true;
}

} // namespace

// Sends one page by signal, also when it is empty. `start` and `count` are passed on as requested:
// with 45 questions, start 40 and count 20 the page holds 5 groups but the signal still says 20.
// Nothing here frees the page afterwards, so the groups pass to the receiver.
int SqliteClass::selectQuestionsByCateIdByCount(int cateId, int start, int count, QString* error)
{
    QList<MainQuestion*> page;
    {
        // The inner block ends the statement before the signal goes out, so receivers do not run
        // while the query is open.
        StoreStatement st(*this, kPageOfCategory, {cateId, start, count});
        if (!st.exec())
            return st.failed(error);
        if (!readPage(this, st, cateId, page, error))
            return -1;
    }
    emit sendQuestionBycateIdBycount(page, start, count);
    return 0;
}

// Positions count from 0 in the order of kPageOfCategory. A position past the end returns 0 and
// leaves `group` unchanged, so the caller has to look at the pointer as well as the result.
int SqliteClass::selectQuestionByIndex(MainQuestion*& group, int cateId, int position, QString* error)
{
    QList<MainQuestion*> page;
    StoreStatement st(*this, kPageOfCategory, {cateId, position, 1});
    if (!st.exec())
        return st.failed(error);
    if (!readPage(this, st, cateId, page, error))
        return -1;
    if (!page.isEmpty())
        group = page.takeFirst();
    qDeleteAll(page);
    return 0;
}

int SqliteClass::selectQuestionById(MainQuestion*& group, int queId, QString* error)
{
    StoreStatement st(*this, kPageColumns + QStringLiteral("where tQue.queId = ? and tCateList.cateListId ==tQue.cateListId "
                                                    "and tQue.IsDel != '1'"),
                      {queId});
    if (!st.exec())
        return st.failed(error);
    // An unknown id and a deleted question both end here: success, with `group` unchanged.
    if (!st.next())
        return 0;
    auto* built = new MainQuestion;
    SubQuestion* question = pageQuestion(st);
    built->subQuestions << question;
    // The category is not among the columns and the caller did not name one, so the record carries
    // 0.
    fillPageGroup(this, built, st, 0);
    if (selectQueOptions(question->options, question->queId, error) < 0) {
        delete built;
        return -1;
    }
    group = built;
    return 0;
}

int SqliteClass::selectGroupByCateListId(MainQuestion*& group, int groupId, int cateId, QString* error)
{
    StoreStatement st(*this, kPageColumns + QStringLiteral("where tCateList.cateListId = ? and tCateList.cateListId ==tQue.cateListId "
                                                    "and tQue.IsDel != '1' order by tQue.ord"),
                      {groupId});
    if (!st.exec())
        return st.failed(error);
    MainQuestion* built = nullptr;
    while (st.next()) {
        // The join repeats the group's columns on every row, so they are taken from the first row
        // only. A group without undeleted questions yields no row and leaves `group` unchanged.
        if (!built) {
            built = new MainQuestion;
            fillPageGroup(this, built, st, cateId);
        }
        SubQuestion* question = pageQuestion(st);
        built->subQuestions << question;
        if (selectQueOptions(question->options, question->queId, error) < 0) {
            delete built;
            return -1;
        }
    }
    if (built)
        group = built;
    return 0;
}

namespace {

// The category's groups, each with its undeleted questions and options,
// handed to `deliver` one by one.
template <typename Deliver>
int readGroups(SqliteClass* store, int cateId, Deliver deliver, QString* error = nullptr)
{
    // Columns are read by position: 0 is the group id, 2 the type and 3 the shared stem. Unlike
    // the joined page queries, this also delivers groups that have no undeleted question.
    StoreStatement st(*store, QStringLiteral("select * from tCateList where cateId = ? order by ord"), {cateId});
    if (!st.exec())
        return st.failed(error);
    while (st.next()) {
        auto* group = new MainQuestion;
        group->groupId = st.toInt(0);
        group->cateId = cateId;
        group->queTypeId = st.toInt(2);
        group->setQueType(group->queTypeId);
        store->getQueType(group->queType, group->queTypeId);
        group->publicQueText = st.text(3);
        const bool failed = operationCancelled()
                                ? loadCancelled(error, "readGroups") < 0
                                : store->selectGroupQuestions(group->subQuestions, group->groupId, 0, error) < 0;
        if (failed) {
            // Only the current group is freed. Those already delivered stay with their receiver,
            // even though the call returns -1.
            delete group;
            return -1;
        }
        // From here the group belongs to the receiver. The statement is still open while `deliver`
        // runs.
        deliver(group);
    }
    return 0;
}

} // namespace

int SqliteClass::selectQuickQuestion(int cateId, QString* error)
{
    return readGroups(this, cateId, [this](MainQuestion* group) { emit sendQuickQuestion(group); }, error);
}

// Appends to `list`. After a failure the groups read so far are still in it and are the caller's
// to free.
int SqliteClass::selectMainQuestionsByCateId(QList<MainQuestion*>& list, int cateId, QString* error)
{
    return readGroups(this, cateId, [&list](MainQuestion* group) { list << group; }, error);
}

// With `blank` 1 the kept answer is left out, while status, time, note and favourite mark are
// still read. Any other value loads the answer too.
int SqliteClass::selectGroupQuestions(QList<SubQuestion*>& list, int groupId, int blank, QString* error)
{
    StoreStatement st(*this, QStringLiteral("select tQue.queId,tQue.queText,tQue.answer,tQue.IsDel,tQue.userNote,tQue.userStatus,"
                                     "tQue.userAnswer,tQue.userTime,tQue.userFav,tQue.prompt from tQue "
                                     "where tQue.cateListId = ? and tQue.IsDel != '1' order by ord"),
                      {groupId});
    if (!st.exec())
        return st.failed(error);
    while (st.next()) {
        auto* question = new SubQuestion;
        question->queId = st.toInt(0);
        question->groupId = groupId;
        question->queText = st.text(1);
        question->answer = st.text(2);
        question->isDel = st.toInt(3) != 0;
        question->userNote = st.text(4);
        question->userStatus = st.toInt(5);
        if (blank != 1)
            question->userAnswer = st.text(6);
        question->userTime = StoreClock::parseAnswerTime(st.text(7));
        question->userFav = st.toInt(8) != 0;
        question->prompt = StoreStatement::nonNull(st.text(9));
        if (selectQueOptions(question->options, question->queId, error) < 0) {
            // Not in the list yet, so it is freed here; the questions before it stay in the
            // caller's list.
            delete question;
            return -1;
        }
        list << question;
    }
    return 0;
}

int SqliteClass::selectQueOptions(QList<QuestionOption*>& list, int queId, QString* error)
{
    return readOptions(list, QStringLiteral("select optId,optName,optText from tQueOpt where queId = ?"), queId, queId,
                       error);
}

// Shared by the bank's options and those of the predicted papers. `sql` must select id, name and
// text in that order and have one placeholder. `key` is a variant because one caller binds the
// question id as a number and the other as text; `queId` is what each option is stamped with.
int SqliteClass::readOptions(QList<QuestionOption*>& list, const QString& sql, const QVariant& key, int queId,
                             QString* error)
{
    StoreStatement st(*this, sql, {key});
    if (!st.exec())
        return st.failed(error);
    while (st.next()) {
        auto* option = new QuestionOption;
        option->optId = st.toInt(0);
        option->queId = queId;
        option->optName = st.text(1);
        option->optText = st.text(2);
        list << option;
    }
    return 0;
}
