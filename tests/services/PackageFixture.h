#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

// Subject packages for the data-service tests: zip archives built in
// memory, with the sample bank of the bank tool inside.
namespace PackageFixture {

struct Entry
{
    QString name;
    QByteArray data;
    bool symlink = false;  // `data` is then the link target
};

QByteArray zip(const QList<Entry>& entries);

// "MedicalDB.db" (the sample bank, or `bankFile` when given) and an
// "images.zip" holding images/<name> for each of `images`.
QByteArray package(const QString& bankFile = QString(), const QStringList& images = {QStringLiteral("xindiantu1.png")});

QByteArray fileBytes(const QString& path);

// The first value of `statement` on a keyed bank file, read on a connection
// of its own; an invalid variant when it fails.
QVariant value(const QString& file, const QString& statement);

// Every path under `folder`, relative, sorted (links included, not followed).
QStringList tree(const QString& folder);

} // namespace PackageFixture
