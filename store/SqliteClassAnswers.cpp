// The user's answers, notes and favourites. Each write changes the question
// row and adds one journal row for synchronisation; both land together or
// not at all, and carry one time text.
#include "SqliteClass.h"
#include "StoreLock.h"

#include "BankSchema.h"
#include "StoreClock.h"
#include "StoreStatement.h"
#include "StoreTransaction.h"
#include "UploadedJournal.h"


namespace {

QString timeText()
{
    return StoreClock::answerTimeText(StoreClock::now());
}

// The reason of the piece that failed, for the caller.
int failed(QString* error, const QString& text)
{
    // A null error is allowed. The caller then learns of the failure from the -1 alone.
    if (error)
        *error = text;
    return -1;
}

// Runs the statements in order inside one transaction.
int writeTogether(SqliteClass& store, const QList<StoreStatement*>& statements, QString* error)
{
    StoreTransaction transaction(store);
    // Without an open transaction each statement would be committed on its own, and a failure
    // between two of them could leave a changed question without its journal row.
    if (!transaction.isActive())
        return failed(error, transaction.errorText());
    for (StoreStatement* st : statements) {
        if (!st->exec())
            return failed(error, st->errorText());   // rolled back when the transaction goes
    }
    // A commit that fails counts as a failed write, with the transaction's own reason.
    return transaction.commit() ? 0 : failed(error, transaction.errorText());
}

} // namespace

int SqliteClass::writeKeepingSummary(const QList<StoreStatement*>& statements, QString* error)
{
    // Notes and favourites count nowhere in the summary.
    const bool kept = keptSummary(nullptr);
    // The summary is asked about before the write, because the rows written here leave it behind
    // and keptSummary() would then be false.
    const int result = writeTogether(*this, statements, error);
    // Stamps the unchanged figures for the bank as it is now. This holds after a failed write too,
    // since its rows are rolled back.
    if (kept)
        keepSummary(m_summary);
    return result;
}

int SqliteClass::updateQueAnswer(int queId, const QString& answer, const QString& status, const QString& type,
                                 QString* error)
{
    return writeAnswer(queId, answer, status, type, false, error);
}

int SqliteClass::updateQueTick(int queId, const QString& answer, const QString& status, bool followsTick,
                               QString* error)
{
    // A tick is journalled under the answer type, the one the delete in writeAnswer searches for,
    // so the next tick or the final answer can find and replace it.
    return writeAnswer(queId, answer, status, BankSchema::kLogAnswer, followsTick, error);
}

int SqliteClass::writeAnswer(int queId, const QString& answer, const QString& status, const QString& type,
                             bool replacesTick, QString* error)
{
    // Held from reading the uploaded serial until the summary is adjusted, so no other job of the
    // store writes in between. The mutex is recursive, so calls made under it may lock it again.
    StoreLock locker(&m_mutex);
    const QString time = timeText();
    QList<StoreStatement*> statements;
    // The tick before this one, while it is only here: its row goes.
    const qlonglong uploaded = replacesTick ? UploadedJournal::serial(*this) : -1;
    // Takes the question's newest answer row, and only if it came after the last upload. With
    // serial 40 and answer rows 38 and 43, row 43 goes; with 38 as the newest, nothing is deleted.
    StoreStatement dropTick(*this, QStringLiteral("delete from tQueLog where lsh > ? and lsh = "
                                                  "(select max(lsh) from tQueLog where queId = ? and type = ?)"),
                            {uploaded, queId, BankSchema::kLogAnswer});
    // A negative serial means there is nothing to replace or the serial could not be read; the
    // earlier row then stays and the answer is still written. The delete goes first in the list,
    // as after the insert the newest row would be the new one.
    if (uploaded >= 0)
        statements << &dropTick;
    StoreStatement journal(*this, QStringLiteral("insert into tQueLog (queId, type, userStatus, userAnswer, userTime)  "
                                          "values(?, ?, ?, ?, ?)"),
                           {queId, StoreStatement::nonNull(type), StoreStatement::nonNull(status), StoreStatement::nonNull(answer), time});
    StoreStatement question(*this, QStringLiteral("update tQue set userStatus = ? ,userAnswer = ? ,userTime = ? where queId=?"),
                            {StoreStatement::nonNull(status), StoreStatement::nonNull(answer), time, queId});
    statements << &journal << &question;
    // Read before the write, which overwrites the old status that the summary has to count out.
    const SummaryStep step = summaryBefore(queId);
    if (writeTogether(*this, statements, error) != 0)
        return -1;
    // Reached only after the commit, so an answer that was rolled back never enters the kept
    // figures.
    summaryAfter(step, StoreStatement::nonNull(status), queId, time);
    return 0;
}

int SqliteClass::updateQueNote(int queId, const QString& note, QString* error)
{
    StoreLock locker(&m_mutex);
    const QString time = timeText();
    StoreStatement question(*this, QStringLiteral("update tQue set userNote=? where queId=?"), {StoreStatement::nonNull(note), queId});
    StoreStatement journal(*this, QStringLiteral("insert into tQueLog (queId, type, userNote, userTime)  values(?, ?, ?, ?)"),
                           {queId, BankSchema::kLogNote, StoreStatement::nonNull(note), time});
    return writeKeepingSummary({&question, &journal}, error);
}

int SqliteClass::updateQueFav(int queId, int fav, QString* error)
{
    StoreLock locker(&m_mutex);
    const QString time = timeText();
    // Question and journal get the same decimal text, so 1 is bound as "1" in both.
    const QString flag = QString::number(fav);
    StoreStatement question(*this, QStringLiteral("update tQue set userFav=? where queId=?"), {flag, queId});
    StoreStatement journal(*this, QStringLiteral("insert into tQueLog (queId, type, userFav, userTime)  values(?, ?, ?, ?)"),
                           {queId, BankSchema::kLogFavourite, flag, time});
    return writeKeepingSummary({&question, &journal}, error);
}

int SqliteClass::selectQueNote(int queId, QString& note, QString* error)
{
    StoreStatement st(*this, QStringLiteral("select userNote from tQue where queId=?"), {queId});
    if (!st.exec())
        return st.failed(error);
    // A question without a row leaves the note as the caller passed it, and the result is still 0.
    while (st.next())
        note = st.text(0);
    return 0;
}

int SqliteClass::selectQueLog(QString& answer, int& status, QString& note, int& fav, int queId, const QString& type,
                              QString* error)
{
    StoreStatement st(*this, QStringLiteral("select tQueLog.userAnswer,tQueLog.userStatus,tQueLog.userNote,tQueLog.userFav "
                                     "from tQueLog where queId=? and type=?"),
                      {queId, StoreStatement::nonNull(type)});
    if (!st.exec())
        return st.failed(error);
    // Each row overwrites the one before, so the caller gets the last one returned. Without a row
    // all four outputs keep their values and the result is 0.
    while (st.next()) {
        answer = st.text(0);
        status = st.toInt(1);
        note = st.text(2);
        fav = st.toInt(3);
    }
    return 0;
}
