// Question types present in the bank and the mock-exam settings stored with
// them.
#include "SqliteClass.h"

#include "StoreStatement.h"

#include <QDebug>

// Appends to the caller's list without clearing it, and the reordering below scans that list from
// its start.
int SqliteClass::selectQueTypes(QList<int>& types, QString* error)
{
    StoreStatement st(*this, QStringLiteral("select DISTINCT (a.queTypeId),b.queTypeName from tCateList a,tQueType b "
                                     "where a.queTypeId = b.queTypeId ORDER BY a.queTypeId "));
    if (!st.exec())
        return st.failed(error);
    while (st.next())
        types << st.toInt(0);
    // The shared-stem types close the paper: the first 3 or 4 moves last.
    for (int i = 0; i < types.size(); ++i) {
        // Types 1, 2, 3, 4, 5 become 1, 2, 4, 5, 3: the loop stops after one move, so 4 keeps its
        // place.
        if (types.at(i) == 3 || types.at(i) == 4) {
            types.append(types.takeAt(i));
            break;
        }
    }
    return 0;
}

bool SqliteClass::isGroupQueType(int typeId)
{
    return typeId == 3 || typeId == 4 || typeId == 7;
}

// A type without a row leaves memo untouched and still returns 0.
int SqliteClass::selectQueTypeMemo(QString& memo, int typeId, QString* error)
{
    StoreStatement st(*this, QStringLiteral("select memo from tQueType where queTypeId = ?"), {typeId});
    if (!st.exec())
        return st.failed(error);
    if (st.next())
        memo = st.text(0);
    return 0;
}

// The count is bound as text. An unknown type changes no row and still counts as success.
int SqliteClass::updateQueTypeExamCount(int typeId, int count, QString* error)
{
    StoreStatement st(*this, QStringLiteral("update tQueType set exam_count=?  where queTypeId=?"),
                      {QString::number(count), typeId});
    return st.exec() ? 0 : st.failed(error);
}

int SqliteClass::updateCateChoose(int cateId, int choose, QString* error)
{
    StoreStatement st(*this, QStringLiteral("update tCate set choose=? where cateId=?"), {QString::number(choose), cateId});
    return st.exec() ? 0 : st.failed(error);
}

// After a failed read the answer is true with the reason in error, so a caller who must tell the
// two apart has to look there.
bool SqliteClass::isQueTypeUsed(int typeId, QString* error)
{
    StoreStatement st(*this, QStringLiteral("select queTypeId from tCateList where queTypeId= ?"), {typeId});
    if (!st.exec()) {
        // Unreadable: keep the part rather than drop it.
        qDebug() << "[Error:]" << st.errorText();
        st.failed(error);
        return true;
    }
    if (!st.next())
        return false;
    // Type id 0 counts as unused even when rows carry it.
    return st.toInt(0) != 0;
}

// The aggregate yields one row even without matches, so an absent type gives 0.
int SqliteClass::selectCateListCountByType(int typeId, QString* error)
{
    StoreStatement st(*this, QStringLiteral("select count(queTypeId) from tCateList where queTypeId = ? "), {typeId});
    if (!st.exec())
        return st.failed(error);
    return st.next() ? st.toInt(0) : 0;
}
