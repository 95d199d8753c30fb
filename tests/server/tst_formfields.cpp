#include "AccountRoutes.h"
#include "RawClient.h"
#include "RouteReply.h"
#include "ServerContext.h"
#include "ServerFixture.h"

#include <QtTest>

#include <malloc.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>

// Every block the program frees while `t_watching` is set is searched for
// the password, as UTF-8 and as UTF-16; AddressSanitizer keeps free() to
// itself, so there the search is not made.
#if !defined(__SANITIZE_ADDRESS__)
#define KESTROVA_WATCH_FREES 1
extern "C" void __libc_free(void* block);

namespace {

// Every thread's frees: the gate reads on a loop of its own.
std::atomic<bool> g_watching{false};
std::atomic<int> g_found{0};
const char kSecret[] = "Secret pass!";
const char16_t kSecretWide[] = u"Secret pass!";
// As a form sends it.
const char kSecretSent[] = "Secret+pass!";

} // namespace

extern "C" void free(void* block)
{
    if (block && g_watching) {
        const size_t size = malloc_usable_size(block);
        if (memmem(block, size, kSecret, sizeof kSecret - 1) || memmem(block, size, kSecretWide, sizeof kSecretWide - 2)
            || memmem(block, size, kSecretSent, sizeof kSecretSent - 1))
            ++g_found;
    }
    __libc_free(block);
}
#endif

// A login's form carries its password: what is made of it on the way to
// the routes is wiped, and what they read is what was sent.
class TstFormFields : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void passwordLeftNowhere_data();
    void passwordLeftNowhere();
};

void TstFormFields::read_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << QByteArray("mobi=138&password=abc") << "password" << "abc";
    QTest::newRow("escapes and blanks") << QByteArray("password=a%2Bb+c%21") << "password" << "a+b c!";
    QTest::newRow("an escaped key") << QByteArray("pass%77ord=x") << "password" << "x";
    QTest::newRow("the first of a repeated key") << QByteArray("a=1&a=2") << "a" << "1";
    QTest::newRow("empty pieces") << QByteArray("&&a=1&") << "a" << "1";
    QTest::newRow("a key without a value") << QByteArray("device&a=1") << "device" << "";
    QTest::newRow("UTF-8") << QByteArray("name=%E5%AD%A6") << "name" << QString::fromUtf8("学");
    QTest::newRow("a lone percent") << QByteArray("a=50%") << "a" << "50%";
}

void TstFormFields::read()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, key);
    QFETCH(QString, value);

    const QHash<QString, QString> form = RouteReply::formFields(body.toStdString());
    QVERIFY(form.contains(key));
    QCOMPARE(form.value(key), value);
}

void TstFormFields::passwordLeftNowhere_data()
{
    QTest::addColumn<QString>("reader");

    // The form's own copies of the body, each piece and each decoded
    // value were freed as they were.
    QTest::newRow("the form") << "form";
    // The mark check that puts a known computer's login ahead, on the
    // gate's loop.
    QTest::newRow("the mark check") << "mark";
    // The raw request in the gate's read buffer and input blocks, freed
    // with the gate.
    QTest::newRow("the gate's buffers") << "gate";
}

void TstFormFields::passwordLeftNowhere()
{
#ifndef KESTROVA_WATCH_FREES
    QSKIP("free() is the sanitizer's");
#else
    QFETCH(QString, reader);

    std::unique_ptr<ServerFixture> server;
    if (reader != QLatin1String("form")) {
        server = std::make_unique<ServerFixture>(ServerFixture::settings());
        QString error;
        QVERIFY2(server->start(&error), qPrintable(error));
    }
    const std::string body = "mobi=13800000001&password=Se%63ret+pass%21&device=m1";
    // Sent as a form sends it; the test's own copy is made before the
    // watch and wiped.
    const QByteArray sent = "mobi=13800000001&password=" + QByteArray(kSecretSent) + "&device=m1";
    QByteArray request = RawClient::head("POST", "/client/login.php",
                                         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                                             + QByteArray::number(sent.size()) + "\r\n")
                         + sent;
    bool read = false;
    g_found = 0;
    g_watching = true;
    if (reader == QLatin1String("gate")) {
        {
            RawClient client(server->port(), "127.0.0.1");
            read = client.send(request) && RawClient::status(client.reply(30000)) == 200;
        }
        // The gate, its buffers and its connections go with the server.
        server.reset();
    } else if (server) {
        AccountRoutes::knownComputerAccount(server->context(), body);
        read = true;
    } else {
        const QHash<QString, QString> form = RouteReply::formFields(body);
        read = form.value(QStringLiteral("password")) == QLatin1String(kSecret);
        RouteReply::wipe(form.value(QStringLiteral("password")));
    }
    std::memset(request.data(), 0, size_t(request.size()));
    g_watching = false;
    QVERIFY(read);
    QCOMPARE(g_found.load(), 0);
#endif
}

QTEST_GUILESS_MAIN(TstFormFields)
#include "tst_formfields.moc"
