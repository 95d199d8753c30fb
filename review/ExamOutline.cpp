/*
 * Filters outline entries by id prefix and builds the LIKE patterns for querying them.
 */
#include "ExamOutline.h"

#include "ExamOutlineData.h"

QList<ExamOutlineData*> ExamOutline::sameLevel(const QList<ExamOutlineData*>& entries)
{
    QList<ExamOutlineData*> shown;
    for (ExamOutlineData* entry : entries) {
        if (!entry)
            continue;
        bool below = false;
        for (const ExamOutlineData* other : entries) {
            // Among "01", "0101" and "02", "0101" is dropped because it begins with "01". Entries
            // with equal ids both stay.
            if (other && other != entry && other->id.size() < entry->id.size() && !other->id.isEmpty()
                && entry->id.startsWith(other->id)) {
                below = true;
                break;
            }
        }
        if (!below)
            shown << entry;
    }
    return shown;
}

QString ExamOutline::childPattern(const QString& id)
{
    // In LIKE, _ demands one more character, so the entry itself does not match.
    return id + QStringLiteral("%_");
}

QString ExamOutline::topLevelPattern()
{
    return QStringLiteral("00_");
}
