#include "ServerFixture.h"

#include "HttpServer.h"
#include "ServerContext.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrl>

#include <QFile>

#include <httplib.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <functional>

// Port 0 lets the system choose a free one, so that test programs can run side by side. The limits
// of 1000 keep ordinary tests from running into them.
ServerSettings ServerFixture::settings(const QString& databaseUrl)
{
    ServerSettings s;
    s.listenHost = QStringLiteral("127.0.0.1");
    s.listenPort = 0;
    s.hashStrength = QStringLiteral("minimum");
    s.databaseUrl = databaseUrl;
    s.loginPerMinute = 1000;
    s.guessesPerHour = 1000;
    s.feedbackPerMinute = 1000;
    return s;
}

bool ServerFixture::useNewCertificate(ServerSettings& settings, const QString& folder)
{
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    X509* certificate = X509_new();
    bool made = key && certificate;
    if (made) {
        // Versions count from zero, so 2 means X.509 version 3.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Starts a minute in the past, so that a small difference in time does not make it "not
        // yet valid".
        X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(certificate, name);
        X509_set_pubkey(certificate, key);
        // Signing comes last, since the signature covers the fields set above. Ed25519 takes no
        // separate digest, hence the null.
        made = X509_sign(certificate, key, nullptr) > 0;
    }
    settings.tlsCertificate = folder + QStringLiteral("/certificate.pem");
    settings.tlsKey = folder + QStringLiteral("/key.pem");
    auto write = [](const QString& path, const std::function<int(FILE*)>& writer) {
        FILE* f = std::fopen(QFile::encodeName(path).constData(), "w");
        const bool written = f && writer(f) == 1;
        // Closes the file even when writing failed, and counts a failed close as failure, because
        // buffered data may reach the disk only then.
        return (f ? std::fclose(f) == 0 : false) && written;
    };
    made = made && write(settings.tlsCertificate, [certificate](FILE* f) { return PEM_write_X509(f, certificate); })
           && write(settings.tlsKey, [key](FILE* f) {
                  return PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
              });
    X509_free(certificate);
    EVP_PKEY_free(key);
    return made;
}

ServerFixture::ServerFixture(ServerSettings settings) : m_settings(std::move(settings))
{
    // A folder given by the caller is kept; otherwise the data lives in the fixture's own
    // temporary folder.
    if (m_settings.dataDir.isEmpty())
        m_settings.dataDir = m_dir.path();
}

ServerFixture::~ServerFixture()
{
    stop();
}

// Also serves as a restart, on the same port and data folder. After a failure the objects made so
// far stay until the next start(), stop() or the destructor.
bool ServerFixture::start(QString* error)
{
    stop();
    m_context.reset(new ServerContext(m_settings));
    if (!m_context->open(error))
        return false;
    m_server.reset(new HttpServer(*m_context));
    if (!m_server->bind(error))
        return false;
    // The settings keep the port of this run so that a restart finds it again.
    m_settings.listenPort = m_server->port();
    HttpServer* server = m_server.get();
    // The thread holds a plain pointer, so m_server must not be reset before the thread is joined.
    m_thread = std::thread([server] { server->run(); });
    // A stop before the library listens would be lost, and the listening
    // thread never joined.
    if (!QTest::qWaitFor([server] { return server->isRunning(); }, 10000)) {
        *error = QStringLiteral("the server did not start listening");
        return false;
    }
    return true;
}

// The order matters: ask the server to stop, wait for its thread, then delete the server before
// the context it was built on. Calling it again, or before any start, does nothing.
void ServerFixture::stop()
{
    if (m_server)
        m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
    m_server.reset();
    m_context.reset();
}

// Valid only between start() and stop(), which deletes the context.
ServerContext& ServerFixture::context()
{
    return *m_context;
}

int ServerFixture::port() const
{
    return m_settings.listenPort;
}

QString ServerFixture::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QString ServerFixture::dataDir() const
{
    return m_settings.dataDir;
}

ServerFixture::Reply ServerFixture::get(const QString& pathAndQuery, const QByteArray& token) const
{
    httplib::Client client("127.0.0.1", port());
    // The library waits 5 s for a reply; a 2,000-record upload on a busy
    // machine under the sanitizers takes longer.
    client.set_read_timeout(120, 0);
    httplib::Headers headers;
    if (!token.isEmpty())
        headers.emplace("Authorization", "Bearer " + token.toStdString());
    const auto result = client.Get(pathAndQuery.toStdString().c_str(), headers);
    // No HTTP reply at all, as when the connection fails or times out, gives a default Reply; an
    // error status from the server is passed on as it is.
    if (!result)
        return Reply{};
    return Reply{result->status, QByteArray::fromStdString(result->body)};
}

ServerFixture::Reply ServerFixture::post(const QString& path, const QByteArray& formBody, const QByteArray& token) const
{
    httplib::Client client("127.0.0.1", port());
    client.set_read_timeout(120, 0);
    httplib::Headers headers;
    if (!token.isEmpty())
        headers.emplace("Authorization", "Bearer " + token.toStdString());
    // The length is passed explicitly, so a zero byte does not cut the body short.
    const auto result = client.Post(path.toStdString().c_str(), headers, formBody.constData(), size_t(formBody.size()),
                                    "application/x-www-form-urlencoded");
    if (!result)
        return Reply{};
    return Reply{result->status, QByteArray::fromStdString(result->body)};
}

QByteArray ServerFixture::form(const Fields& fields)
{
    QByteArray out;
    for (const auto& field : fields) {
        if (!out.isEmpty())
            out += '&';
        // Encoding names and values keeps the separators unambiguous: a value "a b&c" becomes
        // a%20b%26c.
        out += QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second);
    }
    return out;
}

// Adds the user straight through the context, then logs in over HTTP with the password as
// addUser() left it. A reply without a token gives an empty result.
QByteArray ServerFixture::login(const QString& phone)
{
    QString password;
    m_context->accounts->addUser(phone, password);
    const Reply reply = post(QStringLiteral("/client/login.php"),
                             form({{QStringLiteral("mobi"), phone}, {QStringLiteral("password"), password}}));
    return QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("token")).toString().toLatin1();
}

// Uploads `count` records in one request and returns the HTTP status. With a note of 2,000
// characters each, 2,000 records carry 4 million characters of notes alone.
int ServerFixture::storeRecords(const QString& phone, const QByteArray& token, int count) const
{
    QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><root><Table Table_Name=\"tQueLog\">");
    const QString note = QStringLiteral("n").repeated(2000);
    for (int id = 1; id <= count; ++id) {
        doc += QStringLiteral("<TableDataList id=\"%1\"><queId>%2</queId><type>001</type><userStatus>3</userStatus>"
                              "<userAnswer>A</userAnswer><userTimer>2024-03-05 07:08:09:045</userTimer>"
                              "<userNote>%3</userNote><userFav>0</userFav></TableDataList>")
                   .arg(id)
                   .arg(id % 5000)
                   .arg(note);
    }
    doc += QStringLiteral("</Table></root>");
    return post(QStringLiteral("/recInput.php"),
                form({{"type", "client"}, {"macId", "mac-1"}, {"keMu", "301"}, {"data", doc}, {"mobi", phone},
                      {"IDCard", ""}}),
                token)
        .status;
}
