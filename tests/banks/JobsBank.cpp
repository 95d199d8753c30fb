/*
 * Creates enciphered banks from the sample schema plus a test's rows, opens them in the shared
 * store and reads them back as text. create() works on a connection of its own through
 * BankFixture, whereas rows() and one() query whatever bank the shared store has open, so open()
 * comes first.
 */
#include "JobsBank.h"

#include "BankFixture.h"
#include "ConfigFile.h"
#include "SqlScript.h"
#include "SqliteClass.h"
#include "StoreStatement.h"
#include "TestStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlRecord>

namespace JobsBank {

QStringList schema()
{
    // Kept for the process once read. A failed read leaves the list empty, so the next call tries
    // again.
    static QStringList statements;
    if (statements.isEmpty()) {
        const QString path = QDir(qEnvironmentVariable("KESTROVA_SOURCE_DIR"))
                                 .filePath(QStringLiteral("tools/sample-bank/schema.sql"));
        QString error;
        SqlScript::readFile(path, &statements, &error);
    }
    return statements;
}

bool create(const QString& file, const QStringList& rows, QString* error, bool withSchema)
{
    QStringList statements = withSchema ? schema() : QStringList();
    if (withSchema && statements.isEmpty()) {
        if (error)
            *error = QStringLiteral("schema.sql not found");
        return false;
    }
    // One transaction: a commit per statement costs a disk flush each.
    statements.prepend(QStringLiteral("begin"));
    // `rows` must not begin or commit by itself. A failing statement ends the run before "commit",
    // so SQLite drops the whole transaction on close.
    statements << rows << QStringLiteral("commit");
    return BankFixture::run(file, statements, BankFixture::Keyed, error);
}

bool open(const QString& file)
{
    SqliteClass* store = TestStore::shared();
    return store->openDB(file, ConfigFile::value(QStringLiteral("Data/DBKey")), 1) == 2 && store->loadQueTypes() == 0;
}

QStringList rows(const QString& sql, const QVariantList& values)
{
    QStringList out;
    StoreStatement st(*TestStore::shared(), sql, values);
    // An error becomes a row of its own, so it cannot pass for an empty result.
    if (!st.exec())
        return {QStringLiteral("<error> ") + st.errorText()};
    const int columns = st.query().record().count();
    while (st.next()) {
        QStringList row;
        for (int i = 0; i < columns; ++i)
            row << (st.value(i).isNull() ? QStringLiteral("<null>") : st.text(i));
        // A row of 1, NULL and 'A' becomes "1|<null>|A".
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

QString one(const QString& sql, const QVariantList& values)
{
    const QStringList r = rows(sql, values);
    // Gives the whole first row, with its columns joined, not just its first value.
    return r.isEmpty() ? QString() : r.first();
}

QByteArray fileHash(const QString& file)
{
    QFile f(file);
    // An unreadable file gives an empty array, an empty file a 32-byte hash.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace JobsBank
