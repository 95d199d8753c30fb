#include "RouteReply.h"

#include "ClientStream.h"

#include <QJsonDocument>

#include <httplib.h>

namespace RouteReply {

void json(httplib::Response& res, int status, const QJsonObject& object)
{
    json(res, status, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void json(httplib::Response& res, int status, const QByteArray& body)
{
    res.status = status;
    res.set_content(body.constData(), size_t(body.size()), "application/json; charset=utf-8");
}

void text(httplib::Response& res, int status, const QByteArray& body, const char* contentType)
{
    res.status = status;
    res.set_content(body.constData(), size_t(body.size()), contentType);
}

void refuseRest(httplib::Response& res)
{
    res.status = 413;
    res.set_header("Connection", "close");
    ClientStream::closeAfterReply();
}

QString query(const httplib::Request& req, const char* key)
{
    return QString::fromStdString(req.get_param_value(key));
}

QString address(const httplib::Request& req)
{
    return QString::fromStdString(req.remote_addr);
}

QString bearer(const httplib::Request& req)
{
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    if (header.compare(0, prefix.size(), prefix) != 0)
        return QString();
    return QString::fromStdString(header.substr(prefix.size())).trimmed();
}

QHash<QString, QString> formFields(const std::string& body)
{
    QHash<QString, QString> out;
    const QByteArray bytes = QByteArray::fromStdString(body);
    for (const QByteArray& pair : bytes.split('&')) {
        if (pair.isEmpty())
            continue;
        const int eq = pair.indexOf('=');
        auto decoded = [](QByteArray part) {
            part.replace('+', ' ');
            return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
        };
        const QString key = decoded(eq < 0 ? pair : pair.left(eq));
        // The first of a repeated key counts, as with a query.
        if (!out.contains(key))
            out.insert(key, eq < 0 ? QString(QLatin1String("")) : decoded(pair.mid(eq + 1)));
    }
    return out;
}

} // namespace RouteReply
