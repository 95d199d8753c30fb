#pragma once

#include <QMetaType>
#include <QString>

// One section of a chapter as the quick-memorisation list shows it
// (SqliteClass::selectQuickBackCate).
struct QuickSectionRow
{
    int cateId = 0;
    QString cateName;
};

Q_DECLARE_METATYPE(QuickSectionRow)
