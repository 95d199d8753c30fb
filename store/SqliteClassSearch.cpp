// Keyword search over the question texts, one found question's state, and
// the exam outline.
#include "SqliteClass.h"

#include "QuestionType.h"
#include "StoreStatement.h"
#include "SubQuestion.h"

#include <QThread>

// Appends one SearchHit per match and never clears `hits`, so hits from earlier calls stay in
// front. The inner joins drop a question whose group, category or question type has no row. On
// cancellation the hits gathered so far stay in the list, and only the -1 and the error text tell
// that it is incomplete.
int SqliteClass::searchQuestions(const QString& keyword, QList<SearchHit>& hits, QString* error)
{
    // The keyword is a bound value: LIKE's own wildcards still apply.
    StoreStatement st(*this, QStringLiteral("select a.cateName, c.queText, d.queTypeId,a.cateId, b.publicQueText,c.queId,c.prompt "
                                     "from tCate a, tCateList b, tQue c,tQueType d where a.cateId = b.cateId "
                                     "and b.cateListId = c.cateListId and b.queTypeId = d.queTypeId and  c.IsDel != '1' "
                                     "and c.queText LIKE '%' || ? || '%' "),
                      {keyword.isNull() ? QStringLiteral("") : keyword});
    if (!st.exec())
        return st.failed(error);
    while (st.next()) {
        if (QThread::currentThread()->isInterruptionRequested()) {
            if (error)
                *error = QStringLiteral("searchQuestions:cancelled");
            return -1;
        }
        SearchHit hit;
        hit.queTypeId = st.toInt(2);
        // Starts as null so that the test below can tell whether getQueType supplied a record;
        // without one, queTypeName keeps its default and the hit is still added.
        QuestionType* type = nullptr;
        getQueType(type, hit.queTypeId);
        hit.cateName = st.text(0);
        hit.queText = st.text(1);
        if (type)
            hit.queTypeName = type->queTypeName;
        hit.cateId = st.toInt(3);
        hit.stem = st.text(4);
        hit.queId = st.toInt(5);
        hit.prompt = st.text(6);
        hits << hit;
    }
    return 0;
}

// Points `question` at a new record that nothing here deletes, so pass in a pointer that owns
// nothing. If the statement fails, the pointer is left as it was. An unknown or deleted queId
// still returns 0 with a record whose fields were never filled.
int SqliteClass::selectQueUserState(SubQuestion*& question, int queId, QString* error)
{
    StoreStatement st(*this, QStringLiteral("select answer,userAnswer,userStatus,userNote,userFav  from tQue "
                                     "where queId = ? and IsDel != '1' "),
                      {queId});
    if (!st.exec())
        return st.failed(error);
    // Handed out before the rows are read: an options failure below still
    // leaves the record with the caller.
    auto* out = new SubQuestion;
    question = out;
    while (st.next()) {
        out->queId = queId;
        out->answer = st.text(0);
        out->userAnswer = st.text(1);
        out->userStatus = st.toInt(2);
        out->userNote = st.text(3);
        out->userFav = st.toInt(4) != 0;
        if (selectQueOptions(out->options, queId, error) < 0)
            return -1;
    }
    return 0;
}

// count(id) passes over rows whose id is NULL.
int SqliteClass::selectExamOutlineCount(QString* error)
{
    StoreStatement st(*this, QStringLiteral("select count(id) FROM examOutline "));
    if (!st.exec())
        return st.failed(error);
    return st.next() ? st.toInt(0) : 0;
}

// The pattern is matched against the whole id: '3%' finds 3, 3.1 and 30, while '3' finds only 3.
// Entries are allocated here and appended, and stay allocated until the holder of the list deletes
// them.
int SqliteClass::selectExamOutline(QList<ExamOutlineData*>& list, const QString& pattern, QString* error)
{
    StoreStatement st(*this, QStringLiteral("select * FROM examOutline WHERE id LIKE ?"),
                      {pattern.isNull() ? QStringLiteral("") : pattern});
    if (!st.exec())
        return st.failed(error);
    while (st.next()) {
        auto* entry = new ExamOutlineData;
        // With `select *` these positions follow the table's column order, so a column placed
        // among the first three would shift the fields.
        entry->title = st.text(1);
        entry->id = st.text(0);
        entry->text = st.text(2);
        list << entry;
    }
    return 0;
}

// Only the first matching row is read, and no order is set, so a pattern should match a single id.
// Without a match `content` keeps its old value and the result is still 0.
int SqliteClass::selectExamOutlineContent(QString& content, const QString& pattern, QString* error)
{
    StoreStatement st(*this, QStringLiteral("select  content FROM examOutline WHERE id LIKE ?"),
                      {pattern.isNull() ? QStringLiteral("") : pattern});
    if (!st.exec())
        return st.failed(error);
    if (st.next())
        content = st.text(0);
    return 0;
}
