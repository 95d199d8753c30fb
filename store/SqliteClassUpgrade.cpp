// The upgrade that brings a newer bank file (the source) into the user's
// copy (the target): new tables and columns, the source's content, and the
// user's own answers, notes, favourites, journal, exam records and
// synchronisation value kept.
//
// The upgrade holds the store's lock from start to end: the one connection
// is moved between the two files meanwhile, and no other thread may run a
// statement on whichever file it points at. Names and types read from a
// bank are quoted or checked (UpgradeSql); row values are bound unchanged,
// NULL included.
#include "SqliteClass.h"
#include "StoreLock.h"

#include "BankSchema.h"
#include "ConfigFile.h"
#include "DbFieldData.h"
#include "DbTableData.h"
#include "StoreStatement.h"
#include "StoreTransaction.h"
#include "UpgradeSql.h"

#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>

namespace {

// Progress texts for sendCopyTable. The %1 in them takes a running number, except in
// kChangeSchema, where it takes the table's name.
const QString kReadTables = QStringLiteral("获取数据库中所有表及字段");
const QString kCompareTables = QStringLiteral("对比数据库中[%1]表及字段");
const QString kChangeSchema = QStringLiteral("插入新的[%1]表及字段");
const QString kInsertRow = QStringLiteral("插入数据表[%1]条数据");
const QString kStoreRows = QStringLiteral("正在存储数据表的所有数据...");
const QString kUpdateRow = QStringLiteral("更新数据表[%1]条数据");
const QString kCompareRow = QStringLiteral("比较数据表[%1]数据");
const QString kMarkRow = QStringLiteral("删除数据表[%1]数据");

// The user's columns of a question table: a merge never refreshes them.
const QSet<QString> kUserColumns = {QStringLiteral("userstatus"), QStringLiteral("useranswer"),
                                    QStringLiteral("usertime"), QStringLiteral("usernote"), QStringLiteral("userfav")};
const QString kIdColumn = QStringLiteral("queId");

QString q(const QString& name)
{
    return UpgradeSql::quoteIdentifier(name);
}

// The reason of a failed step, for the caller that started the upgrade;
// the log gets it as well.
int upgradeFailed(QString* error, const QString& text)
{
    qDebug() << "[Error:]" << text;
    if (error)
        *error = text;
    return -1;
}

// Cancelling is cooperative: the flag is the one set by requestInterruption() on the thread that
// runs the upgrade, and it is looked at between rows and between tables. A true result has already
// put the reason into error, so the caller just has to stop.
bool cancelled(QString* error)
{
    if (!QThread::currentThread()->isInterruptionRequested())
        return false;
    upgradeFailed(error, QStringLiteral("upgradeDB:已取消"));
    return true;
}

// Rows are held column by column, one value list per field. The first field's length stands for
// the table, which holds because selectTableRows() appends one value to each field for every row.
int rowCount(const QList<DbFieldData*>& fields)
{
    return fields.isEmpty() ? 0 : fields.first()->values.size();
}

// Turns the column lists back into one row, in field order. That is the order of fieldNames() too,
// so the values meet the right placeholders of the insert statement.
QVariantList rowValues(const QList<DbFieldData*>& fields, int row)
{
    QVariantList values;
    values.reserve(fields.size());
    for (const DbFieldData* field : fields)
        values << QVariant(field->values.at(row));
    return values;
}

QStringList fieldNames(const QList<DbFieldData*>& fields)
{
    QStringList names;
    for (const DbFieldData* field : fields)
        names << field->name;
    return names;
}

// Copies the column's description but not its row values. The comparison in upgradeDB() needs
// objects of its own, as the source list and the work list are deleted separately.
DbFieldData* copyField(const DbFieldData* field)
{
    auto* copy = new DbFieldData;
    copy->primaryKey = field->primaryKey;
    copy->notNull = field->notNull;
    copy->columnIndex = field->columnIndex;
    copy->declaredType = field->declaredType;
    copy->defaultText = field->defaultText;
    copy->name = field->name;
    return copy;
}

// The field that holds the question id: named so, else the first.
int idFieldIndex(const QList<DbFieldData*>& fields)
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i)->name.compare(kIdColumn, Qt::CaseInsensitive) == 0)
            return i;
    }
    // -1 is left for a table without fields; mergeTableByQueId() reports it as an error.
    return fields.isEmpty() ? -1 : 0;
}

} // namespace

