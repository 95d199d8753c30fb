/*
 * Measures SQLite by itself: it builds a fresh database from the server's own migration steps,
 * then repeats one prepared multi-row insert, a transaction each time, until the time is up. The
 * result is the number of uploads divided by the time they really took.
 */
#include "StorageFloor.h"

#include "StorageMigrations.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <chrono>

namespace StorageFloor {

double uploadsPerSecond(int records, double seconds)
{
    QTemporaryDir dir;
    const QString name = QStringLiteral("storage-floor");
    // The connection and its queries live in the inner block, because Qt wants them gone before
    // `removeDatabase` drops the name; `rate` stays outside to outlive them.
    double rate = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dir.filePath(QStringLiteral("floor.db")));
        if (!db.open())
            return 0;
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        for (const QStringList& step : StorageMigrations::steps(false))
            for (const QString& statement : step)
                q.exec(statement);
        // The rows and their indexes only: the account's running count is
        // the server's own work.
        q.exec(QStringLiteral("DROP TRIGGER records_added"));
        q.exec(QStringLiteral("DROP TRIGGER records_removed"));
        QStringList rows;
        // Each row leaves five values open (account, serial, question, note, time stored), so an
        // upload of 50 records binds 250.
        for (int i = 0; i < records; ++i)
            rows << QStringLiteral("(?, '301', 'bench', ?, ?, '001', '3', 'A', '2024-03-05 07:08:09:045', ?, '0', ?, '')");
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO records (account_id, subject, machine, serial, que_id, row_type, "
                                      "user_status, user_answer, user_timer, user_note, user_fav, stored_at, "
                                      "key_machine) VALUES ")
                       + rows.join(QStringLiteral(", ")));
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        long long serial = 0;
        int uploads = 0;
        double elapsed = 0;
        // Checked between uploads only, so the last one may run past `seconds`; that is why the
        // rate divides by `elapsed`.
        while (elapsed < seconds) {
            q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            int at = 0;
            // `serial` runs on from one upload to the next, so no two rows share one.
            for (int i = 0; i < records; ++i, ++serial) {
                // Uploads go round accounts 1 to 256: upload 0 and upload 256 both land in account
                // 1.
                insert.bindValue(at++, uploads % 256 + 1);
                insert.bindValue(at++, serial);
                insert.bindValue(at++, QString::number(serial % 5000));
                insert.bindValue(at++, QStringLiteral("round %1").arg(serial / records));
                insert.bindValue(at++, QStringLiteral("2026-12-16T10:00:00.000Z"));
            }
            insert.exec();
            q.exec(QStringLiteral("COMMIT"));
            ++uploads;
            elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        }
        rate = uploads / elapsed;
    }
    QSqlDatabase::removeDatabase(name);
    return rate;
}

} // namespace StorageFloor
