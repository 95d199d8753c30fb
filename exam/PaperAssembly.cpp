/*
 * Turns fixed tables of counts, type ids and name templates into the new parts of a paper. The two
 * dialogue functions pick a table by kind and hand it to partsOf, which looks up each type and has
 * namedPart build the part; an unknown kind leaves the table empty and gives no parts. mockParts
 * copies set-up rows instead, and reorderPredicted rearranges an existing list in place.
 */
#include "PaperAssembly.h"

#include "PaperPart.h"
#include "QuestionType.h"

#include <QDebug>

namespace PaperAssembly {

namespace {

struct PartRow
{
    int count;
    int typeId;       // 0: the case-analysis type of the bank
    const char* nameTemplate;
};

const PartRow kKind0[] = {{25, 6, "多选题(%1)"}, {8, 0, "案例分析题(%1)"}};
const PartRow kKind1[] = {{25, 1, "单项选择题(%1)"}, {15, 6, "多选题(%1)"}, {7, 0, "案例分析题(%1)"}};
const PartRow kKind2[] = {{60, 1, "单项选择题(%1)"}, {10, 7, "配伍题(%1)"}, {8, 0, "案例分析题(%1)"}};

const PartRow kSecondKind0[] = {{25, 6, "多选题(%1)"}, {7, 4, "案例分析题(%1)"}};
const PartRow kSecondKind1[] = {{25, 1, "单项选择题(%1)"}, {15, 7, "配伍题(%1)"}, {7, 4, "案例分析题(%1)"}};
const PartRow kSecondKind2[] = {
    {60, 1, "单项选择题(%1)"}, {10, 7, "配伍题(%1)"}, {4, 3, "案例分析题(%1)"}, {4, 4, "案例分析题(%1)"}};

// Taking the array by reference keeps its length in the type, so the tables can differ in their
// number of rows.
template <size_t N>
QList<PartRow> rows(const PartRow (&table)[N])
{
    return QList<PartRow>(std::begin(table), std::end(table));
}

} // namespace

PaperPart* namedPart(int count, int typeId, const QString& nameTemplate, const QuestionType* type)
{
    auto* part = new PaperPart;
    part->count = count;
    part->queTypeId = typeId;
    if (type) {
        part->name = nameTemplate.arg(type->queTypeName);
        part->memo = type->memo;
    } else {
        // A missing type still yields a part: for id 7 the template 配伍题(%1) becomes 配伍题(7).
        qDebug() << "question type missing from the type map:" << typeId;
        part->name = nameTemplate.arg(typeId);
    }
    return part;
}

namespace {

QList<PaperPart*> partsOf(const QList<PartRow>& table, int caseType, const TypeLookup& lookup)
{
    QList<PaperPart*> parts;
    for (const PartRow& row : table) {
        // The 0 is replaced before the lookup: with case type 4, the row {8, 0} becomes a part of
        // 8 with type 4.
        const int typeId = row.typeId == 0 ? caseType : row.typeId;
        parts << namedPart(row.count, typeId, QString::fromUtf8(row.nameTemplate), lookup(typeId));
    }
    return parts;
}

} // namespace

QList<PaperPart*> dialogueParts(int kind, bool bankHasType4Groups, const TypeLookup& lookup)
{
    QList<PartRow> table;
    if (kind == 0)
        table = rows(kKind0);
    else if (kind == 1)
        table = rows(kKind1);
    else if (kind == 2)
        table = rows(kKind2);
    return partsOf(table, bankHasType4Groups ? 4 : 3, lookup);
}

QList<PaperPart*> secondDialogueParts(int kind, const TypeLookup& lookup)
{
    QList<PartRow> table;
    if (kind == 0)
        table = rows(kSecondKind0);
    else if (kind == 1)
        table = rows(kSecondKind1);
    else if (kind == 2)
        table = rows(kSecondKind2);
    // The second tables spell out their case-analysis types and hold no 0, so the case type passed
    // here is not used.
    return partsOf(table, 0, lookup);
}

QList<PaperPart*> mockParts(const QList<PaperPart*>& rows, const std::function<bool(int typeId)>& typeUsed)
{
    QList<PaperPart*> parts;
    for (const PaperPart* row : rows) {
        // The null test stands first because the other two read the row.
        if (!row || row->count <= 0 || !typeUsed(row->queTypeId))
            continue;
        auto* part = new PaperPart;
        part->count = row->count;
        part->name = row->name;
        part->memo = row->memo;
        part->queTypeId = row->queTypeId;
        parts << part;
    }
    return parts;
}

void reorderPredicted(QList<PaperPart*>& parts)
{
    const int n = parts.size();
    // Each position is looked at once, with whatever earlier swaps put there: 3, 4, 1 becomes 1,
    // 4, 3 at position 0 and 1, 3, 4 at position 1.
    for (int i = 0; i + 1 < n; ++i) {
        const int type = parts.at(i)->queTypeId;
        if (type == 3 || type == 4)
            parts.swapItemsAt(i, n - 1);
    }
}

} // namespace PaperAssembly
