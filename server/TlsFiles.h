#pragma once

#include <QString>

// Why a [Tls] certificate and key cannot serve, in one Chinese line that
// names the file: missing or unreadable, not a PEM certificate or key, or a
// key that is not the certificate's. Empty when they can.
namespace TlsFiles {

QString problem(const QString& certificate, const QString& key);

} // namespace TlsFiles
