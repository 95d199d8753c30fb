#include "ReplyDrop.h"

#include <QNetworkReply>

namespace ReplyDrop {

void drop(QNetworkReply* reply, QObject* receiver)
{
    if (!reply)
        return;
    // A dropped request reports nothing.
    QObject::disconnect(reply, nullptr, receiver, nullptr);
    if (reply->isRunning())
        reply->abort();
    reply->deleteLater();
}

} // namespace ReplyDrop
