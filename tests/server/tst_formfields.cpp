#include "AccountRoutes.h"
#include "RouteReply.h"
#include "ServerContext.h"
#include "ServerFixture.h"

#include <QtTest>

#include <malloc.h>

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

thread_local bool t_watching = false;
thread_local int t_found = 0;
const char kSecret[] = "Secret pass!";
const char16_t kSecretWide[] = u"Secret pass!";

} // namespace

extern "C" void free(void* block)
{
    if (block && t_watching) {
        const size_t size = malloc_usable_size(block);
        if (memmem(block, size, kSecret, sizeof kSecret - 1) || memmem(block, size, kSecretWide, sizeof kSecretWide - 2))
            ++t_found;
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
}

void TstFormFields::passwordLeftNowhere()
{
#ifndef KESTROVA_WATCH_FREES
    QSKIP("free() is the sanitizer's");
#else
    QFETCH(QString, reader);

    std::unique_ptr<ServerFixture> server;
    if (reader == QLatin1String("mark")) {
        server = std::make_unique<ServerFixture>(ServerFixture::settings());
        QString error;
        QVERIFY2(server->start(&error), qPrintable(error));
    }
    const std::string body = "mobi=13800000001&password=Se%63ret+pass%21&device=m1";
    bool read = false;
    t_found = 0;
    t_watching = true;
    if (server) {
        AccountRoutes::knownComputerAccount(server->context(), body);
        read = true;
    } else {
        const QHash<QString, QString> form = RouteReply::formFields(body);
        read = form.value(QStringLiteral("password")) == QLatin1String(kSecret);
        RouteReply::wipe(form.value(QStringLiteral("password")));
    }
    t_watching = false;
    QVERIFY(read);
    QCOMPARE(t_found, 0);
#endif
}

QTEST_GUILESS_MAIN(TstFormFields)
#include "tst_formfields.moc"
