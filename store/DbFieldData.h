#pragma once

#include <QString>
#include <QStringList>

// One column of a table in one bank file, as "PRAGMA table_info" reports it,
// with the column's value in every row once the rows are read. A NULL value
// is held as a null QString, so that it is written back as NULL.
class DbFieldData
{
public:
    int primaryKey = 0;        // pk
    int notNull = 0;           // notnull
    int columnIndex = 0;       // cid
    QString declaredType;      // as declared, possibly empty
    QString defaultText;       // dflt_value as the engine reports it; empty: none
    QString name;
    QStringList values;        // row r is position r of every field's list
};
