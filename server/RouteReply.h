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
void text(httplib::Response& res, int status, const QByteArray& body, const char* contentType);
QString query(const httplib::Request& req, const char* key);
QString address(const httplib::Request& req);
// The token of an "Authorization: Bearer" header, or empty.
QString bearer(const httplib::Request& req);
// Reads a form body through httplib's reader; false (the reply already set,
// e.g. 413) when it could not be read whole.
template <typename Reader>
bool readBody(const Reader& reader, std::string& body)
{
    return reader([&body](const char* data, size_t length) {
        body.append(data, length);
        return true;
    });
}
// An application/x-www-form-urlencoded body.
QHash<QString, QString> formFields(const std::string& body);

} // namespace RouteReply
