#pragma once

#include <QByteArray>
#include <QString>

// What an update package's signature covers: four lines naming the kind
// ("program" or "database"), the version the package is installed as and
// the SHA-256 of the whole zip, each ended by "\n". The server signs it and
// the updater rebuilds it from what it is about to install.
namespace UpdateStatement {

QByteArray text(const QByteArray& kind, const QString& version, const QByteArray& sha256);

} // namespace UpdateStatement
