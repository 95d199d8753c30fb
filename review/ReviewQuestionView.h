#pragma once

class MainQuestion;
class ScrollAreaCellForm;
class SqliteClass;

// Opening a listed question in a review page's one-question view.
class ReviewQuestionView
{
public:
    // Reads the options of the group's first question again from `store`
    // and shows the group in practice mode, numbered index + 1. A failed
    // read is logged; the question is shown with what was read.
    static void showInPractice(SqliteClass& store, ScrollAreaCellForm* view, MainQuestion* group, int index);
};
