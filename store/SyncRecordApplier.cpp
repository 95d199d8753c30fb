#include "SyncRecordApplier.h"

#include "BankSchema.h"
#include "KeyVerdict.h"
#include "ReviewBook.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "StoreStatement.h"
#include "StoreLock.h"
#include "SyncRecord.h"
#include "SyncedTicks.h"
#include "SyncRow.h"

#include <QDebug>

namespace {

qint64 keyOf(int questionId, int kind)
{
    return qint64(questionId) * 4 + kind;
}

const QString& typeOf(int kind)
{
    switch (kind) {
    case SyncRecord::Note:
        return BankSchema::kLogNote;
    case SyncRecord::Favourite:
        return BankSchema::kLogFavourite;
    default:
        return BankSchema::kLogAnswer;
    }
}

QDateTime later(const QDateTime& a, const QDateTime& b)
{
    if (!a.isValid())
        return b;
    if (!b.isValid())
        return a;
    return a < b ? b : a;
}

// Whether `r` replaces what this computer holds of its kind (its latest
// time `local`, `held` when there is a value): a row as new or newer does
// (of rows made at one time, the last downloaded); one dated after the
// server's reply only fills in where there is nothing.
bool replaces(const SyncRecord& r, const QDateTime& local, bool held)
{
    if (r.future)
        return !held && !local.isValid();
    return !local.isValid() || r.time >= local;
}

// The verdict of a downloaded answer as this bank's own key gives it, for
// the questions answered by option letters: a verdict judged elsewhere
// against an older or a corrected key never stands against this key. Other
// answers, and a question without a key, keep the verdict they came with.
QString judgedHere(const QString& status, const QString& answer, const QString& key, int typeId)
{
    const bool judged = status == BankSchema::kStatusWrong || status == BankSchema::kStatusRight;
    if (!judged || !KeyVerdict::judgedByLetters(typeId) || key.trimmed().isEmpty())
        return status;
    return KeyVerdict::right(answer, key) ? BankSchema::kStatusRight : BankSchema::kStatusWrong;
}

} // namespace

SyncRecordApplier::SyncRecordApplier(SqliteClass& store, const QDateTime& serverTime)
    : m_store(store)
{
    // Neither the server's time nor this computer's: the earlier of them.
    const QDateTime here = StoreClock::now();
    m_latest = serverTime.isValid() && serverTime.toLocalTime() < here ? serverTime.toLocalTime() : here;
}

SyncRecordApplier::Outcome SyncRecordApplier::fail(const QString& why)
{
    m_error = why;
    return Failed;
}

bool SyncRecordApplier::loadJournal()
{
    if (m_loaded)
        return true;
    // Read once for the run; rows this computer writes during the run are
    // looked up by serial (localTime).
    StoreLock locker(m_store.mutex());
    StoreStatement last(m_store, QStringLiteral("select ifnull(max(lsh), 0) from tQueLog"));
    if (!last.exec() || !last.next()) {
        m_error = last.errorText();
        return false;
    }
    m_lastSerial = last.value(0).toLongLong();
    StoreStatement times(m_store, QStringLiteral("select queId, type, max(userTime) from tQueLog "
                                        "where type in ('001','004','005') and queId is not null group by queId, type"));
    if (!times.exec()) {
        m_error = times.errorText();
        return false;
    }
    while (times.next()) {
        const QString type = times.text(1);
        const int kind = type == BankSchema::kLogNote ? SyncRecord::Note
                         : type == BankSchema::kLogFavourite ? SyncRecord::Favourite
                                                              : SyncRecord::Answer;
        const QDateTime time = StoreClock::parseAnswerTime(times.text(2));
        if (time.isValid())
            m_journal.insert(keyOf(times.toInt(0), kind), time);
    }
    // Uploads carry times to the second.
    StoreStatement own(m_store, QStringLiteral("select queId, userTime from tQueLog where type = '001' and userStatus in ('2','3')"));
    if (!own.exec()) {
        m_error = own.errorText();
        return false;
    }
    while (own.next()) {
        const QDateTime time = StoreClock::parseAnswerTimeToSecond(own.text(1));
        if (time.isValid())
            m_ownAnswers.insert(qMakePair(own.toInt(0), time.toMSecsSinceEpoch()));
    }
    m_loaded = true;
    return true;
}

