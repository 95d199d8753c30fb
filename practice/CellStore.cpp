#include "CellStore.h"

#include "SqliteClass.h"

#include <QDebug>

namespace {

const QString kAnswerJournal = QStringLiteral("001");

bool logged(int result)
{
    if (result == -1) {
        qDebug() << SqliteClass::getInstance()->getErrorText();
        return false;
    }
    return true;
}

} // namespace

bool CellStore::writeAnswer(int queId, const QString& answer, int status)
{
    return logged(SqliteClass::getInstance()->updateQueAnswer(queId, answer, QString::number(status), kAnswerJournal));
}

bool CellStore::writeFavourite(int queId, bool favourite)
{
    return logged(SqliteClass::getInstance()->updateQueFav(queId, favourite ? 1 : 0));
}

bool CellStore::writeNote(int queId, const QString& note)
{
    return logged(SqliteClass::getInstance()->updateQueNote(queId, note));
}

bool CellStore::readNote(int queId, QString& note)
{
    return logged(SqliteClass::getInstance()->selectQueNote(queId, note));
}
