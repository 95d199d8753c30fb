#pragma once

#include <QList>
#include <QString>

#include "DbFieldData.h"

// One table of a bank file: its name, its CREATE text as sqlite_master holds
// it and its columns. Owns its fields.
class DbTableData
{
public:
    DbTableData() = default;
    ~DbTableData() { qDeleteAll(fields); }

    QString name;
    QString createSql;
    QList<DbFieldData*> fields;
    // 0: missing in the target, to be created; 1: present in the target,
    // `fields` lists only the columns the target lacks.
    int kind = 0;

private:
    DbTableData(const DbTableData&) = delete;
    DbTableData& operator=(const DbTableData&) = delete;
};
