#pragma once

#include <QByteArray>
#include <QString>

// The version routes' answer: the version as plain text ("1.023"). A reader
// takes the text up to its first zero byte, as UTF-8.
namespace VersionAnswer {

QByteArray write(const QString& version);
QString read(const QByteArray& body);

} // namespace VersionAnswer
