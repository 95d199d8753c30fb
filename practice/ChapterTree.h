#pragma once

class QTreeWidget;
class SqliteClass;

// The bank's subjects with their chapters, as the chapter pages list them:
// the name in column 0 and the category id in column 1 (a chapter's full
// name as its tip). The page sets the tree's columns and looks.
class ChapterTree
{
public:
    // Adds the subjects of `store` to `tree` as top-level items; a read
    // that fails is logged and leaves its part out.
    static void fill(QTreeWidget* tree, SqliteClass& store);
};
