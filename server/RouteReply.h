#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

// What every route family shares: reading a request's values and writing a
// reply, so that a route is only its own steps.
namespace RouteReply {

void json(httplib::Response& res, int status, const QJsonObject& object);
// A JSON body written by one of the protocol's writers.
void json(httplib::Response& res, int status, const QByteArray& body);
void text(httplib::Response& res, int status, const QByteArray& body, const char* contentType);
QString query(const httplib::Request& req, const char* key);
QString address(const httplib::Request& req);
// The token of an "Authorization: Bearer" header, or empty.
QString bearer(const httplib::Request& req);
// 413 for a body over the limit, of which the rest is never read: the
// connection closes after the reply. The same with `status` for a body
// refused before any of it is read.
void refuseRest(httplib::Response& res, int status = 413);
// Whether a body arrives as plain bytes: not in parts and not compressed,
// which the library would copy into buffers of its own before handing it.
bool plainBody(const httplib::Request& req);
// Overwrites a piece of a body where the library read it: its own buffer,
// on the worker's stack, handed over as const.
void wipeRead(const char* data, size_t length);
// Reads a form body through httplib's reader, at most `limit` bytes of it
// however it is framed; false (the reply already set, 413 past the limit)
// when it could not be read whole. `secret`: a body that carries a
// password, of which the library's copy is wiped piece by piece.
template <typename Reader, typename Response>
bool readBody(const Reader& reader, Response& res, qint64 limit, std::string& body, bool secret = false)
{
    bool over = false;
    const bool read = reader([&](const char* data, size_t length) {
        if (qint64(body.size() + length) > limit)
            over = true;
        else
            body.append(data, length);
        if (secret)
            wipeRead(data, length);
        return !over;
    });
    if (over) {
        body.clear();
        refuseRest(res);
    }
    return read && !over;
}
// An application/x-www-form-urlencoded body. What it copies of the body on
// the way is wiped: a login's body carries a password.
QHash<QString, QString> formFields(const std::string& body);
// Overwrites a value read from a request (a password) where it lies, for
// every copy that shares it; `body` the same for a body read whole.
void wipe(const QString& value);
void wipe(std::string& body);
// The same for a body whose field `large` is most of it: that field's value
// is decoded in place, within `body`, and `largeValue` refers to those
// bytes (no copy: it is valid while `body` is unchanged). Every other field
// longer than kSmallField bytes is left out: none of them is that long.
QHash<QString, QString> formFields(std::string& body, const char* large, QByteArray& largeValue);
const int kSmallField = 4096;

} // namespace RouteReply
