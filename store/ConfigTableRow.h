#pragma once

#include <QString>

// One row of ConfigTable as the home page stores it under its key: the
// exam date under "ExamTime" ("yyyy-MM-dd" in v1, the others empty; an
// update writes "0" into v5). Exam records share the table but go through
// their own calls (InsertExamTable, selectExamRecord): there v1 is the
// time, v2 the kind, v3 the report, v4 the counts and v5 the number.
struct ConfigTableRow
{
    QString v1;   // the exam date
    QString v2;
    QString v3;
    QString v4;
    QString v5;   // "0", or empty: never an exam record's number
};
