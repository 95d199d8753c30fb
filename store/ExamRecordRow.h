#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One stored exam record as the learning-report list shows it
// (SqliteClass::selectExamRecords); the report itself is read on demand.
struct ExamRecordRow
{
    QString number;      // as stored: a positive number for every record the program wrote
    QString kind;        // "0" dialogue exam, "1" mock exam
    QDateTime storedAt;  // when it was stored; null when the stored text is no time
};

Q_DECLARE_METATYPE(ExamRecordRow)