// Moves the store's one connection to the given file, or leaves it alone if it is already there.
// It returns no result: a file that cannot be used shows up as a failure of the next statement.
// Callers already hold the lock when they come here, so the mutex has to let the same thread in
// again. The connection stays where the last call put it, so code that runs a statement after
// calling another method must know which file that method left open.
void SqliteClass::useFile(const QString& file)
{
    StoreLock locker(&m_mutex);
    if (m_db.isOpen() && m_db.databaseName() == file)
        return;
    // Opening a missing file would create it: a file that is not there
    // stays so, and the next statement fails on the closed connection.
    if (!QFileInfo::exists(file)) {
        closeDB();
        return;
    }
    openDBWithKey(file);
}

// Appends one object per table, columns included, and leaves the connection on the given file. On
// failure the tables read so far stay in the list, and the caller has to delete them, as
// upgradeDB() does with freeLists().
int SqliteClass::selectDBTables(const QString& file, QList<DbTableData*>& tables, QString* error)
{
    StoreLock locker(&m_mutex);
    useFile(file);
    // The list may already hold tables, so the new ones are counted and addressed from this
    // offset.
    const int first = tables.size();
    {
        // The engine's own tables are never compared, created or copied.
        StoreStatement st(*this, QStringLiteral("select name,sql from sqlite_master where type = 'table' "
                                         "and name not like 'sqlite\\_%' escape '\\'"));
        if (!st.exec())
            return upgradeFailed(error, st.errorText());
        while (st.next()) {
            auto* table = new DbTableData;
            table->name = st.text(0);
            table->createSql = st.text(1);
            tables << table;
        }
    }
    const int count = tables.size() - first;
    for (int i = 0; i < count; ++i) {
        DbTableData* table = tables.at(first + i);
        if (selectTableColumns(file, table->name, table->fields, error) < 0)
            return -1;
        emit sendCopyTable(count, i, kReadTables);
    }
    return 0;
}

// Appends the columns in table order, the order in which "select *" delivers them;
// selectTableRows() depends on that.
int SqliteClass::selectTableColumns(const QString& file, const QString& table, QList<DbFieldData*>& fields,
                                    QString* error)
{
    StoreLock locker(&m_mutex);
    useFile(file);
    StoreStatement st(*this, QStringLiteral("PRAGMA table_info(%1)").arg(q(table)));
    if (!st.exec())
        return upgradeFailed(error, st.errorText());
    while (st.next()) {
        auto* field = new DbFieldData;
        field->columnIndex = st.toInt(0);
        field->name = st.text(1);
        field->declaredType = st.text(2);
        field->notNull = st.toInt(3);
        // A missing default stays a null string, apart from a default that is written as empty
        // text.
        field->defaultText = st.value(4).isNull() ? QString() : st.text(4);
        field->primaryKey = st.toInt(5);
        fields << field;
    }
    return 0;
}

// The fields must come from selectTableColumns() on the same table and file, since values are
// matched to them by position alone.
int SqliteClass::selectTableRows(const QString& file, const QString& table, QList<DbFieldData*>& fields,
                                 QString* error)
{
    StoreLock locker(&m_mutex);
    useFile(file);
    StoreStatement st(*this, QStringLiteral("select * from %1 ").arg(q(table)));
    if (!st.exec())
        return upgradeFailed(error, st.errorText());
    const int n = fields.size();
    while (st.next()) {
        for (int i = 0; i < n; ++i) {
            // Values travel as text: the number 5 becomes "5", and a column with integer affinity
            // turns it back into a number when it is stored.
            const QVariant value = st.value(i);
            // NULL stays NULL: a null QString, bound back as NULL.
            fields.at(i)->values << (value.isNull() ? QString() : value.toString());
        }
    }
    return 0;
}

