#include "CellStore.h"

#include "BankSchema.h"
#include "ReviewBook.h"
#include "SaveFailureNotice.h"
#include "SqliteClass.h"

#include <QDebug>

namespace {

const QString kAnswerJournal = QStringLiteral("001");

// The error text names the statement, never the values (the user's text).
bool logged(int result, const QString& error)
{
    if (result == -1) {
        qDebug() << "[Error:]" << error;
        return false;
    }
    return true;
}

// A write the user made: a failure is logged and told to the user, with the
// reason that write itself gave.
bool written(int result, const QString& error)
{
    if (result != -1)
        return true;
    qDebug() << "[Error:]" << error;
    SaveFailureNotice::show(error);
    return false;
}

} // namespace

CellStore::CellStore(SqliteClass& store)
    : m_store(store)
{
}

bool CellStore::writeAnswer(int queId, const QString& answer, int status, Judging judging) const
{
    QString error;
    const QString statusText = QString::number(status);
    const int result = judging == Judging::HandedIn
                           ? m_store.updateQueAnswer(queId, answer, statusText, kAnswerJournal, &error)
                           : m_store.updateQueTick(queId, answer, statusText, judging == Judging::TickAfterTick, &error);
    if (!written(result, error))
        return false;
    if (judging == Judging::HandedIn)
        handIn(queId, status);
    return true;
}

void CellStore::handIn(int queId, int status) const
{
    // The answer is kept; a schedule that cannot follow is only logged.
    if (status == BankSchema::Wrong || status == BankSchema::Right)
        m_store.reviewBook().noteAnswer(queId, status == BankSchema::Right);
}

bool CellStore::writeFavourite(int queId, bool favourite) const
{
    QString error;
    return written(m_store.updateQueFav(queId, favourite ? 1 : 0, &error), error);
}

bool CellStore::writeNote(int queId, const QString& note) const
{
    QString error;
    return written(m_store.updateQueNote(queId, note, &error), error);
}

bool CellStore::readNote(int queId, QString& note) const
{
    QString error;
    return logged(m_store.selectQueNote(queId, note, &error), error);
}
