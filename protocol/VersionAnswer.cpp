/*
 * Carries a version as bare UTF-8; a body of "1.023", a zero byte and more text reads as "1.023".
 */
#include "VersionAnswer.h"

namespace VersionAnswer {

QByteArray write(const QString& version)
{
    return version.toUtf8();
}

QString read(const QByteArray& body)
{
    const int zero = body.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? body : body.left(zero));
}

} // namespace VersionAnswer