// Writes the rows held in the fields to the target. It names the columns it fills, so the target's
// table must have each of them, and columns the source lacks take their default.
int SqliteClass::insertTableRows(const QString& file, const QString& table, QList<DbFieldData*>& fields,
                                 QString* error)
{
    if (fields.isEmpty())
        return 0;
    StoreLock locker(&m_mutex);
    useFile(file);
    int result = 0;
    {
        StoreTransaction transaction(*this);
        if (!transaction.isActive())
            return upgradeFailed(error, transaction.errorText());
        // Prepared for the whole run and executed once per row with new values. It lives inside
        // the block, so it is gone before the connection can be moved again.
        StoreStatement insert(*this, UpgradeSql::insertStatement(table, fieldNames(fields)));
        const int rows = rowCount(fields);
        for (int r = 0; r < rows; ++r) {
            if (cancelled(error)) {
                result = -1;
                break;
            }
            emit sendCopyTable(rows, r, kInsertRow.arg(r));
            // The first failure ends the loop, and its text is the one the caller gets: a commit
            // that fails later does not overwrite it.
            if (!insert.exec(rowValues(fields, r))) {
                result = upgradeFailed(error, insert.errorText());
                break;
            }
        }
        emit sendCopyTable(100, 100, kStoreRows);
        // The rows before a failing one stay, as the transaction is
        // committed in every case; a failed upgrade is never installed.
        if (!transaction.commit() && result == 0)
            result = upgradeFailed(error, transaction.errorText());
    }
    return result;
}

// Replaces the target's rows by the source's. The connection goes from target to source and back,
// so the source's rows are held in memory in between. The target must already have the source's
// columns, which is why upgradeDB() changes the schema first. The old rows are deleted before the
// source is read, so after a failure the table may be empty or partly filled.
int SqliteClass::copyTable(const QString& target, const QString& source, const QString& table, QString* error)
{
    StoreLock locker(&m_mutex);
    // The rows to replace are the target's, wherever the connection was.
    useFile(target);
    {
        StoreStatement st(*this, QStringLiteral("delete from %1").arg(q(table)));
        if (!st.exec())
            return upgradeFailed(error, st.errorText());
    }
    DbTableData read;
    if (selectTableColumns(source, table, read.fields, error) < 0
        || selectTableRows(source, table, read.fields, error) < 0)
        return -1;
    return insertTableRows(target, table, read.fields, error);
}

// Reads the source's table whole, then leaves the work to mergeTableByQueId(), which moves the
// connection to the target.
int SqliteClass::mergeTable(const QString& target, const QString& source, const QString& table, QString* error)
{
    StoreLock locker(&m_mutex);
    DbTableData read;
    if (selectTableColumns(source, table, read.fields, error) < 0
        || selectTableRows(source, table, read.fields, error) < 0)
        return -1;
    return mergeTableByQueId(target, table, read.fields, error);
}

