// Writes that change many rows at once: clearing a section's records (each
// record that goes journalled, so that the clearing travels with the next
// synchronisation), the right-answer rebuild of the whole bank and the two
// clean-up steps.
#include "SqliteClass.h"
#include "StoreLock.h"

#include "BankSchema.h"
#include "OperationCancelled.h"
#include "ReviewBook.h"
#include "StoreClock.h"
#include "StoreStatement.h"
#include "StoreTransaction.h"
#include "UploadedJournal.h"

#include <QDebug>

namespace {

// Ids are compared as text, as the bank stores them either way.
QString idText(int id)
{
    return QString::number(id);
}

// What a clearing takes away. A flag counts only when it reads as 1.
struct ClearFlags
{
    explicit ClearFlags(const QString& text)
    {
        const QStringList parts = text.split(QLatin1Char(','));
        auto isSet = [&parts](int i) { return i < parts.size() && parts.at(i).trimmed().toInt() == 1; };
        answers = isSet(0);
        favourites = isSet(1);
        notes = isSet(2);
    }
    bool answers = false;
    bool favourites = false;
    bool notes = false;
};

// The assignments of the clear statement, in the order answers, favourites,
// notes; empty when no flag is set.
QString clearAssignments(const ClearFlags& flags)
{
    QStringList assignments;
    if (flags.answers)
        assignments << QStringLiteral("userStatus = '0' , userAnswer = NULL , userTime = NULL");
    if (flags.favourites)
        assignments << QStringLiteral("userFav ='0'");
    if (flags.notes)
        assignments << QStringLiteral("userNote =NULL");
    return assignments.join(QStringLiteral(" , "));
}

// The parent of a category; `found` tells whether the category has a row.
// False with `error` when it cannot be read.
bool parentOf(SqliteClass& store, const QString& id, QString& parent, bool& found, QString* error)
{
    StoreStatement st(store, QStringLiteral("select faId from tCate where cateId=? "), {id});
    if (!st.exec()) {
        st.failed(error);
        return false;
    }
    found = st.next();
    parent = found ? st.text(0) : QString();
    return true;
}

bool isTop(const QString& faId)
{
    return faId.toLongLong() == 0;
}

bool hasChildren(SqliteClass& store, const QString& id, bool& any, QString* error)
{
    StoreStatement st(store, QStringLiteral("select count(cateId) from tCate where faId=? "), {id});
    if (!st.exec()) {
        st.failed(error);
        return false;
    }
    any = st.next() && st.toInt(0) > 0;
    return true;
}

// Whether the clean-up removes a category: subjects and chapters without
// children, anything deeper than a section, anything whose parent or
// grandparent is gone. Sections stay. False with `error` when a statement
// fails.
bool markEmptyCate(SqliteClass& store, const QString& id, bool& mark, QString* error)
{
    QString parent, grandParent, above;
    bool found = false;
    if (!parentOf(store, id, parent, found, error))
        return false;
    bool childless = !found || isTop(parent);
    if (!childless) {
        bool parentFound = false;
        if (!parentOf(store, parent, grandParent, parentFound, error))
            return false;
        if (!parentFound) {
            mark = true;
            return true;
        }
        if (isTop(grandParent)) {
            childless = true;
        } else {
            bool grandFound = false;
            if (!parentOf(store, grandParent, above, grandFound, error))
                return false;
            mark = !grandFound || !isTop(above);
            return true;
        }
    }
    bool any = true;
    if (!hasChildren(store, id, any, error))
        return false;
    if (!any) {
        qDebug() << "delete:cateId" << id;
        mark = true;
    }
    return true;
}

QString withoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

} // namespace

