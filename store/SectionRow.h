#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

// One category of the bank's tree (a subject, a chapter or a section) as the
// category queries read it, with the user's figures where the query counts
// them. A field a query does not read keeps its default. The figures count
// the category's own questions, none marked deleted.
struct SectionRow
{
    int cateId = 0;
    QString name;
    // The mock exam's choice of the category (tCate.choose): 0 not chosen,
    // 1 chosen, 2 partly chosen (some of its sections).
    int choose = 0;
    int questions = 0;
    // Questions answered right (status 3).
    int right = 0;
    // Questions answered at all (any status but unseen).
    int answered = 0;
    // When the latest of those answers was given; null without one.
    QDateTime lastAnswered;
};

Q_DECLARE_METATYPE(SectionRow)