// Brings the source's rows in by question id. With ids 1, 2, 3 in the target and 2, 3, 4 in the
// source, 2 and 3 get new content but keep the user's columns, 4 is inserted with all its source
// columns, and 1 stays in place, marked with IsDel = '1', so its answer and note are not lost.
int SqliteClass::mergeTableByQueId(const QString& target, const QString& table, QList<DbFieldData*>& fields,
                                   QString* error)
{
    StoreLock locker(&m_mutex);
    const int idIndex = idFieldIndex(fields);
    if (idIndex < 0)
        return upgradeFailed(error, QStringLiteral("mergeTableByQueId:%1 没有字段").arg(table));
    const QString idName = fields.at(idIndex)->name;

    // The target's columns: the refresh touches only columns both have.
    QSet<QString> targetColumns;
    {
        DbTableData targetTable;
        // This read also moves the connection to the target; the statements below name no file and
        // depend on it.
        if (selectTableColumns(target, table, targetTable.fields, error) < 0)
            return -1;
        for (const DbFieldData* field : qAsConst(targetTable.fields))
            targetColumns << field->name.toLower();
    }

    // List A: the target's ids in row order, with a set for the look-ups.
    QStringList targetIds;
    QSet<QString> targetIdSet;
    {
        StoreStatement st(*this, QStringLiteral("select %1 from %2 ").arg(q(idName), q(table)));
        if (!st.exec())
            return upgradeFailed(error, st.errorText());
        while (st.next()) {
            // Ids are compared as text on both sides, so 7 and "7" match. A row without an id can
            // be neither matched nor marked, and is passed over.
            const QVariant id = st.value(0);
            if (id.isNull())
                continue;
            targetIds << id.toString();
            targetIdSet << targetIds.last();
        }
    }

    // Content columns by name: everything but the id and the user's own.
    QList<int> refresh;
    for (int i = 0; i < fields.size(); ++i) {
        const QString name = fields.at(i)->name.toLower();
        // IsDel is not among the user's columns, so if the source has that column, a question
        // marked earlier takes the source's value when it returns. Names are compared in lower
        // case, the form kUserColumns is written in.
        if (i != idIndex && !kUserColumns.contains(name) && targetColumns.contains(name))
            refresh << i;
    }
    QStringList assignments;
    for (int i : qAsConst(refresh))
        assignments << q(fields.at(i)->name) + QStringLiteral("=?");

    QSet<QString> matched;
    int result = 0;
    {
        StoreTransaction transaction(*this);
        if (!transaction.isActive())
            return upgradeFailed(error, transaction.errorText());
        StoreStatement update(*this, QStringLiteral("update %1 set %2 where %3 = ?")
                                  .arg(q(table), assignments.join(QLatin1Char(',')), q(idName)));
        StoreStatement insert(*this, UpgradeSql::insertStatement(table, fieldNames(fields)));
        const QStringList& ids = fields.at(idIndex)->values;
        const int rows = ids.size();
        for (int r = 0; r < rows && result == 0; ++r) {
            if (cancelled(error)) {
                result = -1;
                break;
            }
            const QString& id = ids.at(r);
            // A source row without an id cannot match and is inserted.
            if (!id.isNull() && targetIdSet.contains(id)) {
                matched << id;
                emit sendCopyTable(rows, r, kUpdateRow.arg(r));
                // With nothing to refresh the update would have an empty set list, so it is not
                // executed. The id already counts as matched and will not be marked as vanished.
                if (refresh.isEmpty())
                    continue;
                // The binding order follows the statement text: the refreshed columns first, the
                // id for the where clause last.
                QVariantList values;
                values.reserve(refresh.size() + 1);
                for (int i : qAsConst(refresh))
                    values << QVariant(fields.at(i)->values.at(r));
                values << QVariant(id);
                if (!update.exec(values))
                    result = upgradeFailed(error, update.errorText());
            } else {
                emit sendCopyTable(rows, r, kInsertRow.arg(r));
                if (!insert.exec(rowValues(fields, r)))
                    result = upgradeFailed(error, insert.errorText());
            }
        }
        // The commit stands first in the condition so that it runs after a failed or cancelled
        // loop too; its own error is reported only when no earlier one is.
        if (!transaction.commit() && result == 0)
            result = upgradeFailed(error, transaction.errorText());
    }
    // Marking needs the complete set of matched ids. After an interrupted loop, questions not yet
    // reached would look vanished, so the method stops here.
    if (result < 0)
        return -1;

    // List C: the questions the source no longer holds.
    QStringList vanished;
    for (int i = 0; i < targetIds.size(); ++i) {
        emit sendCopyTable(targetIds.size(), i, kCompareRow.arg(i));
        if (!matched.contains(targetIds.at(i)))
            vanished << targetIds.at(i);
    }
    if (vanished.isEmpty())
        return 0;

    // One transaction for the marks: a source without rows marks every
    // question, and a commit per row would take minutes.
    StoreTransaction transaction(*this);
    if (!transaction.isActive())
        return upgradeFailed(error, transaction.errorText());
    StoreStatement mark(*this, QStringLiteral("update %1 set IsDel = '1' where %2 = ?").arg(q(table), q(idName)));
    for (int k = 0; k < vanished.size(); ++k) {
        if (cancelled(error))
            return -1;
        emit sendCopyTable(vanished.size(), k, kMarkRow.arg(k));
        if (!mark.exec({vanished.at(k)}))
            return upgradeFailed(error, mark.errorText());
    }
    return transaction.commit() ? 0 : upgradeFailed(error, transaction.errorText());
}

