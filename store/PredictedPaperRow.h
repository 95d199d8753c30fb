#pragma once

#include <QString>

// One predicted-question paper as the paper list shows it (a row of ytCate).
struct PredictedPaperRow
{
    int cateId = 0;   // the paper's id: what the exam room opens
    QString name;     // the paper's name, shown in its row
};
