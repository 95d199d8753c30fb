// The bank's configuration rows (sysConfig) and the user's own rows of
// ConfigTable: the exam date and the numbered exam records.
#include "SqliteClass.h"
#include "StoreLock.h"

#include "BankSchema.h"
#include "StoreClock.h"
#include "StoreStatement.h"

#include <QDebug>
#include <QSqlError>

// Stores and fetches keyed rows of text in two tables: sysConfig, with a value and a memo for a
// key, and ConfigTable, with the columns V1 to V5. Values go to SQL as bound parameters through
// StoreStatement, and a failed statement leaves its reason in `error`. The writers that look
// before they write hold the store lock over both steps. Exam records share ConfigTable with the
// other rows and are found by the number in V5. A read that finds no row is no failure: it returns
// 0 and leaves the caller's output variables as they were.
int SqliteClass::selectSysConfig(const QString& key, QString& value, QString& memo, QString* error)
{
    StoreStatement st(*this, QStringLiteral("select value,memo from sysConfig  where key=?"), {StoreStatement::nonNull(key)});
    if (!st.exec())
        return st.failed(error);
    while (st.next()) {
        value = st.text(0);
        memo = st.text(1);
    }
    return 0;
}

// Changes an existing row only. An update that matches no key is no SQL error, so 0 does not prove
// that a row was changed; setSysConfig looks first and adds the row when it is absent.
int SqliteClass::updateSysConfig(const QString& key, const QString& value, QString* error)
{
    StoreStatement st(*this, QStringLiteral("update sysConfig set value=? where key = ?"), {StoreStatement::nonNull(value), StoreStatement::nonNull(key)});
    return st.exec() ? 0 : st.failed(error);
}

int SqliteClass::setSysConfig(const QString& key, const QString& value, QString* error)
{
    // Held from the lookup to the write, so that two threads setting the same new key cannot both
    // find it absent and both insert it.
    StoreLock locker(&m_mutex);
    bool present = false;
    {
        StoreStatement st(*this, QStringLiteral("select value from sysConfig where key =? "), {StoreStatement::nonNull(key)});
        if (!st.exec())
            return st.failed(error);
        present = st.next();
    }
    // A row whose value is empty is still the key's row: update it rather
    // than add a second one.
    if (present)
        return updateSysConfig(key, value, error);
    StoreStatement insert(*this, QStringLiteral("insert into sysConfig (key,value) values(?,?)"), {StoreStatement::nonNull(key), StoreStatement::nonNull(value)});
    return insert.exec() ? 0 : insert.failed(error);
}

int SqliteClass::InsertOrUpdateConfigTable(const QString& key, const ConfigTableRow& row, QString* error)
{
    StoreLock locker(&m_mutex);
    bool present = false;
    {
        StoreStatement st(*this, QStringLiteral("select Key from ConfigTable where Key=?"), {StoreStatement::nonNull(key)});
        if (!st.exec()) {
            if (error)
                *error = st.errorText();
            return -1;
        }
        while (!present && st.next())
            present = !st.text(0).isEmpty();
    }
    bool written = false;
    QString writeError;
    if (present) {
        // An update sets V5 to 0 whatever row.v5 holds; only the insert below stores the caller's
        // V5. An updated row therefore cannot raise the maximum from which InsertExamTable takes
        // its next number.
        StoreStatement update(*this, QStringLiteral("Update ConfigTable set V1 = ?,V2 = ? ,V3 = ? ,V4 = ? ,V5 = ? where Key=?"),
                              {StoreStatement::nonNull(row.v1), StoreStatement::nonNull(row.v2), StoreStatement::nonNull(row.v3), StoreStatement::nonNull(row.v4), QStringLiteral("0"), StoreStatement::nonNull(key)});
        written = update.exec();
        // Copied out here because the statement ends with its branch, before the failure is
        // reported.
        writeError = update.errorText();
    } else {
        StoreStatement insert(*this, QStringLiteral("insert into ConfigTable (Key, V1, V2, V3, V4,V5) values(?, ?, ?, ?, ?,?)"),
                              {StoreStatement::nonNull(key), StoreStatement::nonNull(row.v1), StoreStatement::nonNull(row.v2), StoreStatement::nonNull(row.v3), StoreStatement::nonNull(row.v4), StoreStatement::nonNull(row.v5)});
        written = insert.exec();
        writeError = insert.errorText();
    }
    if (!written) {
        if (error)
            *error = writeError;
        return -1;
    }
    return 0;
}

