// The review lists: wrong answers, everything answered, favourites and
// notes, each question sent on its own, oldest answer first.
#include "SqliteClass.h"

#include "StoreClock.h"
#include "StoreStatement.h"
#include "SubQuestion.h"

#include <QLocale>
#include <QThread>

namespace {

// Where each list's statement puts its columns, and the fields it fills.
struct ListShape
{
    int queText = 1, answer = 2, isDel = 3, note = 4, userAnswer = 5, time = 6;
    int fav = -1;          // -1: every listed question is a favourite
    int groupId = 8;
    int prompt = 9;
    int status = -1;       // -1: not filled
    int stem = 10;         // the group's shared stem, from the joined group row
    int typeId = 11;       // the group's type id, from the same row
    bool readAnswer = false;
    bool fillStem = true;
};

// A NULL explanation reads as an empty one: the record's text is never null.
QString notNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// The group's type id, type record and shared stem; false with the reason
// in `error` when the statement fails. Outputs stay as they are without a
// row.
bool readGroupType(SqliteClass* store, int groupId, int& typeId, QuestionType*& type, QString& stem, QString* error)
{
    StoreStatement st(*store, QStringLiteral("select queTypeId,publicQueText from tCateList where cateListId=?"), {groupId});
    if (!st.exec()) {
        st.failed(error);
        return false;
    }
    if (st.next()) {
        typeId = st.toInt(0);
        store->getQueType(type, typeId);
        stem = st.text(1);
    }
    return true;
}

template <typename Emit>
int readList(SqliteClass* store, const QString& sql, const ListShape& shape, Emit emitOne,
             const QVariantList& values = QVariantList(), QString* error = nullptr)
{
    StoreStatement st(*store, sql, values);
    if (!st.exec())
        return st.failed(error);
    int index = 0;
    while (st.next()) {
        if (QThread::currentThread()->isInterruptionRequested()) {
            if (error)
                *error = QStringLiteral("readList:cancelled");
            return -1;
        }
        auto* group = new MainQuestion;
        auto* question = new SubQuestion;
        group->subQuestions << question;
        question->queId = st.toInt(0);
        question->queText = st.text(shape.queText);
        question->answer = st.text(shape.answer);
        question->isDel = st.toInt(shape.isDel) != 0;
        question->userNote = st.text(shape.note);
        if (shape.readAnswer)
            question->userAnswer = st.text(shape.userAnswer);
        question->userTime = StoreClock::parseAnswerTime(st.text(shape.time));
        question->userFav = shape.fav < 0 ? true : st.toInt(shape.fav) != 0;
        question->prompt = notNull(st.text(shape.prompt));
        if (shape.status >= 0)
            question->userStatus = st.toInt(shape.status);

        group->groupId = st.toInt(shape.groupId);
        group->queTypeId = st.toInt(shape.typeId);
        store->getQueType(group->queType, group->queTypeId);
        group->publicQueText = st.text(shape.stem);
        if (shape.fillStem)
            question->stem = group->publicQueText;
        emitOne(index++, group);
    }
    return 0;
}

} // namespace

int SqliteClass::selectErrorQuestions(QString* error)
{
    ListShape shape;
    shape.fav = 7;
    return readList(this,
                    QStringLiteral("select a.queId,a.queText,a.answer,a.IsDel,a.userNote,a.userAnswer,a.userTime,a.userFav,"
                                   "a.cateListId,a.prompt,b.publicQueText,b.queTypeId  from tQue a, tCateList b where a.userStatus = '2' "
                                   "and a.cateListId = b.cateListId and a.IsDel != '1' order by a.userTime"),
                    shape, [this](int i, MainQuestion* g) { emit sendErrorQuestion(i, g); }, QVariantList(), error);
}

namespace {

// Every answered question; `part` narrows it down and binds `values`.
int readAnswered(SqliteClass* store, const QString& part, const QVariantList& values, QString* error)
{
    ListShape shape;
    shape.fav = 7;
    shape.status = 10;
    shape.stem = 11;
    shape.typeId = 12;
    shape.fillStem = false;
    return readList(store,
                    QStringLiteral("select a.queId,a.queText,a.answer,a.IsDel,a.userNote,a.userAnswer,a.userTime,a.userFav,"
                                   "a.cateListId,a.prompt,a.userStatus ,b.publicQueText,b.queTypeId  from tQue a, tCateList b "
                                   "where a.userStatus != '0' and a.cateListId = b.cateListId and a.IsDel != '1' %1"
                                   "order by a.userTime").arg(part),
                    shape, [store](int i, MainQuestion* g) { emit store->sendNewKnowQuestion(i, g); }, values,
                    error);
}

} // namespace

int SqliteClass::selectNewKnowQuestions(QString* error)
{
    return readAnswered(this, QString(), QVariantList(), error);
}

int SqliteClass::selectNewKnowQuestionsRecentFirst(const QDate& recentFrom, QString* error)
{
    if (!recentFrom.isValid())
        return selectNewKnowQuestions(error);
    // Both parts split on the comparison the order uses, so together they
    // hold every row once and in the same order. Stored times begin with
    // their day, so every time read as that day or later is in the first.
    const QVariantList from{QLocale::c().toString(recentFrom, QStringLiteral("yyyy-MM-dd"))};
    if (readAnswered(this, QStringLiteral("and a.userTime >= ? "), from, error) != 0)
        return -1;
    return readAnswered(this, QStringLiteral("and (a.userTime < ? or a.userTime is null) "), from, error);
}

int SqliteClass::selectCollectQuestions(QString* error)
{
    ListShape shape;
    shape.prompt = 7;
    shape.groupId = 8;
    shape.stem = 9;
    shape.typeId = 10;
    shape.readAnswer = true;
    return readList(this,
                    QStringLiteral("select a.queId,a.queText,a.answer,a.IsDel,a.userNote,a.userAnswer,a.userTime,a.prompt,"
                                   "a.cateListId,b.publicQueText,b.queTypeId  from tQue a, tCateList b where a.userFav = '1' "
                                   "and a.cateListId = b.cateListId and a.IsDel != '1' order by a.userTime"),
                    shape, [this](int i, MainQuestion* g) { emit sendCollectoQuestion(i, g); }, QVariantList(), error);
}

int SqliteClass::selectNoteQuestions(QString* error)
{
    ListShape shape;
    shape.fav = 7;
    shape.prompt = 8;
    shape.groupId = 9;
    shape.readAnswer = true;
    return readList(this,
                    QStringLiteral("select a.queId,a.queText,a.answer,a.IsDel,a.userNote,a.userAnswer,a.userTime,a.userFav,"
                                   "a.prompt,a.cateListId,b.publicQueText,b.queTypeId  from tQue a, tCateList b where a.userNote != '' "
                                   "and a.cateListId = b.cateListId and a.IsDel != '1' order by a.userTime"),
                    shape, [this](int i, MainQuestion* g) { emit sendNoteQuestion(i, g); }, QVariantList(), error);
}

int SqliteClass::selectGroupTypeAndStem(QuestionType*& type, QString& stem, int groupId, QString* error)
{
    int typeId = 0;
    return readGroupType(this, groupId, typeId, type, stem, error) ? 0 : -1;
}