// Runs in a fixed order: compare, change the schema, replace the configuration, reset counters,
// note the judged keys, transfer the tables, judge the answers again. Later steps rely on earlier
// ones, above all the transfer on the new columns. The steps are committed one by one, so a
// failure leaves the target partly upgraded; it is complete only when 0 is returned.
int SqliteClass::upgradeDB(const QString& target, const QString& source, QString* error,
                           QVector<QPair<int, bool>>* rejudged)
{
    StoreLock locker(&m_mutex);
    QList<DbTableData*> targetTables, sourceTables, work;
    // The three lists hold plain pointers, so each way out up to the end of the schema change has
    // to call this. Clearing them as well makes a second call harmless.
    auto freeLists = [&]() {
        qDeleteAll(targetTables);
        qDeleteAll(sourceTables);
        qDeleteAll(work);
        targetTables.clear();
        sourceTables.clear();
        work.clear();
    };

    if (selectDBTables(target, targetTables, error) < 0 || selectDBTables(source, sourceTables, error) < 0) {
        freeLists();
        return -1;
    }

    // Compare: new tables, and the columns the target's tables lack.
    QStringList transfer;
    const int sourceCount = sourceTables.size();
    for (int i = 0; i < sourceCount; ++i) {
        const DbTableData* src = sourceTables.at(i);
        // The names are copied out because the table objects are freed before the transfer starts.
        // A table found only in the target is not listed, so its content stays as it is.
        transfer << src->name;
        emit sendCopyTable(sourceCount, i, kCompareTables.arg(i));
        const DbTableData* own = nullptr;
        for (const DbTableData* t : qAsConst(targetTables)) {
            if (t->name == src->name) {
                own = t;
                break;
            }
        }
        // Column names are compared without regard to case, as the engine does: adding "QUEID"
        // beside "queId" would fail as a duplicate.
        if (own) {
            QSet<QString> have;
            for (const DbFieldData* f : own->fields)
                have << f->name.toLower();
            auto* item = new DbTableData;
            item->name = src->name;
            item->kind = 1;
            for (const DbFieldData* f : src->fields) {
                if (!have.contains(f->name.toLower()))
                    item->fields << copyField(f);
            }
            // Tables that lack nothing need no work item; if that holds for them all, the schema
            // step is skipped.
            if (item->fields.isEmpty())
                delete item;
            else
                work << item;
        } else {
            auto* item = new DbTableData;
            item->name = src->name;
            item->createSql = src->createSql;
            item->kind = 0;
            for (const DbFieldData* f : src->fields)
                item->fields << copyField(f);
            work << item;
        }
    }

    // Change the target's schema.
    if (!work.isEmpty()) {
        // The comparison ended on the source, so the connection has to go back before the schema
        // is changed.
        useFile(target);
        bool schemaFailed = false;
        for (int k = 0; k < work.size(); ++k) {
            const DbTableData* item = work.at(k);
            emit sendCopyTable(work.size(), k, kChangeSchema.arg(item->name));
            // Kind 0 is a table the target lacks, created by the source's own statement; kind 1 is
            // an existing table that gets the missing columns. As the statement's text comes out
            // of a bank file, it runs only if it creates the table it is listed under.
            if (item->kind == 0) {
                if (!UpgradeSql::createsTable(item->createSql, item->name)) {
                    upgradeFailed(error, QStringLiteral("%1:不是创建[%2]表的语句").arg(item->createSql, item->name));
                    freeLists();
                    return -1;
                }
                StoreStatement st(*this, item->createSql);
                if (!st.exec()) {
                    upgradeFailed(error, st.errorText());
                    freeLists();
                    return -1;
                }
                // A table just created has its columns from the statement; its rows come with the
                // transfer.
                continue;
            }
            for (const DbFieldData* field : item->fields) {
                const QString sql = UpgradeSql::addColumnStatement(item->name, field->name, field->declaredType,
                                                                   field->defaultText);
                // An empty text means that no statement could be formed for this column, and the
                // upgrade fails rather than leave the column out.
                if (sql.isEmpty()) {
                    upgradeFailed(error, QStringLiteral("ALTER TABLE %1 ADD %2:不支持的字段类型[%3]")
                                      .arg(q(item->name), q(field->name), field->declaredType));
                    schemaFailed = true;
                    break;
                }
                StoreStatement st(*this, sql);
                if (!st.exec()) {
                    upgradeFailed(error, st.errorText());
                    schemaFailed = true;
                    break;
                }
            }
        }
        // A failed column ends the loop of its own table, while the remaining items are still
        // worked through; the failure is returned here, before a row is copied.
        if (schemaFailed) {
            freeLists();
            return -1;
        }
    }
    freeLists();

    // The configuration becomes the source's, except the synchronisation
    // value: it describes the target's own journal.
    {
        useFile(target);
        QList<QVariantList> keptSync;
        {
            // Has to be read before copyTable(), which deletes the target's configuration rows.
            StoreStatement st(*this, QStringLiteral("select key,value,memo from sysConfig where key = ?"),
                              {BankSchema::kSysDataSynchronization});
            if (!st.exec())
                return upgradeFailed(error, st.errorText());
            while (st.next())
                keptSync << QVariantList{st.value(0), st.value(1), st.value(2)};
        }
        if (copyTable(target, source, BankSchema::sysConfig, error) < 0)
            return -1;
        StoreTransaction transaction(*this);
        if (!transaction.isActive())
            return upgradeFailed(error, transaction.errorText());
        // The copy may have brought the source's own synchronisation row. It is dropped even if
        // the target had none to put back, so the source's value does not survive in either case.
        StoreStatement drop(*this, QStringLiteral("delete from sysConfig where key = ?"), {BankSchema::kSysDataSynchronization});
        if (!drop.exec())
            return upgradeFailed(error, drop.errorText());
        StoreStatement insert(*this, QStringLiteral("insert into sysConfig (key,value,memo) values(?,?,?)"));
        for (const QVariantList& row : qAsConst(keptSync)) {
            if (!insert.exec(row))
                return upgradeFailed(error, insert.errorText());
        }
        if (!transaction.commit())
            return upgradeFailed(error, transaction.errorText());
    }

    // Reset the counters of the tables about to be replaced; the kept
    // tables keep theirs, so the journal's serials never run backwards.
    {
        // The engine creates this table only once a table with AUTOINCREMENT exists, and a delete
        // from a missing table would fail the upgrade.
        bool hasSequence = false;
        {
            StoreStatement st(*this, QStringLiteral("select count(*) from sqlite_master where type='table' and name=?"),
                              {BankSchema::sqliteSequence});
            if (!st.exec())
                return upgradeFailed(error, st.errorText());
            hasSequence = st.next() && st.toInt(0) > 0;
        }
        if (hasSequence) {
            // The three placeholders fit three kept tables. A fourth would need its own
            // placeholder, or its counter would be deleted with the rest.
            StoreStatement st(*this, QStringLiteral("DELETE FROM sqlite_sequence where name not in (?,?,?)"),
                              {keptTables.value(0), keptTables.value(1), keptTables.value(2)});
            if (!st.exec())
                return upgradeFailed(error, st.errorText());
        }
    }

    // The keys the kept answers were judged against, before the merge
    // brings the new ones.
    QHash<QString, QHash<int, QString>> judgedKeys;
    // The answer keys are content columns, so the merge overwrites them and they cannot be read
    // afterwards. A merged table the source lacks gets no entry, and the judging after the
    // transfer passes it by.
    for (const QString& name : qAsConst(mergedTables)) {
        if (transfer.contains(name) && selectJudgedKeys(target, name, judgedKeys[name], error) < 0)
            return -1;
    }

    // Transfer the tables in the source's order.
    for (const QString& name : qAsConst(transfer)) {
        if (cancelled(error))
            return -1;
        // Kept tables have been created or given new columns above, but no rows of the source
        // reach them.
        if (keptTables.contains(name))
            continue;
        const int result = mergedTables.contains(name) ? mergeTable(target, source, name, error)
                                                       : copyTable(target, source, name, error);
        if (result < 0)
            return -1;
    }
    for (auto it = judgedKeys.constBegin(); it != judgedKeys.constEnd(); ++it) {
        // Each question table is judged with its own section list, and only the changes in tQue
        // are reported through rejudged.
        const bool questions = it.key() == BankSchema::tQue;
        if (rejudgeAnswers(target, it.key(), questions ? BankSchema::tCateList : BankSchema::ytCateList, it.value(),
                           questions ? rejudged : nullptr, error) < 0)
            return -1;
    }
    // A successful upgrade leaves the connection on the target, wherever the last step had put it.
    useFile(target);
    return 0;
}