int SqliteClass::selectConfigTable(const QString& key, std::optional<ConfigTableRow>& row, QString* error)
{
    // The columns are read by position: 1 to 5 are taken as V1 to V5, so another column order in
    // the table would shift the fields.
    StoreStatement st(*this, QStringLiteral("select * from ConfigTable where Key=?"), {StoreStatement::nonNull(key)});
    if (!st.exec()) {
        if (error)
            *error = st.errorText();
        return -1;
    }
    // Keys are unique as rows are written; should a bank hold two, the last
    // one read is handed out.
    while (st.next())
        row = ConfigTableRow{st.text(1), st.text(2), st.text(3), st.text(4), st.text(5)};
    return 0;
}

int SqliteClass::InsertExamTable(int kind, const QString& report, const QString& counts, QString* error)
{
    // Covers both the maximum and the insert: otherwise two calls could both read 4 and both store
    // a record 5.
    StoreLock locker(&m_mutex);
    const QString time = StoreClock::recordTimeText(StoreClock::now());
    auto failed = [error](const QSqlQuery& query) {
        const QString reason = QStringLiteral("InsertExamTable::%1").arg(query.lastError().text());
        if (error)
            *error = reason;
        return -1;
    };
    // The new number follows the highest one still stored: with records 1, 2 and 10 it is 11,
    // where a comparison as text would rank 2 above 10 and give 3. Deleting the last record frees
    // its number for the next one.
    int number = 1;
    {
        // Numbers are compared as numbers: after 9 comes 10. The exam-date
        // row's empty or 0 V5 never raises the maximum.
        StoreStatement st(*this, QStringLiteral("select Max(cast(V5 as integer)) from ConfigTable"));
        if (!st.exec())
            return failed(st.query());
        if (st.next())
            number = st.toInt(0) + 1;
    }
    // The report is stored exactly as given, quotes included.
    const QString n = QString::number(number);
    // The number is written twice: as Key, by which selectConfigTable finds the row, and as V5, by
    // which selectExamRecord and deleteExamRecord do.
    StoreStatement insert(*this, QStringLiteral("insert into ConfigTable (Key, V1, V2, V3,V4,V5) values(?, ?, ?, ?,?,?)"),
                          {n, time, QString::number(kind), StoreStatement::nonNull(report), StoreStatement::nonNull(counts), n});
    if (!insert.exec())
        return failed(insert.query());
    return 0;
}

int SqliteClass::selectExamRecord(int number, QString& report, QString& counts, QString* error)
{
    StoreStatement st(*this, QStringLiteral("select V3,V4 from ConfigTable where V5=?"), {QString::number(number)});
    if (!st.exec())
        return st.failed(error);
    while (st.next()) {
        report = st.text(0);
        counts = st.text(1);
    }
    return 0;
}

// Deleting a number that is not stored also returns 0. Record numbers start at 1; 0 is no record
// number, since it is what InsertOrUpdateConfigTable leaves in V5 of the rows it updates.
int SqliteClass::deleteExamRecord(int number, QString* error)
{
    StoreStatement st(*this, QStringLiteral("delete from ConfigTable  where V5=?"), {QString::number(number)});
    return st.exec() ? 0 : st.failed(error);
}

int SqliteClass::tableExists(const QString& name, QString* error)
{
    StoreStatement st(*this, QStringLiteral("select count(*) from sqlite_master where type='table' and name=?"), {StoreStatement::nonNull(name)});
    if (!st.exec())
        return st.failed(error);
    if (st.next() && st.toInt(0) > 0)
        qDebug() << "table  exist";
    else
        qDebug() << "table does not exist";
    return 0;
}

int SqliteClass::createTable(QString* error)
{
    if (error)
        *error = QStringLiteral("createTable:没有要创建的表");
    return -1;
}
