#pragma once

#include <QList>
#include <QString>

class ExamOutlineData;

// What the outline tree lists below an entry. The store's query for an
// entry's children matches every longer id with the entry's prefix, so a
// third-level entry would come back at the second level too; an entry whose
// id begins with the id of another entry of the same list is left out.
class ExamOutline
{
public:
    // The entries of `entries` to show at one level, in the given order.
    static QList<ExamOutlineData*> sameLevel(const QList<ExamOutlineData*>& entries);
    // The LIKE pattern of the entries below `id`.
    static QString childPattern(const QString& id);
    static QString topLevelPattern();
};
