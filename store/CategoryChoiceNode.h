#pragma once

#include <QList>

// A node of the three-level chapter-choice tree that the worker writes back
// as tCate.choose values: subjects hold chapters, chapters hold sections,
// sections hold nothing.
class CategoryChoiceNode
{
public:
    int cateId = 0;
    int choose = 0;
    QList<CategoryChoiceNode> children;
};
