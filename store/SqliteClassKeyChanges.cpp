// A repair that brings a corrected answer key: the kept answers of the
// questions whose key changed are judged again against the new key, so a
// right answer judged against a faulty key no longer stands as wrong. Each
// new verdict of a question is journalled as the answer it is, at the time
// it was given, so the next synchronisation carries it to the record
// server and the other computers.
#include "SqliteClass.h"
#include "StoreLock.h"

#include "BankSchema.h"
#include "KeyVerdict.h"
#include "StoreClock.h"
#include "StoreStatement.h"
#include "StoreTransaction.h"
#include "UpgradeSql.h"

#include <QDebug>

namespace {

int keyStepFailed(QString* error, const QString& text)
{
    qDebug() << "[Error:]" << text;
    if (error)
        *error = text;
    return -1;
}

QString statusText(bool right)
{
    return right ? BankSchema::kStatusRight : BankSchema::kStatusWrong;
}

} // namespace

int SqliteClass::selectJudgedKeys(const QString& file, const QString& table, QHash<int, QString>& keys, QString* error)
{
    StoreLock locker(&m_mutex);
    useFile(file);
    {
        StoreStatement st(*this, QStringLiteral("select count(*) from sqlite_master where type='table' and name=?"), {table});
        if (!st.exec())
            return keyStepFailed(error, st.errorText());
        if (!st.next() || st.toInt(0) == 0)
            return 0;
    }
    StoreStatement st(*this, QStringLiteral("select queId, answer from %1 where userStatus in (?, ?) "
                                            "and ifnull(userAnswer, '') != '' and ifnull(IsDel, '0') != '1'")
                                 .arg(UpgradeSql::quoteIdentifier(table)),
                      {BankSchema::kStatusWrong, BankSchema::kStatusRight});
    if (!st.exec())
        return keyStepFailed(error, st.errorText());
    while (st.next())
        keys.insert(st.toInt(0), st.text(1));
    return 0;
}

int SqliteClass::rejudgeAnswers(const QString& file, const QString& table, const QString& groups,
                                const QHash<int, QString>& keys, QVector<QPair<int, bool>>* rejudged, QString* error)
{
    if (keys.isEmpty())
        return 0;
    StoreLock locker(&m_mutex);
    useFile(file);
    QVector<QPair<int, bool>> changed;
    // The answer and its time of each changed verdict.
    QVector<QPair<QString, QString>> given;
    {
        StoreStatement st(*this, QStringLiteral("select a.queId, a.answer, a.userAnswer, a.userStatus, b.queTypeId, a.userTime from %1 a "
                                                "left join %2 b on b.cateListId = a.cateListId where a.userStatus in (?, ?) "
                                                "and ifnull(a.IsDel, '0') != '1'")
                                     .arg(UpgradeSql::quoteIdentifier(table), UpgradeSql::quoteIdentifier(groups)),
                          {BankSchema::kStatusWrong, BankSchema::kStatusRight});
        if (!st.exec())
            return keyStepFailed(error, st.errorText());
        while (st.next()) {
            const int id = st.toInt(0);
            const auto before = keys.constFind(id);
            // Only a key the repair changed: every other verdict stands as given.
            if (before == keys.constEnd() || before.value() == st.text(1) || !KeyVerdict::judgedByLetters(st.toInt(4)))
                continue;
            const bool right = KeyVerdict::right(st.text(2), st.text(1));
            if (statusText(right) != st.text(3)) {
                changed.append({id, right});
                given.append({st.text(2), st.text(5)});
            }
        }
    }
    if (changed.isEmpty())
        return 0;
    StoreTransaction transaction(*this);
    if (!transaction.isActive())
        return keyStepFailed(error, transaction.errorText());
    StoreStatement update(*this, QStringLiteral("update %1 set userStatus = ? where queId = ?").arg(UpgradeSql::quoteIdentifier(table)));
    // Only the questions' journal travels; the predicted papers' ids are
    // another table's.
    const bool journalled = table == BankSchema::tQue;
    StoreStatement journal(*this, QStringLiteral("insert into tQueLog (queId, type, userStatus, userAnswer, userTime) "
                                                 "values (?, ?, ?, ?, ?)"));
    // An answer kept without its time is journalled as of now: a row
    // without one is no record to the other computers.
    const QString now = StoreClock::answerTimeText(StoreClock::now());
    for (int i = 0; i < changed.size(); ++i) {
        const QPair<int, bool>& verdict = changed.at(i);
        if (!update.exec({statusText(verdict.second), verdict.first}))
            return keyStepFailed(error, update.errorText());
        if (!journalled)
            continue;
        const QString time = StoreClock::parseAnswerTime(given.at(i).second).isValid() ? given.at(i).second : now;
        if (!journal.exec({verdict.first, BankSchema::kLogAnswer, statusText(verdict.second),
                           StoreStatement::nonNull(given.at(i).first), time}))
            return keyStepFailed(error, journal.errorText());
    }
    if (!transaction.commit())
        return keyStepFailed(error, transaction.errorText());
    if (rejudged)
        *rejudged += changed;
    return 0;
}
