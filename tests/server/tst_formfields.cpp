#include "AccountRoutes.h"
#include "RawClient.h"
#include "RouteReply.h"
#include "ServerContext.h"
#include "ServerFixture.h"

#include <QtTest>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A password held only masked, so that the test's own memory never holds
// what it looks for: 20 letters and digits, new for each run.
struct MaskedSecret
{
    static const int kSize = 20;
    unsigned char masked[kSize];
    unsigned char mask[kSize];

    MaskedSecret()
    {
        static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
        std::random_device random;
        for (int i = 0; i < kSize; ++i) {
            mask[i] = static_cast<unsigned char>(random() | 0x80);
            masked[i] = static_cast<unsigned char>(alphabet[random() % (sizeof alphabet - 1)]) ^ mask[i];
        }
    }
    unsigned char at(int i) const { return masked[i] ^ mask[i]; }
    // Appends it to `out` one byte at a time.
    void appendTo(QByteArray& out) const
    {
        for (int i = 0; i < kSize; ++i)
            out.append(char(at(i)));
    }
    // Whether it lies in `bytes`, as UTF-8 (step 1) or UTF-16 (step 2).
    bool in(const unsigned char* bytes, size_t size, int step) const
    {
        const size_t length = size_t(kSize * step);
        for (size_t i = 0; i + length <= size; ++i) {
            const void* first = std::memchr(bytes + i, at(0), size - length + 1 - i);
            if (!first)
                return false;
            i = size_t(static_cast<const unsigned char*>(first) - bytes);
            int k = 1;
            while (k < kSize && bytes[i + size_t(k * step)] == at(k) && (step == 1 || bytes[i + size_t(k * step) - 1] == 0))
                ++k;
            if (k == kSize)
                return true;
        }
        return false;
    }
};

// Where the process's writable memory holds `secret`: every thread's stack,
// the heaps, freed blocks and all.
QStringList placesHolding(const MaskedSecret& secret)
{
    QStringList found;
    std::ifstream maps("/proc/self/maps");
    std::vector<std::pair<unsigned long, unsigned long>> ranges;
    std::vector<std::string> names;
    std::string line;
    while (std::getline(maps, line)) {
        unsigned long from = 0;
        unsigned long to = 0;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) == 3 && perms[0] == 'r' && perms[1] == 'w') {
            ranges.emplace_back(from, to);
            names.push_back(line);
        }
    }
    const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    std::vector<unsigned char> buffer(1 << 20);
    for (size_t r = 0; r < ranges.size(); ++r) {
        bool holds = false;
        // Overlapping reads, so that nothing is missed at their edges.
        for (unsigned long at = ranges[r].first; at < ranges[r].second && !holds;) {
            const size_t want = std::min<size_t>(buffer.size(), ranges[r].second - at);
            const ssize_t got = ::pread(mem, buffer.data(), want, off_t(at));
            if (got <= 0)
                break;
            holds = secret.in(buffer.data(), size_t(got), 1) || secret.in(buffer.data(), size_t(got), 2);
            at += size_t(got) > 64 && size_t(got) == want && at + want < ranges[r].second ? size_t(got) - 64 : size_t(got);
        }
        if (holds)
            found << QString::fromStdString(names[r]);
    }
    std::memset(buffer.data(), 0, buffer.size());
    ::close(mem);
    return found;
}

} // namespace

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
    void loginLeavesNoPasswordBehind_data();
    void loginLeavesNoPasswordBehind();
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

void TstFormFields::loginLeavesNoPasswordBehind_data()
{
    QTest::addColumn<QByteArray>("phone");
    QTest::addColumn<bool>("known");  // a computer with a mark, which the gate reads ahead
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("status");

    const QByteArray form = "application/x-www-form-urlencoded";
    QTest::newRow("a new computer, its password checked") << QByteArray("13800000001") << false << form << 200;
    QTest::newRow("a computer with a mark, its password checked") << QByteArray("13800000001") << true << form << 200;
    // Nothing runs after the body is read that would write over the
    // worker's stack where it was read.
    QTest::newRow("refused without a check") << QByteArray("1380000000x") << false << form << 200;
    // The library would gather it in a parser's buffer of its own.
    QTest::newRow("sent as parts") << QByteArray("13800000001") << false
                                   << QByteArray("multipart/form-data; boundary=xyz") << 415;
}

// Nowhere in the process's memory, a worker's stack and freed blocks
// included, is a login's password once the login is answered and the
// server that read it is gone.
void TstFormFields::loginLeavesNoPasswordBehind()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer's shadow memory is too large to search");
#endif
    QFETCH(QByteArray, phone);
    QFETCH(bool, known);
    QFETCH(QByteArray, type);
    QFETCH(int, status);

    const MaskedSecret secret;
    {
        auto server = std::make_unique<ServerFixture>(ServerFixture::settings());
        QString error;
        QVERIFY2(server->start(&error), qPrintable(error));
        // Built without a copy: room for all of it first.
        QByteArray request;
        request.reserve(1024);
        const QByteArray mark = known ? "&device=" + QByteArray(43, 'A') : QByteArray();
        const QByteArray fields = "mobi=" + phone + "&password=";
        const int length = fields.size() + MaskedSecret::kSize + mark.size();
        request.append(RawClient::head("POST", "/client/login.php",
                                       "Content-Type: " + type + "\r\nContent-Length: " + QByteArray::number(length)
                                           + "\r\n"));
        request.append(fields);
        secret.appendTo(request);
        request.append(mark);
        int answered = 0;
        {
            RawClient client(server->port(), "127.0.0.1");
            const bool sent = client.send(request);
            std::memset(request.data(), 0, size_t(request.size()));
            answered = sent ? RawClient::status(client.reply(30000)) : 0;
        }
        server.reset();
        QCOMPARE(answered, status);
    }
    const QStringList found = placesHolding(secret);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TstFormFields)
#include "tst_formfields.moc"
