#pragma once

#include <QList>
#include <QString>

class MainQuestion;

// One part of an exam paper. Its builder creates it and fills the fields;
// the paper loaders append the drawn groups. The builder owns the groups.
class PaperPart
{
public:
    int count = 0;         // groups for the group types 3, 4, 7; questions otherwise
    QString name;
    int queTypeId = 0;
    QString memo;          // the type's tip text
    QList<MainQuestion*> groups;
};
