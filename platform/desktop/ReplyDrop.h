#pragma once

class QNetworkReply;
class QObject;

// Lets go of a request's reply: it tells `receiver` nothing more, is aborted
// while it still runs and deleted later. A null reply is nothing to drop.
namespace ReplyDrop {

void drop(QNetworkReply* reply, QObject* receiver);

} // namespace ReplyDrop