int SqliteClass::clearCateRecords(const QString& flagText, int cateId, QString* error)
{
    StoreLock locker(&m_mutex);
    auto failed = [error](const QString& text) {
        qDebug() << "[Error:]" << text;
        if (error)
            *error = text;
        return -1;
    };
    QStringList groups;
    {
        StoreStatement st(*this, QStringLiteral("SELECT cateListId from tCateList WHERE cateId = ?"), {idText(cateId)});
        if (!st.exec())
            return failed(st.errorText());
        while (st.next())
            groups << st.text(0);
    }
    if (groups.isEmpty())
        return 0;

    const ClearFlags flags(flagText);
    const QString assignments = clearAssignments(flags);
    if (assignments.isEmpty())
        return failed(QStringLiteral("update tQue set:没有选择要清除的记录"));

    // All groups or none: a failure half-way leaves the section as it was.
    StoreTransaction transaction(*this);
    if (!transaction.isActive())
        return failed(transaction.errorText());
    StoreStatement update(*this, QStringLiteral("update tQue set %1 where cateListId=?").arg(assignments));
    // What each question holds before it is cleared: only a record that
    // goes is journalled, as the answer, note or favourite it leaves.
    StoreStatement held(*this, QStringLiteral("select queId, ifnull(userStatus, ''), ifnull(userAnswer, ''), "
                                              "ifnull(userFav, ''), ifnull(userNote, '') from tQue where cateListId=?"));
    StoreStatement answerRow(*this, QStringLiteral("insert into tQueLog (queId, type, userStatus, userAnswer, userTime) "
                                                   "values (?, ?, ?, '', ?)"));
    StoreStatement favouriteRow(*this, QStringLiteral("insert into tQueLog (queId, type, userFav, userTime) values (?, ?, ?, ?)"));
    StoreStatement noteRow(*this, QStringLiteral("insert into tQueLog (queId, type, userNote, userTime) values (?, ?, '', ?)"));
    const QString time = StoreClock::answerTimeText(StoreClock::now());
    // Cleared answers leave the review schedule with them.
    QVector<int> cleared;
    const int total = groups.size();
    for (int i = 0; i < total; ++i) {
        if (operationCancelled())
            return failed(QStringLiteral("clearCateRecords:cancelled"));
        if (!held.exec({groups.at(i)}))
            return failed(held.errorText());
        while (held.next()) {
            const int id = held.toInt(0);
            const QString status = held.text(1);
            if (flags.answers) {
                cleared << id;
                const bool answered = (!status.isEmpty() && status != BankSchema::kStatusNotAnswered) || !held.text(2).isEmpty();
                if (answered && !answerRow.exec({id, BankSchema::kLogAnswer, BankSchema::kStatusNotAnswered, time}))
                    return failed(answerRow.errorText());
            }
            const QString favourite = held.text(3);
            if (flags.favourites && !favourite.isEmpty() && favourite != BankSchema::kNotFavourite
                && !favouriteRow.exec({id, BankSchema::kLogFavourite, BankSchema::kNotFavourite, time}))
                return failed(favouriteRow.errorText());
            if (flags.notes && !held.text(4).isEmpty() && !noteRow.exec({id, BankSchema::kLogNote, time}))
                return failed(noteRow.errorText());
        }
        if (!update.exec({groups.at(i)}))
            return failed(update.errorText());
        emit sendClearQuestions(total, i + 1);
    }
    if (!transaction.commit())
        return failed(transaction.errorText());
    // The records are cleared either way; a schedule that cannot follow is
    // logged and told by ReviewBook.
    reviewBook().forget(cleared);
    return 0;
}

int SqliteClass::repairQueStatus(QString* error)
{
    StoreLock locker(&m_mutex);
    auto failed = [error](const QString& text) {
        qDebug() << text;
        if (error)
            *error = text;
        return -1;
    };
    QString why;
    const qlonglong serial = UploadedJournal::serial(*this, &why);
    if (serial < 0)
        return failed(why);

    StoreTransaction transaction(*this);
    if (!transaction.isActive())
        return failed(transaction.errorText());

    // Only what the record server already holds leaves the journal: the
    // offline outbox and the rows after the last upload stay.
    {
        StoreStatement st(*this, QStringLiteral("delete  from tQueLog where type in ('001','004','005') and lsh <= ?"),
                          {serial});
        if (!st.exec())
            return failed(st.errorText());
    }

    QStringList right;
    {
        StoreStatement st(*this, QStringLiteral("select queId,answer,userAnswer,userStatus from tQue "
                                         "where IsDel!=1 and userAnswer!=''"));
        if (!st.exec())
            return failed(st.errorText());
        while (st.next()) {
            if (withoutBlanks(st.text(1)) == withoutBlanks(st.text(2)))
                right << st.text(0);
        }
    }

    StoreStatement update(*this, QStringLiteral("update tQue set userStatus = '3' where queId = ?"));
    for (const QString& id : qAsConst(right)) {
        if (!update.exec({id}))
            return failed(update.errorText());
    }
    return transaction.commit() ? 0 : failed(transaction.errorText());
}

int SqliteClass::deleteEmptyCate(QString* error)
{
    StoreLock locker(&m_mutex);
    auto failed = [error](const QString& why) {
        qDebug() << "[Error:]" << why;
        if (error)
            *error = why;
        return -1;
    };
    QStringList ids;
    {
        StoreStatement st(*this, QStringLiteral("select cateId from tCate "));
        if (!st.exec())
            return failed(st.errorText());
        while (st.next())
            ids << st.text(0);
    }

    // Every mark is decided before anything is deleted.
    QStringList marked;
    for (const QString& id : qAsConst(ids)) {
        bool mark = false;
        QString why;
        if (!markEmptyCate(*this, id, mark, &why))
            return failed(why);
        if (mark)
            marked << id;
    }
    for (const QString& id : qAsConst(marked)) {
        StoreStatement st(*this, QStringLiteral("delete  from tCate where cateId=? "), {id});
        if (!st.exec())
            return failed(st.errorText());
    }
    return 0;
}

int SqliteClass::deleteOrphanQuestions(int step, QString* error)
{
    QString sql;
    switch (step) {
    case 1:
        sql = QStringLiteral("delete from tCateList where cateId not in (select cateId from tCate )");
        break;
    case 2:
        sql = QStringLiteral("delete from tQueOpt where queId in (select a.queId from tQue as a left join tCateList as b "
                             "on a.cateListId=b.cateListId where b.cateId is null)");
        break;
    case 3:
        sql = QStringLiteral("delete from tQue where queId in (select a.queId from tQue as a left join tCateList as b "
                             "on a.cateListId=b.cateListId where b.cateId is null)");
        break;
    default:
        if (error)
            *error = QStringLiteral("deleteOrphanQuestions:%1").arg(step);
        return -1;
    }
    StoreStatement st(*this, sql);
    if (!st.exec()) {
        qDebug() << "[Error:]" << st.errorText();
        return st.failed(error);
    }
    return 0;
}
