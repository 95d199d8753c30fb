#pragma once

#include <QByteArray>
#include <QString>

// The record server's answer to an upload: a JSON object with "status"
// ("Y" accepted, anything else refused), "msg" (the reason of a refusal)
// and, when accepted, "sysTime" (the server's time, from which the next
// download starts).
namespace UploadReply {

QByteArray accepted(const QString& sysTime);
QByteArray refused(const QString& msg);

// Empty exactly when the server accepted the upload; then `sysTime` is set
// to the reply's "sysTime" when it carries one, and left as it was
// otherwise. Any other reply gives the reason as a text that is never
// empty.
QString read(const QByteArray& reply, QString& sysTime);

} // namespace UploadReply
