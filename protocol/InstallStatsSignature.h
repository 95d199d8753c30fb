#pragma once

#include <QString>

// The install report's `key`: lower-case hexadecimal MD5 of the signing text
// shared by the program and the server, the edition code and the edition
// identifier, joined without separators. The program signs with it and the
// server checks it.
namespace InstallStatsSignature {

QString of(const QString& signingText, const QString& editionCode, const QString& editionId);

} // namespace InstallStatsSignature
