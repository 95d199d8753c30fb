#pragma once

#include <QString>
#include <QStringList>

// Stands in for the Windows calculator: the first installed program of a
// fixed list, started directly (no shell). Nothing happens when none is
// installed.
class Calculator
{
public:
    static QStringList candidates();
    // Full path of the first candidate found in `searchPaths` (empty: PATH);
    // empty when none is installed.
    static QString find(const QStringList& searchPaths = QStringList());
    static bool start();
};