bool SyncRecordApplier::localTime(int questionId, int kind, QDateTime* time)
{
    QDateTime found = later(m_journal.value(keyOf(questionId, kind)), m_applied.value(keyOf(questionId, kind)));
    StoreStatement since(m_store, QStringLiteral("select max(userTime) from tQueLog where lsh > ? and queId = ? and type = ?"),
                         {m_lastSerial, questionId, typeOf(kind)});
    if (!since.exec()) {
        m_error = since.errorText();
        return false;
    }
    if (since.next())
        found = later(found, StoreClock::parseAnswerTime(since.text(0)));
    *time = found;
    return true;
}

SyncRecordApplier::Outcome SyncRecordApplier::apply(const SyncRow& row)
{
    SyncRecord record;
    QString why;
    if (!SyncRecord::read(row, m_latest, &record, &why)) {
        ++m_refused;
        // The reason only: the row may hold anything.
        qDebug() << "synchronised row left out:" << why;
        return Refused;
    }
    if (!loadJournal())
        return Failed;   // with its reason
    return write(record);
}

SyncRecordApplier::Outcome SyncRecordApplier::write(const SyncRecord& r)
{
    // Read and written under one lock: an answer given here meanwhile is
    // either seen or comes after. The caller may hold a transaction over a
    // batch of rows (a commit per row costs a disk flush each).
    StoreLock locker(m_store.mutex());
    StoreStatement question(m_store, QStringLiteral("select q.userTime, q.userNote, q.userFav, q.userStatus, g.queTypeId, q.answer "
                                                    "from tQue q left join tCateList g on g.cateListId = q.cateListId "
                                                    "where q.queId = ?"),
                            {r.questionId});
    if (!question.exec())
        return fail(question.errorText());
    if (!question.next())
        return Kept;   // not a question of this bank
    const QDateTime questionTime = StoreClock::parseAnswerTime(question.text(0));
    const QString localNote = question.text(1);
    const QString localFavourite = question.text(2);
    const QString localStatus = question.text(3);
    const int typeId = question.toInt(4);
    const QString key = question.text(5);
    if (SyncedTicks::isTickedType(typeId))
        m_tickedQuestions.insert(r.questionId);

    QDateTime local;
    if (!localTime(r.questionId, r.kind, &local))
        return Failed;   // with its reason
    bool changed = false;
    if (r.kind == SyncRecord::Answer) {
        m_answered.insert(r.questionId);
        const QString status = judgedHere(r.status, r.answer, key, typeId);
        if (status == BankSchema::kStatusWrong || status == BankSchema::kStatusRight) {
            const qint64 sent = r.sent.toMSecsSinceEpoch();
            if (!m_ownAnswers.contains(qMakePair(r.questionId, sent))) {
                SyncedAnswer answer;
                answer.questionId = r.questionId;
                answer.right = status == BankSchema::kStatusRight;
                answer.given = r.time.toMSecsSinceEpoch();
                answer.sent = sent;
                answer.answer = r.answer;
                m_answers.append(answer);
            }
        }
        const bool answered = !localStatus.isEmpty() && localStatus != BankSchema::kStatusNotAnswered;
        if (replaces(r, later(local, questionTime), answered)) {
            StoreStatement st(m_store, QStringLiteral("update tQue set userStatus = ?, userAnswer = ?, userTime = ? where queId = ?"),
                              {status, StoreStatement::nonNull(r.answer), StoreClock::answerTimeText(r.time), r.questionId});
            if (!st.exec())
                return fail(st.errorText());
            m_applied.insert(keyOf(r.questionId, SyncRecord::Answer), r.time);
            changed = true;
        }
        // The note and favourite an answer row carries are the other
        // computer's at some later time: they only fill in what this
        // computer has never had.
        QDateTime noteTime;
        QDateTime favouriteTime;
        if (!localTime(r.questionId, SyncRecord::Note, &noteTime)
            || !localTime(r.questionId, SyncRecord::Favourite, &favouriteTime))
            return Failed;   // with its reason
        if (r.hasNote && !r.note.isEmpty() && localNote.isEmpty() && !noteTime.isValid()) {
            StoreStatement st(m_store, QStringLiteral("update tQue set userNote = ? where queId = ?"), {r.note, r.questionId});
            if (!st.exec())
                return fail(st.errorText());
            changed = true;
        }
        if (r.hasFavourite && r.favourite == BankSchema::kFavourite && localFavourite != BankSchema::kFavourite
            && !favouriteTime.isValid()) {
            StoreStatement st(m_store, QStringLiteral("update tQue set userFav = ? where queId = ?"), {r.favourite, r.questionId});
            if (!st.exec())
                return fail(st.errorText());
            changed = true;
        }
    } else if (replaces(r, local, r.kind == SyncRecord::Note ? !localNote.isEmpty()
                                                             : localFavourite == BankSchema::kFavourite)) {
        // A note or favourite is no answer: the question's answer time stays.
        StoreStatement st(m_store, r.kind == SyncRecord::Note ? QStringLiteral("update tQue set userNote = ? where queId = ?")
                                                     : QStringLiteral("update tQue set userFav = ? where queId = ?"),
                          {r.kind == SyncRecord::Note ? StoreStatement::nonNull(r.note) : r.favourite, r.questionId});
        if (!st.exec())
            return fail(st.errorText());
        m_applied.insert(keyOf(r.questionId, r.kind), r.time);
        changed = true;
    }
    return changed ? Applied : Kept;
}

