#include "StorageMigrations.h"

namespace StorageMigrations {

namespace {

// A step written as statements separated by ';'.
QStringList split(const QString& statements)
{
    return statements.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

} // namespace

QList<QStringList> steps(bool postgres)
{
    // The only difference between the two dialects: how a row gets its id.
    const QString id = postgres ? QStringLiteral("BIGSERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    // Times are the server's UTC in ISO form, which sorts as text.
    QList<QStringList> out;
    out << split(QStringLiteral(
               "CREATE TABLE accounts (id %1, phone VARCHAR(64) NOT NULL UNIQUE, password_hash VARCHAR(255) NOT NULL, "
               "created_at VARCHAR(32) NOT NULL);"
               "CREATE TABLE tokens (token_hash VARCHAR(64) PRIMARY KEY, account_id BIGINT NOT NULL, "
               "expires_at VARCHAR(32) NOT NULL);"
               "CREATE INDEX tokens_account ON tokens (account_id);"
               "CREATE TABLE records (account_id BIGINT NOT NULL, subject VARCHAR(64) NOT NULL, "
               "machine VARCHAR(128) NOT NULL, serial BIGINT NOT NULL, que_id VARCHAR(32) NOT NULL, "
               "row_type VARCHAR(16) NOT NULL, user_status TEXT NOT NULL, user_answer TEXT NOT NULL, "
               "user_timer VARCHAR(32) NOT NULL, user_note TEXT NOT NULL, user_fav TEXT NOT NULL, "
               "stored_at VARCHAR(32) NOT NULL, PRIMARY KEY (account_id, subject, machine, serial));"
               "CREATE INDEX records_since ON records (account_id, subject, stored_at);"
               "CREATE TABLE feedback (id %1, kind VARCHAR(16) NOT NULL, content TEXT NOT NULL, detail TEXT NOT NULL, "
               "received_at VARCHAR(32) NOT NULL)")
               .arg(id));
    // Published subjects: the catalogue, in the order they were added.
    out << split(QStringLiteral(
               "CREATE TABLE subjects (id %1, code VARCHAR(32) NOT NULL UNIQUE, category TEXT NOT NULL, "
               "sub_category TEXT NOT NULL, name TEXT NOT NULL, goods TEXT NOT NULL, isn TEXT NOT NULL, "
               "published_at VARCHAR(32) NOT NULL, updated_at VARCHAR(32) NOT NULL)")
               .arg(id));
    // Update releases: the newest of a kind is the one with the highest
    // version, which is kept as a number for ordering.
    out << split(QStringLiteral(
               "CREATE TABLE releases (id %1, kind VARCHAR(16) NOT NULL, version VARCHAR(16) NOT NULL, "
               "version_milli BIGINT NOT NULL, sha256 VARCHAR(64) NOT NULL, released_at VARCHAR(32) NOT NULL, "
               "UNIQUE (kind, version));"
               "CREATE INDEX feedback_listing ON feedback (kind, received_at)")
               .arg(id));
    // Where each machine's last download read up to: its next "since".
    out << split(QStringLiteral("CREATE TABLE read_marks (account_id BIGINT NOT NULL, subject VARCHAR(64) NOT NULL, "
                          "machine VARCHAR(128) NOT NULL, read_to VARCHAR(32) NOT NULL, "
                          "PRIMARY KEY (account_id, subject, machine))"));
    // Install statistics: one row per machine and bank edition.
    out << split(QStringLiteral("CREATE TABLE installs (machine VARCHAR(128) NOT NULL, goods VARCHAR(32) NOT NULL, "
                          "isn VARCHAR(64) NOT NULL, install_type INTEGER NOT NULL, dls_id INTEGER NOT NULL, "
                          "first_seen VARCHAR(32) NOT NULL, last_seen VARCHAR(32) NOT NULL, "
                          "PRIMARY KEY (machine, goods, isn));"
                          "CREATE INDEX installs_seen ON installs (last_seen)"));
    // The uploads of a subject still writing, from every server on the
    // database: a read mark stays before the first of them. Unlogged on
    // PostgreSQL: its rows wait for no disk flush, and after a crash of
    // the database, when no upload can still be writing, it starts empty.
    out << split(QStringLiteral("CREATE %1 uploads_in_flight (id %2, account_id BIGINT NOT NULL, "
                          "subject VARCHAR(64) NOT NULL, registered_at VARCHAR(32) NOT NULL);"
                          "CREATE INDEX uploads_in_flight_subject ON uploads_in_flight (account_id, subject, registered_at)")
               .arg(postgres ? QStringLiteral("UNLOGGED TABLE") : QStringLiteral("TABLE"), id));
    // A download reads a page at a time from where the last one ended, in
    // the order of this index: each page is found at once, however far into
    // the account. It also serves what the index before it did.
    out << split(QStringLiteral("CREATE INDEX records_pages ON records (account_id, subject, stored_at, machine, serial);"
                          "DROP INDEX records_since"));
    // Logins: the passwords checked in the current window for computers an
    // account does not know, by phone number, and the computers that have
    // logged in to each account, by their mark's hash.
    out << split(QStringLiteral("CREATE TABLE login_guards (phone VARCHAR(64) PRIMARY KEY, window_start BIGINT NOT NULL, "
                          "tries INTEGER NOT NULL);"
                          "CREATE TABLE devices (account_id BIGINT NOT NULL, mark_hash VARCHAR(64) NOT NULL, "
                          "last_seen VARCHAR(32) NOT NULL, PRIMARY KEY (account_id, mark_hash))"));
    // The goods and ISN pairs a subject's banks went out under before its
    // present one: a student's bank asks for its repair by the pair it has.
    out << split(QStringLiteral("CREATE TABLE subject_names (code VARCHAR(32) NOT NULL, goods VARCHAR(64) NOT NULL, "
                          "isn VARCHAR(128) NOT NULL, PRIMARY KEY (code, goods, isn))"));
    // Rows kept beside another journal's row under one key (machine,
    // serial) name that key's machine value, so that only the newest few
    // stay beside it. The index holds those rows only.
    out << split(QStringLiteral("ALTER TABLE records ADD COLUMN key_machine VARCHAR(128) NOT NULL DEFAULT '';"
                          "CREATE INDEX records_beside ON records (account_id, subject, key_machine, serial) "
                          "WHERE key_machine <> ''"));
    // The rows each account keeps, counted once from those there are and
    // from then on kept by the database itself as rows are added or
    // removed, in the same transaction: an upload checks the account's
    // limit without counting a store that grows. SQLite's one writer adds
    // to the figure for each row; PostgreSQL's transactions, side by side,
    // each note what a statement changed as a row of its own, which locks
    // nothing another upload of the account waits for, and an upload that
    // has ended settles the committed notes into the figure. The figure
    // is the count and the notes together.
    const QString counts = QStringLiteral("CREATE TABLE record_counts (account_id %1 PRIMARY KEY, stored BIGINT NOT NULL)")
                               .arg(postgres ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER"));
    const QString changes = QStringLiteral("CREATE TABLE record_count_changes (account_id BIGINT NOT NULL, "
                                           "changed BIGINT NOT NULL)");
    const QString changesIndex =
        QStringLiteral("CREATE INDEX record_count_changes_account ON record_count_changes (account_id)");
    const QString filled = QStringLiteral("INSERT INTO record_counts (account_id, stored) "
                                          "SELECT account_id, COUNT(*) FROM records GROUP BY account_id");
    if (postgres) {
        out << QStringList{
            counts, changes, changesIndex, filled,
            // An upsert's rows that met their key go to the update's
            // transition table, not to `added`.
            QStringLiteral("CREATE FUNCTION records_added() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "INSERT INTO record_count_changes (account_id, changed) "
                           "SELECT account_id, COUNT(*) FROM added GROUP BY account_id; RETURN NULL; END $$"),
            QStringLiteral("CREATE FUNCTION records_removed() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "INSERT INTO record_count_changes (account_id, changed) "
                           "SELECT account_id, -COUNT(*) FROM removed GROUP BY account_id; RETURN NULL; END $$"),
            QStringLiteral("CREATE TRIGGER records_added AFTER INSERT ON records REFERENCING NEW TABLE AS added "
                           "FOR EACH STATEMENT EXECUTE FUNCTION records_added()"),
            QStringLiteral("CREATE TRIGGER records_removed AFTER DELETE ON records REFERENCING OLD TABLE AS removed "
                           "FOR EACH STATEMENT EXECUTE FUNCTION records_removed()")};
    } else {
        // An upsert's row that meets its key fires no insert trigger.
        out << QStringList{
            counts, changes, changesIndex, filled,
            QStringLiteral("CREATE TRIGGER records_added AFTER INSERT ON records BEGIN "
                           "INSERT INTO record_counts (account_id, stored) VALUES (NEW.account_id, 1) "
                           "ON CONFLICT (account_id) DO UPDATE SET stored = stored + 1; END"),
            QStringLiteral("CREATE TRIGGER records_removed AFTER DELETE ON records BEGIN "
                           "UPDATE record_counts SET stored = stored - 1 WHERE account_id = OLD.account_id; END")};
    }
    // A record request names its subject by the code its bank carries: a
    // code a published subject's banks carried is found by their ISN.
    out << split(QStringLiteral("CREATE INDEX subject_names_isn ON subject_names (isn)"));
    // PostgreSQL's uploads note the rows they add in their own statement
    // (SqlDialect::countingUpsert): the insert trigger's transition table
    // cost each upload more than the note. Rows removed are rare and still
    // noted by their trigger.
    out << (postgres ? split(QStringLiteral("DROP TRIGGER records_added ON records;"
                                            "DROP FUNCTION records_added()"))
                     : QStringList());
    // SQLite's writer adds an upload's new rows to the figure in one
    // statement (SqlDialect::noteAdded): the trigger ran one for every row.
    // PostgreSQL has no step here, so that servers sharing its database
    // are not made to upgrade for it.
    if (!postgres)
        out << split(QStringLiteral("DROP TRIGGER records_added"));
    // The key that signs the marks computers are given at a login, one for
    // the whole database: a mark is then checked before any store is asked.
    out << split(QStringLiteral("CREATE TABLE mark_key (id INTEGER PRIMARY KEY, secret VARCHAR(128) NOT NULL)"));
    return out;
}

} // namespace StorageMigrations
