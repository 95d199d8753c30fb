#include "CellStore.h"

#include "BankSchema.h"
#include "ReviewBook.h"
#include "SaveFailureNotice.h"
#include "SqliteClass.h"

#include <QDebug>

namespace {

const QString kAnswerJournal = QStringLiteral("001");

// The error text names the statement, never the values (the user's text).
bool logged(int result)
{
    if (result == -1) {
        qDebug() << SqliteClass::getInstance()->getErrorText();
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
    qDebug() << error;
    SaveFailureNotice::show(error);
    return false;
}

} // namespace

bool CellStore::writeAnswer(int queId, const QString& answer, int status, Judging judging)
{
    QString error;
    if (!written(SqliteClass::getInstance()->updateQueAnswer(queId, answer, QString::number(status), kAnswerJournal,
                                                             &error),
                 error))
        return false;
    if (judging == Judging::HandedIn)
        handIn(queId, status);
    return true;
}

void CellStore::handIn(int queId, int status)
{
    // The answer is kept; a schedule that cannot follow is only logged.
    if (status == BankSchema::Wrong || status == BankSchema::Right)
        ReviewBook::noteAnswer(queId, status == BankSchema::Right);
}

bool CellStore::writeFavourite(int queId, bool favourite)
{
    QString error;
    return written(SqliteClass::getInstance()->updateQueFav(queId, favourite ? 1 : 0, &error), error);
}

bool CellStore::writeNote(int queId, const QString& note)
{
    QString error;
    return written(SqliteClass::getInstance()->updateQueNote(queId, note, &error), error);
}

bool CellStore::readNote(int queId, QString& note)
{
    return logged(SqliteClass::getInstance()->selectQueNote(queId, note));
}