bool SyncRecordApplier::unansweredOf(const QSet<int>& ids, QSet<int>* unanswered)
{
    StoreLock locker(m_store.mutex());
    StoreStatement st(m_store, QStringLiteral("select ifnull(userStatus, '') from tQue where queId = ?"));
    for (const int id : ids) {
        if (!st.exec({id})) {
            m_error = st.errorText();
            return false;
        }
        while (st.next()) {
            const QString status = st.text(0);
            if (status.isEmpty() || status == BankSchema::kStatusNotAnswered)
                unanswered->insert(id);
        }
    }
    return true;
}

bool SyncRecordApplier::finish()
{
    if (m_refused > 0)
        qDebug() << "synchronisation: left out" << m_refused << "rows the program never writes";
    // A question whose answer was cleared, elsewhere or here, after the
    // answers that came leaves the schedule: those answers count no more.
    QSet<int> cleared;
    const QSet<int> answered = m_answered;
    m_answered.clear();
    if (!answered.isEmpty() && !unansweredOf(answered, &cleared)) {
        qDebug() << "[Error:]" << "synchronisation: cleared answers not looked up:" << m_error;
        return false;
    }
    QVector<SyncedAnswer> answers;
    for (const SyncedAnswer& answer : qAsConst(m_answers)) {
        if (!cleared.contains(answer.questionId))
            answers << answer;
    }
    m_answers.clear();
    // Ticks on the way to an answer, as older programs sent them, are no
    // answers of their own.
    answers = SyncedTicks::handedIn(answers, m_tickedQuestions);
    bool written = answers.isEmpty() || m_store.reviewBook().noteSynced(answers, &m_error) >= 0;
    if (!cleared.isEmpty())
        written = m_store.reviewBook().forget(QVector<int>(cleared.begin(), cleared.end()), &m_error) >= 0 && written;
    return written;
}
