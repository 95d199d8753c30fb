#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// A generic result row: nine texts and one date-time. What each field holds
// is set by the operation that fills it. Whoever receives a record frees it.
class SqliteData
{
public:
    QString text[9];
    QDateTime dateTime;
};

Q_DECLARE_METATYPE(SqliteData*)