// Carries the configuration table, one system value and the answers of both question tables from
// one file to the other. With a single connection, each part is read into memory from the first
// file before the connection moves to the second. Parts already committed stay if a later one
// fails.
int SqliteClass::copyUserData(const QString& from, const QString& to, QString* error)
{
    StoreLock locker(&m_mutex);
    QList<QVariantList> configRows;
    useFile(from);
    {
        StoreStatement st(*this, QStringLiteral("select Key,V1,V2,V3,V4,V5 from ConfigTable"));
        if (!st.exec())
            return upgradeFailed(error, st.errorText());
        while (st.next())
            configRows << QVariantList{st.value(0), st.value(1), st.value(2), st.value(3), st.value(4), st.value(5)};
    }
    emit sendCopyTable(1, 10, QStringLiteral("开始拷贝ConfigTable表"));
    useFile(to);
    {
        // The block closes statement and transaction before the connection moves back to the first
        // file. The rows are inserted without clearing the table first.
        StoreTransaction transaction(*this);
        if (!transaction.isActive())
            return upgradeFailed(error, transaction.errorText());
        StoreStatement insert(*this, QStringLiteral("insert into ConfigTable (Key,V1,V2,V3,V4,V5) values(?,?,?,?,?,?)"));
        for (const QVariantList& row : qAsConst(configRows)) {
            if (!insert.exec(row))
                return upgradeFailed(error, insert.errorText());
        }
        if (!transaction.commit())
            return upgradeFailed(error, transaction.errorText());
    }

    // Only the value is written over; the memo is read because the call delivers both.
    useFile(from);
    QString value, memo;
    if (selectSysConfig(QStringLiteral("sysUpVerHtml"), value, memo, error) < 0)
        return -1;
    emit sendCopyTable(1, 20, QStringLiteral("开始拷贝sysConfig表"));
    useFile(to);
    if (updateSysConfig(QStringLiteral("sysUpVerHtml"), value, error) < 0)
        return -1;

    if (copyQueUserData(from, to, BankSchema::tQue, error) < 0)
        return -1;
    return copyQueUserData(from, to, BankSchema::ytQue, error);
}

