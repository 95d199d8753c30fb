#pragma once

#include <QString>

// The key that feedback and error reports carry: the lower-case hexadecimal
// MD5 of the [Server] AppKey followed by the source word. The text is taken
// as Latin-1 bytes, as the services have always read it; an AppKey outside
// ASCII is refused where it is set (isUsable), so that no two keys share a
// digest and both sides hash the same bytes.
namespace RequestKey {

QString of(const QString& appKey);

// Lower-case hexadecimal MD5 of the Latin-1 bytes of `text`.
QString md5Hex(const QString& text);

// A key of printable ASCII only.
bool isUsable(const QString& appKey);

} // namespace RequestKey
