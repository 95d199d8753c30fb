#pragma once

#include <QMetaType>
#include <QString>

// One row of examOutline as three texts.
class ExamOutlineData
{
public:
    QString title;   // column 1: the caption shown in the outline tree
    QString id;      // column 0: the hierarchical id
    QString text;    // column 2: empty for a heading with entries below it
};

Q_DECLARE_METATYPE(ExamOutlineData*)
