#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// Bank files for the tests of the store's bulk jobs (clearing, papers,
// journal, upgrade, worker): the sample bank's schema plus the rows a test
// gives, enciphered with the current Config.ini's key.
namespace JobsBank {

// The schema statements of the sample bank.
QStringList schema();

// Creates `file` with the schema (unless `withSchema` is false) and `rows`.
bool create(const QString& file, const QStringList& rows, QString* error = nullptr, bool withSchema = true);

// Opens `file` in the store and loads the question types; true when readable.
bool open(const QString& file);

// Rows of a statement on the store's connection, columns joined by "|",
// NULL shown as "<null>".
QStringList rows(const QString& sql, const QVariantList& values = QVariantList());
QString one(const QString& sql, const QVariantList& values = QVariantList());

// SHA-256 of a file's bytes.
QByteArray fileHash(const QString& file);

} // namespace JobsBank