// Takes the answers and the journal of one question table along. Both are written in one
// transaction, so 0 means that both are stored.
int SqliteClass::copyQueUserData(const QString& from, const QString& to, const QString& table, QString* error)
{
    // The name becomes part of the statement texts, so a table outside the merged ones is refused
    // before a file is touched.
    if (!mergedTables.contains(table))
        return upgradeFailed(error, QStringLiteral("copyQueUserData:没有此数据表[%1]").arg(table));
    StoreLock locker(&m_mutex);
    // The journal's name is derived: tQue gives tQueLog.
    const QString journal = table + QStringLiteral("Log");
    QList<QVariantList> questions, logRows;
    bool hasJournal = false;
    useFile(from);
    {
        // The id is selected last because the update binds the row as it stands, and its where
        // clause takes the last value.
        StoreStatement st(*this, QStringLiteral("select queText,answer,userStatus,userAnswer,userTime,userFav,queId from %1")
                              .arg(q(table)));
        if (!st.exec())
            return upgradeFailed(error, st.errorText());
        while (st.next()) {
            QVariantList row;
            for (int i = 0; i < 7; ++i)
                row << st.value(i);
            questions << row;
        }
    }
    {
        StoreStatement st(*this, QStringLiteral("select count(*) from sqlite_master where type='table' and name=?"), {journal});
        if (!st.exec())
            return upgradeFailed(error, st.errorText());
        hasJournal = st.next() && st.toInt(0) > 0;
    }
    // Without a journal in the first file logRows stays empty, and the insert below is not
    // executed. The serial lsh is not selected, so the copied rows do not bring their old numbers
    // along.
    if (hasJournal) {
        StoreStatement st(*this, QStringLiteral("select queId,type,userStatus,userAnswer,userTime,userNote,userFav from %1")
                              .arg(q(journal)));
        if (!st.exec())
            return upgradeFailed(error, st.errorText());
        while (st.next()) {
            QVariantList row;
            for (int i = 0; i < 7; ++i)
                row << st.value(i);
            logRows << row;
        }
    }

    // Both statements on the first file have ended with their blocks, and from here on every
    // statement is meant for the second file.
    useFile(to);
    StoreTransaction transaction(*this);
    if (!transaction.isActive())
        return upgradeFailed(error, transaction.errorText());
    // A question that `to` lacks has no row to take the values: it is left out.
    StoreStatement update(*this, QStringLiteral("update %1 set queText=?,answer=?,userStatus=?,userAnswer=?,userTime=?,"
                                         "userFav=? where queId=?")
                              .arg(q(table)));
    for (const QVariantList& row : qAsConst(questions)) {
        if (!update.exec(row))
            return upgradeFailed(error, update.errorText());
    }
    StoreStatement insert(*this, QStringLiteral("insert into %1 (queId,type,userStatus,userAnswer,userTime,userNote,userFav) "
                                         "values(?,?,?,?,?,?,?)")
                              .arg(q(journal)));
    for (int i = 0; i < logRows.size(); ++i) {
        if (!insert.exec(logRows.at(i)))
            return upgradeFailed(error, insert.errorText());
        emit sendCopyTable(logRows.size(), i, QStringLiteral("开始拷贝[%1]表").arg(journal));
    }
    return transaction.commit() ? 0 : upgradeFailed(error, transaction.errorText());
}
