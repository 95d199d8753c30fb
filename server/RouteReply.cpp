#include "RouteReply.h"

#include "ClientStream.h"
#include "HexDigit.h"

#include <QJsonDocument>

#include <httplib.h>

#include <openssl/crypto.h>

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

bool plainBody(const httplib::Request& req)
{
    const std::string encoding = req.get_header_value("Content-Encoding");
    return !req.is_multipart_form_data() && (encoding.empty() || encoding == "identity");
}

void refuseRest(httplib::Response& res, int status)
{
    res.status = status;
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

namespace {

// The bytes of a copy this file made and alone holds, those past its end
// too: a decoded copy is shorter than the bytes it was decoded over.
void wipeBytes(QByteArray& bytes)
{
    if (bytes.capacity() > 0)
        OPENSSL_cleanse(bytes.data(), size_t(bytes.capacity()));
}

// Decodes body[from, to) over itself ('+' a blank, "%XX" a byte, a '%'
// without two hex digits kept as it is); the decoded length.
size_t decodeInPlace(std::string& body, size_t from, size_t to)
{
    size_t out = from;
    for (size_t in = from; in < to; ++in) {
        char c = body[in];
        if (c == '+') {
            c = ' ';
        } else if (c == '%' && in + 2 < to) {
            const int high = hexDigitValue(body[in + 1]);
            const int low = hexDigitValue(body[in + 2]);
            if (high >= 0 && low >= 0) {
                c = char(high * 16 + low);
                in += 2;
            }
        }
        body[out++] = c;
    }
    return out - from;
}

} // namespace

QHash<QString, QString> formFields(std::string& body, const char* large, QByteArray& largeValue)
{
    QHash<QString, QString> out;
    largeValue = QByteArray();
    bool haveLarge = false;
    const QLatin1String largeKey(large);
    size_t from = 0;
    while (from <= body.size()) {
        size_t end = body.find('&', from);
        if (end == std::string::npos)
            end = body.size();
        const size_t eq = body.find('=', from);
        const size_t keyEnd = eq < end ? eq : end;
        if (end > from && keyEnd - from <= size_t(kSmallField)) {
            const QString key = QString::fromUtf8(QByteArray::fromPercentEncoding(
                QByteArray(body.data() + from, int(keyEnd - from)).replace('+', ' ')));
            const size_t valueFrom = eq < end ? eq + 1 : end;
            if (key == largeKey) {
                // The first of a repeated key counts, as with a query.
                if (!haveLarge) {
                    haveLarge = true;
                    const size_t length = decodeInPlace(body, valueFrom, end);
                    largeValue = QByteArray::fromRawData(body.data() + valueFrom, int(length));
                }
            } else if (end - valueFrom <= size_t(kSmallField) && !out.contains(key)) {
                QByteArray value(body.data() + valueFrom, int(end - valueFrom));
                out.insert(key, QString::fromUtf8(QByteArray::fromPercentEncoding(value.replace('+', ' '))));
            }
        }
        from = end + 1;
    }
    return out;
}

QHash<QString, QString> formFields(const std::string& body)
{
    QHash<QString, QString> out;
    // One key or value at a time: its bytes as sent, then decoded, each
    // wiped once read.
    auto decoded = [&body](size_t from, size_t to) {
        QByteArray part(body.data() + from, int(to - from));
        part.replace('+', ' ');
        QByteArray bytes = QByteArray::fromPercentEncoding(part);
        const QString text = QString::fromUtf8(bytes);
        wipeBytes(part);
        wipeBytes(bytes);
        return text;
    };
    size_t from = 0;
    while (from <= body.size()) {
        size_t end = body.find('&', from);
        if (end == std::string::npos)
            end = body.size();
        if (end > from) {
            const size_t eq = body.find('=', from);
            const QString key = decoded(from, eq < end ? eq : end);
            // The first of a repeated key counts, as with a query.
            if (!out.contains(key))
                out.insert(key, eq < end ? decoded(eq + 1, end) : QString(QLatin1String("")));
        }
        from = end + 1;
    }
    return out;
}

void wipe(const QString& value)
{
    // Through the shared data itself: data() would copy it first.
    if (!value.isEmpty())
        OPENSSL_cleanse(const_cast<QChar*>(value.constData()), size_t(value.size()) * sizeof(QChar));
}

void wipeRead(const char* data, size_t length)
{
    if (length > 0)
        OPENSSL_cleanse(const_cast<char*>(data), length);
}

void wipe(std::string& body)
{
    if (!body.empty())
        OPENSSL_cleanse(&body[0], body.size());
}

} // namespace RouteReply
