/*
 * Compares what each part asked for with what it drew and puts the difference into words. lines
 * counts each part through drawnCount and keeps the short ones, and text turns them into one note.
 */
#include "PaperShortfall.h"

#include "MainQuestion.h"
#include "PaperPart.h"

#include <QSet>
#include <QStringList>

QList<PaperShortfall::Line> PaperShortfall::lines(const QList<PaperPart*>& parts,
                                                  const std::function<bool(int)>& isGroupType)
{
    QList<Line> shortParts;
    for (const PaperPart* part : parts) {
        if (!part)
            continue;
        Line line;
        line.name = part->name;
        line.asked = part->count;
        // Without an isGroupType function, parts are counted in questions.
        line.groups = isGroupType && isGroupType(part->queTypeId);
        line.drawn = drawnCount(*part, line.groups);
        if (line.drawn < line.asked)
            shortParts << line;
    }
    return shortParts;
}

int PaperShortfall::drawnCount(const PaperPart& part, bool groups)
{
    if (!groups)
        return part.groups.size();
    // The set keeps each id once, so questions with the group ids 5, 5, 8 count as 2.
    QSet<int> ids;
    for (const MainQuestion* question : part.groups) {
        if (question)
            ids.insert(question->groupId);
    }
    return ids.size();
}

QString PaperShortfall::text(const QList<Line>& lines)
{
    if (lines.isEmpty())
        return QString();
    QStringList out;
    out << QStringLiteral("所选章节的题目不够，本试卷少于设置的题量：");
    for (const Line& line : lines) {
        const QString unit = line.groups ? QStringLiteral("组") : QStringLiteral("题");
        // The unit's place marker stands twice and one arg fills both: 10 groups asked and 6 drawn
        // read 设置10组，实际6组.
        QString text = QStringLiteral("%1：设置%2%3，实际%4%3").arg(line.name).arg(line.asked).arg(unit).arg(line.drawn);
        if (line.drawn == 0)
            text += QStringLiteral("（本试卷没有此题型）");
        out << text;
    }
    return out.join(QLatin1Char('\n'));
}
