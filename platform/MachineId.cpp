/*
 * Turns the first usable system id into an HMAC-SHA-256 in hex, with an empty string standing for
 * failure at each stage.
 */
#include "MachineId.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>

namespace {
// Application-specific: another program deriving from the same machine id
// gets a different value.
const char kApplicationId[] = "Kestrova machine identifier v1";
}

QString MachineId::value()
{
    // A file that is missing, unreadable or blank gives an empty result, and the next path is
    // tried.
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        const QString id = fromFile(QString::fromLatin1(path));
        if (!id.isEmpty())
            return id;
    }
    return QString();
}

QString MachineId::fromFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // Trimming keeps a trailing line end from changing the identifier.
    return derive(f.read(256).trimmed());
}

QString MachineId::derive(const QByteArray& systemId)
{
    // Hashing an empty id would give every computer without one the same identifier.
    if (systemId.isEmpty())
        return QString();
    return QString::fromLatin1(QMessageAuthenticationCode::hash(
        QByteArray(kApplicationId), systemId, QCryptographicHash::Sha256).toHex());
}
