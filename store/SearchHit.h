#pragma once

#include <QMetaType>
#include <QString>

// One question found by a keyword search (SqliteClass::searchQuestions),
// with what the search page shows of it and opens it with.
struct SearchHit
{
    int queId = 0;
    QString queText;
    QString prompt;          // the explanation, as stored
    int cateId = 0;          // the section the question is in
    QString cateName;        // that section's name
    int queTypeId = 0;
    QString queTypeName;     // empty when the type is not in the bank's type map
    QString stem;            // the group's shared stem
};

Q_DECLARE_METATYPE(SearchHit)
