/*
 * Builds the text a signature covers; the raw digest becomes lowercase hex, 32 bytes giving 64
 * characters.
 */
#include "UpdateStatement.h"

namespace UpdateStatement {

QByteArray text(const QByteArray& kind, const QString& version, const QByteArray& sha256)
{
    return QByteArrayLiteral("kestrova-package 1\n") + "kind: " + kind + '\n' + "version: " + version.toUtf8() + '\n'
        + "sha256: " + sha256.toHex() + '\n';
}

} // namespace UpdateStatement
