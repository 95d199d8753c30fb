#include "ByteQueue.h"
#include "ClientStream.h"
#include "DownloadSlots.h"
#include "PasswordCheckSlots.h"
#include "RawClient.h"
#include "ReplySpool.h"
#include "ServerContext.h"
#include "ServerFixture.h"
#include "StandardErrorKept.h"
#include "Storage.h"
#include "WorkerPool.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <numeric>
#include <vector>

namespace {

const char kPhone[] = "13800000001";
const char kOther[] = "13800000002";

using Raw = RawClient;

QByteArray loginRequest(const QByteArray& phone, const QByteArray& password, const QByteArray& device = QByteArray(),
                        const QByteArray& path = "/client/login.php")
{
    const QByteArray body = "mobi=" + phone + "&password=" + password + (device.isEmpty() ? "" : "&device=" + device);
    return Raw::head("POST", path,
                     "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                         + QByteArray::number(body.size()) + "\r\n")
           + body;
}

QByteArray downloadRequest(const QByteArray& phone, const QByteArray& token, const QByteArray& machine)
{
    return Raw::head("GET", "/getRec.php?type=client&macId=" + machine + "&keMu=301&sysTime=0&mobi=" + phone,
                     "Authorization: Bearer " + token + "\r\n");
}

// Logins from addresses of their own, each sent and not yet answered.
std::vector<std::unique_ptr<Raw>> sendLogins(int port, int count, const QByteArray& phone,
                                             const QByteArray& path = "/client/login.php")
{
    std::vector<std::unique_ptr<Raw>> logins;
    for (int i = 0; i < count; ++i) {
        auto r = std::make_unique<Raw>(port, qPrintable(QStringLiteral("127.0.9.%1").arg(i + 1)));
        r->send(loginRequest(phone, "wrong-" + QByteArray::number(i), QByteArray(), path));
        logins.push_back(std::move(r));
    }
    return logins;
}

// A ping's status from an address no test uses otherwise.
int pingFromFresh(int port)
{
    RawClient r(port, "127.0.8.1");
    return r.send(RawClient::head("GET", "/ping")) ? RawClient::status(r.reply(30000)) : 0;
}

// The spools' files that lie open, unlinked, in `folder`.
int spoolFilesIn(const QString& folder)
{
    int found = 0;
    const QString prefix = QFileInfo(folder).canonicalFilePath() + QStringLiteral("/.kestrova-reply-");
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
        found += fd.symLinkTarget().startsWith(prefix);
    return found;
}

} // namespace

// The workers' lanes: password checks wait apart from everything else, and
// large downloads and their replies are bounded across all accounts.
class TstServerLanes : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void othersPassWaitingLogins_data();
    void othersPassWaitingLogins();
    void loginsWaitingTooLongTold503();
    void goneLoginNotChecked();
    void loginLaneBoundedAndShared_data();
    void loginLaneBoundedAndShared();
    void fullTableRefusalsLogged();
    void oneAddressChecksBounded();
    void knownComputerGoesAhead();
    void oneAccountTakesOneAccountsTurns();
    void withdrawnLoginNeverServed();

    void downloadSlots_data();
    void downloadSlots();
    void largeDownloadsBounded();
    void spoolCutsTheLargestHolder_data();
    void spoolCutsTheLargestHolder();
    void spoolHolderIsTheShare_data();
    void spoolHolderIsTheShare();
    void slowReadersHoldTheirAccountsSlots();

private:
    void startServer(const ServerSettings& s);
    std::unique_ptr<ServerFixture> m_server;
};

void TstServerLanes::startServer(const ServerSettings& s)
{
    m_server = std::make_unique<ServerFixture>(s);
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
}

void TstServerLanes::cleanup()
{
    m_server.reset();
}

void TstServerLanes::othersPassWaitingLogins_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("loginPath");

    // Logins took the general workers and held them waiting for a check:
    // a ping, an upload or a download waited behind every one of them.
    const QByteArray plain("/client/login.php");
    QTest::newRow("ping") << "ping" << plain;
    QTest::newRow("upload with a token") << "upload" << plain;
    QTest::newRow("download with a token") << "download" << plain;
    // The router decodes the path, the lane was chosen on it as sent: a
    // login spelled another way waited for its check on a general worker.
    QTest::newRow("login with an escaped letter") << "ping" << QByteArray("/client/%6Cogin.php");
    QTest::newRow("login with an escaped letter, lower hex") << "ping" << QByteArray("/client/%6cogin.php");
    QTest::newRow("login with an escaped dot") << "ping" << QByteArray("/client/login%2Ephp");
    QTest::newRow("login with any character for the dot") << "download" << QByteArray("/client/login_php");
    QTest::newRow("login with an escaped letter and a query") << "upload" << QByteArray("/client/%6Cogin.php?mobi=1");
}

void TstServerLanes::othersPassWaitingLogins()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, loginPath);

    ServerSettings s = ServerFixture::settings();
    s.workers = 2;
    s.passwordChecksAtOnce = 1;
    startServer(s);
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    // Every check taken: the logins wait for one.
    auto held = std::make_unique<PasswordCheckSlots::Held>(m_server->context().accounts->passwordChecks(), 0);
    QVERIFY(*held);
    auto logins = sendLogins(m_server->port(), 4, kPhone, loginPath);
    QTest::qWait(300);

    QByteArray request;
    if (kind == QLatin1String("ping")) {
        request = Raw::head("GET", "/ping");
    } else if (kind == QLatin1String("upload")) {
        const QByteArray body = ServerFixture::form(
            {{"type", "client"}, {"macId", "mac-1"}, {"keMu", "301"}, {"mobi", kPhone}, {"IDCard", ""},
             {"data", "<?xml version=\"1.0\" encoding=\"utf-8\"?><root><Table Table_Name=\"tQueLog\"></Table></root>"}});
        request = Raw::head("POST", "/recInput.php",
                            "Authorization: Bearer " + token + "\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                "Content-Length: " + QByteArray::number(body.size()) + "\r\n")
                  + body;
    } else {
        request = downloadRequest(kPhone, token, "mac-2");
    }
    Raw normal(m_server->port(), "127.0.0.1");
    QVERIFY(normal.send(request));
    QCOMPARE(Raw::status(normal.reply(30000)), 200);
    // Answered while the logins still wait.
    for (auto& login : logins)
        QVERIFY(!login->replying(0));
    held.reset();
    // Each then answered by the login route.
    for (auto& login : logins) {
        const QByteArray reply = login->reply(30000);
        QVERIFY2(Raw::status(reply) != 0 && reply.contains("\"status\""), reply.constData());
    }
}

void TstServerLanes::loginsWaitingTooLongTold503()
{
    // The logins past the workers waited in the general queue, where the
    // 5 s did not count: about 9,000 attacking logins met no 503.
    ServerSettings s = ServerFixture::settings();
    s.workers = 2;
    s.passwordChecksAtOnce = 1;
    startServer(s);
    PasswordCheckSlots::Held held(m_server->context().accounts->passwordChecks(), 0);
    QVERIFY(held);
    QElapsedTimer timer;
    timer.start();
    auto logins = sendLogins(m_server->port(), 8, kPhone);
    for (auto& login : logins) {
        const QByteArray reply = login->reply(30000);
        QCOMPARE(Raw::status(reply), 503);
        QVERIFY2(reply.contains("服务器繁忙"), reply.constData());
        // Told to come back: its place is not kept for the next attempt.
        QVERIFY2(reply.toLower().contains("connection: close"), reply.constData());
        QVERIFY(login->closedByServer(30000));
    }
    // Each after its 5 s, not after the ones before it had theirs.
    QVERIFY2(timer.elapsed() < 12000, qPrintable(QString::number(timer.elapsed())));
}

void TstServerLanes::goneLoginNotChecked()
{
    // A login whose client gave up while it waited was still checked, its
    // hash taken and a guess of the account spent.
    ServerSettings s = ServerFixture::settings();
    s.workers = 8;
    s.passwordChecksAtOnce = 1;
    startServer(s);
    QString password;
    QCOMPARE(m_server->context().accounts->addUser(QLatin1String(kPhone), password), Storage::Done);
    {
        PasswordCheckSlots::Held held(m_server->context().accounts->passwordChecks(), 0);
        QVERIFY(held);
        auto logins = sendLogins(m_server->port(), 6, kPhone);
        QTest::qWait(300);
        for (auto& login : logins)
            ::shutdown(login->fd(), SHUT_RDWR);
        QTest::qWait(300);
    }
    // A login after them is answered once they are through.
    Raw after(m_server->port(), "127.0.0.1");
    QVERIFY(after.send(loginRequest(kOther, "x")));
    QCOMPARE(Raw::status(after.reply(30000)), 200);
    // At most the one that had begun was checked: a guess on the account.
    QCOMPARE(m_server->context().storage->reserveGuess(QLatin1String(kPhone), QDateTime::currentMSecsSinceEpoch(),
                                                       3600 * 1000, 2),
             LoginGuardStore::Done);
}

void TstServerLanes::loginLaneBoundedAndShared_data()
{
    QTest::addColumn<int>("addresses");
    QTest::addColumn<int>("perAddress");
    // Answered at once: those past the lane's 16 places (one check at a
    // time), or past an address's 4 once half the lane is taken.
    QTest::addColumn<int>("refused");

    // Wrong logins from many addresses each waited for a check, however
    // many: they held the whole table, and newcomers were refused.
    QTest::newRow("many addresses") << 30 << 1 << 14;
    QTest::newRow("a few addresses over their few") << 5 << 6 << 14;
    QTest::newRow("one address cannot take the lane") << 1 << 10 << 2;
}

void TstServerLanes::loginLaneBoundedAndShared()
{
    QFETCH(int, addresses);
    QFETCH(int, perAddress);
    QFETCH(int, refused);

    ServerSettings s = ServerFixture::settings();
    s.workers = 4;
    s.passwordChecksAtOnce = 1;
    // The logins fill the table.
    s.connections = qMax(16, addresses * perAddress);
    startServer(s);
    // Every check taken: the logins wait for one.
    auto held = std::make_unique<PasswordCheckSlots::Held>(m_server->context().accounts->passwordChecks(), 0);
    QVERIFY(*held);
    std::vector<std::unique_ptr<Raw>> logins;
    for (int a = 0; a < addresses; ++a) {
        for (int i = 0; i < perAddress; ++i) {
            logins.push_back(std::make_unique<Raw>(m_server->port(), qPrintable(QStringLiteral("127.0.9.%1").arg(a + 1))));
            QVERIFY(logins.back()->send(loginRequest("13999990001", "wrong-" + QByteArray::number(i))));
        }
    }
    const auto answered = [&] {
        return std::count_if(logins.begin(), logins.end(), [](const std::unique_ptr<Raw>& r) { return r->replying(0); });
    };
    // Those past the lane are told at once that the server is busy, by the
    // login route; the others wait for the check, a worker's 5 s at least.
    QTRY_VERIFY_WITH_TIMEOUT(answered() >= refused, 30000);
    QCOMPARE(int(answered()), refused);
    for (auto& login : logins) {
        if (!login->replying(0))
            continue;
        const QByteArray reply = login->reply(30000);
        QCOMPARE(Raw::status(reply), 503);
        QVERIFY2(reply.contains("服务器繁忙"), reply.constData());
        // Told to come back: its place is not kept for the next attempt.
        QVERIFY2(reply.toLower().contains("connection: close"), reply.constData());
        QVERIFY(login->closedByServer(30000));
    }
    // A newcomer is served while the lane and the table are full.
    QCOMPARE(pingFromFresh(m_server->port()), 200);
    held.reset();
    for (auto& login : logins)
        QVERIFY(Raw::status(login->reply(30000)) != 0 || login->closedByServer(30000));
}

void TstServerLanes::fullTableRefusalsLogged()
{
    // A full table refused hundreds of thousands of connections and the log
    // said nothing. A burst is counted in one line.
    StandardErrorKept log;
    ServerSettings s = ServerFixture::settings();
    s.connections = 16;
    // A proxy's connections give way to none but its own.
    s.trustedProxies = QStringList{QStringLiteral("127.0.0.5")};
    startServer(s);
    std::vector<std::unique_ptr<Raw>> proxy;
    for (int i = 0; i < s.connections; ++i) {
        proxy.push_back(std::make_unique<Raw>(m_server->port(), "127.0.0.5"));
        QVERIFY(proxy.back()->send(Raw::head("GET", "/ping")));
        QCOMPARE(Raw::status(proxy.back()->reply(30000)), 200);
    }
    const int burst = 7;
    for (int i = 0; i < burst; ++i) {
        Raw newcomer(m_server->port(), qPrintable(QStringLiteral("127.0.16.%1").arg(i + 1)));
        newcomer.send(Raw::head("GET", "/ping"));
        QCOMPARE(Raw::status(newcomer.reply(30000)), 503);
    }
    const QRegularExpression line(QStringLiteral("连接已满[^\\n]*秒内拒绝了 (\\d+) 个新连接"));
    QTRY_VERIFY_WITH_TIMEOUT(line.match(QString::fromUtf8(log.text())).hasMatch(), 30000);
    const QString text = QString::fromUtf8(log.text());
    QCOMPARE(line.match(text).captured(1).toInt(), burst);
    QCOMPARE(text.count(QStringLiteral("连接已满")), 1);
}

void TstServerLanes::oneAddressChecksBounded()
{
    // An address was limited by its failures alone: logins that succeed
    // (on accounts of its own) cost a check each, without end.
    ServerSettings s = ServerFixture::settings();
    s.loginPerMinute = 1;
    startServer(s);
    // A class's accounts, each logging in no more than its own 3 a minute.
    std::vector<QByteArray> requests;
    for (int i = 0; i < 11; ++i) {
        QString password;
        const QString phone = QStringLiteral("1380000%1").arg(100 + i);
        QCOMPARE(m_server->context().accounts->addUser(phone, password), Storage::Done);
        requests.push_back(loginRequest(phone.toLatin1(), password.toLatin1()));
    }
    int in = 0;
    int status = 200;
    while (status == 200 && in < 100) {
        Raw r(m_server->port(), "127.0.10.1");
        QVERIFY(r.send(requests[size_t(in) % requests.size()]));
        status = Raw::status(r.reply(30000));
        in += status == 200;
    }
    QCOMPARE(status, 429);
    QCOMPARE(in, 30);
    // Another address is not held by it; an account is, by its own logins,
    // from any address: the first has logged in 3 times.
    QString otherPassword;
    QCOMPARE(m_server->context().accounts->addUser(QLatin1String(kOther), otherPassword), Storage::Done);
    Raw other(m_server->port(), "127.0.10.2");
    QVERIFY(other.send(loginRequest(kOther, otherPassword.toLatin1())));
    QCOMPARE(Raw::status(other.reply(30000)), 200);
    Raw same(m_server->port(), "127.0.10.3");
    QVERIFY(same.send(requests.front()));
    QCOMPARE(Raw::status(same.reply(30000)), 429);
}

void TstServerLanes::knownComputerGoesAhead()
{
    // Logins to unknown numbers filled the one queue for the password
    // checks: a computer that had logged in before waited behind them past
    // the bound and was told to come back, like them. It goes ahead now;
    // a login without its number's signed mark does not.
    ServerSettings s = ServerFixture::settings();
    s.passwordChecksAtOnce = 1;
    startServer(s);
    AccountService& accounts = *m_server->context().accounts;
    QString password;
    QString otherPassword;
    QCOMPARE(accounts.addUser(QLatin1String(kPhone), password), Storage::Done);
    QCOMPARE(accounts.addUser(QLatin1String(kOther), otherPassword), Storage::Done);
    const auto markOf = [&](const char* phone, const QString& secret) {
        const ServerFixture::Reply r = m_server->post(
            QStringLiteral("/client/login.php"),
            ServerFixture::form({{QStringLiteral("mobi"), QLatin1String(phone)}, {QStringLiteral("password"), secret}}));
        return QJsonDocument::fromJson(r.body).object().value(QStringLiteral("device")).toString().toLatin1();
    };
    const QByteArray mine = markOf(kPhone, password);
    const QByteArray theirs = markOf(kOther, otherPassword);
    QVERIFY(!mine.isEmpty() && !theirs.isEmpty());

    // The one check is taken; a login to an unknown number waits for it.
    auto held = std::make_unique<PasswordCheckSlots::Held>(accounts.passwordChecks(), 0);
    QVERIFY(*held);
    Raw flood(m_server->port(), "127.0.13.1");
    QVERIFY(flood.send(loginRequest("13999990001", "wrong")));
    QTRY_COMPARE_WITH_TIMEOUT(accounts.passwordChecks().waiting(), 1, 10000);
    // In the order a single queue would take them, each with the right
    // password: only the last shows its number's own mark.
    const QList<QByteArray> marks{QByteArray(AccountService::randomText().toLatin1()), theirs, QByteArray(), mine};
    std::vector<std::unique_ptr<Raw>> logins;
    QElapsedTimer sent;
    sent.start();
    for (int i = 0; i < marks.size(); ++i) {
        logins.push_back(std::make_unique<Raw>(m_server->port(), qPrintable(QStringLiteral("127.0.13.%1").arg(i + 2))));
        QVERIFY(logins.back()->send(loginRequest(kPhone, password.toLatin1(), marks.at(i))));
    }
    // The flood's login gives up its wait for the check; the next one waits
    // in its place until the others are past their bound, then checks.
    QCOMPARE(Raw::status(flood.reply(30000)), 503);
    QTest::qWait(qMax(0, int(AccountService::kPasswordWaitMs + 1500 - sent.elapsed())));
    held.reset();
    for (int i = 0; i < marks.size(); ++i) {
        const QByteArray reply = logins[size_t(i)]->reply(30000);
        const bool known = i == marks.size() - 1;
        QVERIFY2(Raw::status(reply) == (known ? 200 : 503), reply.constData());
        QVERIFY2(reply.contains("\"token\":\"\"") != known, reply.constData());
    }
}

void TstServerLanes::oneAccountTakesOneAccountsTurns()
{
    // One account's right password with its own mark, from many addresses,
    // went ahead as that many addresses: another account's computer that
    // had logged in before waited behind every one of them, past its bound.
    const std::vector<std::string> accounts{"A", "A", "A", "A", "A", "A", "A", "A", "B", ""};
    std::vector<int> jobs(accounts.size());
    std::iota(jobs.begin(), jobs.end(), 0);
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int started = 0;
    std::vector<int> served;
    {
        // One worker, as for one password check at a time.
        WorkerPool pool({WorkerPool::Lane{WorkerPool::Rule{1, 1}, 0, 0}}, [&](void* job, bool) {
            std::unique_lock<std::mutex> lock(mutex);
            ++started;
            changed.notify_all();
            changed.wait(lock, [&] { return open; });
            served.push_back(*static_cast<int*>(job));
            changed.notify_all();
        });
        const auto push = [&](size_t i) {
            pool.push(&jobs[i], "127.0.13." + std::to_string(i + 1), 0, accounts[i]);
        };
        push(0);
        std::unique_lock<std::mutex> lock(mutex);
        QVERIFY(changed.wait_for(lock, std::chrono::seconds(30), [&] { return started == 1; }));
        lock.unlock();
        for (size_t i = 1; i < jobs.size(); ++i)
            push(i);
        lock.lock();
        open = true;
        changed.notify_all();
        QVERIFY(changed.wait_for(lock, std::chrono::seconds(30), [&] { return served.size() == jobs.size(); }));
    }
    // The other account's turn comes after one more of the first account's;
    // the login without a mark is still the last.
    const auto at = [&](int job) { return int(std::find(served.begin(), served.end(), job) - served.begin()); };
    QVERIFY2(at(8) <= 2, qPrintable(QString::number(at(8))));
    QCOMPARE(at(9), int(jobs.size()) - 1);
}

void TstServerLanes::withdrawnLoginNeverServed()
{
    // A login whose wait is over gives way to a full table's newcomer: taken
    // back from the lane, it is never served; one a worker has is not
    // taken back.
    std::vector<int> jobs{0, 1, 2};
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    std::vector<int> served;
    {
        WorkerPool pool({WorkerPool::Lane{WorkerPool::Rule{1, 1}, 0, 0}}, [&](void* job, bool) {
            std::unique_lock<std::mutex> lock(mutex);
            served.push_back(*static_cast<int*>(job));
            changed.notify_all();
            changed.wait(lock, [&] { return open; });
        });
        pool.push(&jobs[0], "127.0.13.1");
        {
            std::unique_lock<std::mutex> lock(mutex);
            QVERIFY(changed.wait_for(lock, std::chrono::seconds(30), [&] { return served.size() == 1; }));
        }
        pool.push(&jobs[1], "127.0.13.2", 0, "A");
        pool.push(&jobs[2], "127.0.13.3");
        QVERIFY(!pool.withdraw(&jobs[0], 0));
        QVERIFY(pool.withdraw(&jobs[1], 0));
        QVERIFY(pool.withdraw(&jobs[2], 0));
        QVERIFY(!pool.withdraw(&jobs[2], 0));
        // Pushed again, it is served as any other.
        pool.push(&jobs[1], "127.0.13.2", 0, "A");
        std::unique_lock<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
        QVERIFY(changed.wait_for(lock, std::chrono::seconds(30), [&] { return served.size() == 2; }));
    }
    QCOMPARE(served, (std::vector<int>{0, 1}));
}

void TstServerLanes::downloadSlots_data()
{
    QTest::addColumn<int>("perAccount");
    QTest::addColumn<int>("largeAtOnce");
    // Takes in order: "1"/"2" a slot of that account, "L" a large one;
    // "-" after it: refused; "x" gives back the oldest slot still held.
    QTest::addColumn<QString>("steps");

    QTest::newRow("an account's own two") << 2 << 4 << "1 1 1- 2 2";
    QTest::newRow("a slot given back is taken again") << 2 << 4 << "1 1 x 1";
    QTest::newRow("large ones across all accounts") << 2 << 2 << "L L L- x L";
    QTest::newRow("no limit") << 0 << 0 << "1 1 1 L L L";
}

void TstServerLanes::downloadSlots()
{
    QFETCH(int, perAccount);
    QFETCH(int, largeAtOnce);
    QFETCH(QString, steps);

    DownloadSlots bound(perAccount, largeAtOnce);
    std::deque<std::shared_ptr<void>> held;
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("x")) {
            held.pop_front();
            continue;
        }
        std::shared_ptr<void> slot = step.startsWith(QLatin1Char('L')) ? bound.takeLarge() : bound.take(step.left(1).toInt());
        QVERIFY2(bool(slot) == !step.endsWith(QLatin1Char('-')), qPrintable(step));
        if (slot)
            held.push_back(std::move(slot));
    }
}

void TstServerLanes::largeDownloadsBounded()
{
    // Many accounts' large downloads at once each had a worker write its
    // reply: every worker was taken. Over the bound a large one is told at
    // once to come back; a small one is not held by them.
    ServerSettings s = ServerFixture::settings();
    s.largeDownloadsAtOnce = 1;
    startServer(s);
    const QByteArray large = m_server->login(QLatin1String(kPhone));
    const QByteArray small = m_server->login(QLatin1String(kOther));
    QCOMPARE(m_server->storeRecords(QLatin1String(kPhone), large, 3000), 200);
    QCOMPARE(m_server->storeRecords(QLatin1String(kOther), small, 10), 200);
    std::shared_ptr<void> writing = m_server->context().records->largeDownloadSlot();
    QVERIFY(writing);

    Raw refused(m_server->port(), "127.0.11.1");
    QVERIFY(refused.send(downloadRequest(kPhone, large, "mac-2")));
    const QByteArray reply = refused.reply(30000);
    QCOMPARE(Raw::status(reply), 503);
    QVERIFY2(reply.toLower().contains("retry-after: 10"), reply.constData());
    // Turned away, it has moved nothing of what the computer has seen.
    qint64 account = 0;
    QString phone;
    QCOMPARE(m_server->context().accounts->authenticate(QString::fromLatin1(large), account, phone), AccountService::Ok);
    QString mark;
    QCOMPARE(m_server->context().storage->readMark(account, QStringLiteral("301"), QStringLiteral("mac-2"), mark),
             RecordStore::NotFound);
    Raw neighbour(m_server->port(), "127.0.11.2");
    QVERIFY(neighbour.send(downloadRequest(kOther, small, "mac-2")));
    QCOMPARE(Raw::status(neighbour.reply(30000)), 200);

    writing.reset();
    Raw again(m_server->port(), "127.0.11.3");
    QVERIFY(again.send(downloadRequest(kPhone, large, "mac-3")));
    QVERIFY(again.replying(60000));
    QCOMPARE(Raw::status(again.reply(60000)), 200);
}

void TstServerLanes::spoolCutsTheLargestHolder_data()
{
    // What each reply already holds, as "holder:KiB", and which writes
    // 200 KiB more, on a disk of 1,000 KiB.
    QTest::addColumn<QString>("held");
    QTest::addColumn<int>("writer");  // the place in `held` of the reply that writes
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("cut");     // the place of the reply cut to make room, -1: none

    QTest::newRow("a small reply cuts the largest of the holder with the most")
        << "A:300,A:350,A:250,B:60" << 3 << true << 1;
    QTest::newRow("the holder with the most gives way itself") << "A:300,A:350,A:250,B:60" << 0 << false << -1;
    QTest::newRow("never a holder that would then hold less") << "A:450,B:450" << 1 << false << -1;
    QTest::newRow("room enough: nothing cut") << "A:300,B:100" << 1 << true << -1;
}

void TstServerLanes::spoolCutsTheLargestHolder()
{
    QFETCH(QString, held);
    QFETCH(int, writer);
    QFETCH(bool, written);
    QFETCH(int, cut);

    QTemporaryDir folder;
    ReplySpool::Disk disk;
    disk.folder = folder.path().toStdString();
    disk.limit = 1000 * 1024;
    std::vector<std::unique_ptr<ReplySpool>> spools;
    for (const QString& one : held.split(QLatin1Char(','))) {
        auto spool = std::make_unique<ReplySpool>(disk);
        spool->setHolder(one.section(QLatin1Char(':'), 0, 0).toStdString());
        // A few pages in memory, the rest in its file.
        const QByteArray first(int(ReplySpool::kInMemory), 'm');
        const QByteArray bytes(one.section(QLatin1Char(':'), 1).toInt() * 1024, 'r');
        QVERIFY(spool->write(first.constData(), size_t(first.size())));
        QVERIFY(spool->write(bytes.constData(), size_t(bytes.size())));
        spools.push_back(std::move(spool));
    }
    const QByteArray more(200 * 1024, 'w');
    QCOMPARE(spools[size_t(writer)]->write(more.constData(), size_t(more.size())), written);
    QVERIFY(disk.used <= disk.limit);
    // A reply cut can no longer be sent; the others still can.
    int ends[2];
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    for (size_t i = 0; i < spools.size(); ++i) {
        if (int(i) == writer)
            continue;
        const bool failed = spools[i]->send(ends[0], nullptr) == ReplySpool::Failed;
        QVERIFY2(failed == (int(i) == cut), qPrintable(QString::number(i)));
    }
    ::close(ends[0]);
    ::close(ends[1]);
    spools.clear();
    QCOMPARE(disk.used.load(), 0LL);
}

void TstServerLanes::spoolHolderIsTheShare_data()
{
    // Two replies of 350 KiB each from `first` and `second`, and one of
    // 250 KiB from 10.9.9.9, which writes 200 KiB more on a disk of
    // 1,000 KiB.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("written");

    // One subscriber over its /64 was two small holders, and the student
    // beside it was the one cut.
    QTest::newRow("one /64") << "2001:db8:0:1::a" << "2001:db8:0:1:ffff::b" << true;
    QTest::newRow("two /64s") << "2001:db8:0:1::a" << "2001:db8:0:2::a" << false;
    QTest::newRow("two IPv4 addresses") << "10.0.0.1" << "10.0.0.2" << false;
}

void TstServerLanes::spoolHolderIsTheShare()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, written);

    QTemporaryDir folder;
    ReplySpool::Disk disk;
    disk.folder = folder.path().toStdString();
    disk.limit = 1000 * 1024;
    const std::string head;
    ByteQueue body;
    const std::atomic<bool> stopping{false};
    std::vector<std::unique_ptr<ReplySpool>> spools;
    // Each written as a worker writes its reply, through its stream.
    auto writeAs = [&](ReplySpool& spool, const QString& address, int kib) {
        ClientStream::Peer peer;
        peer.address = address.toStdString();
        ClientStream stream(head, body, 0, peer, spool, 0, stopping);
        const QByteArray bytes(kib * 1024, 'r');
        return stream.write(bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    };
    for (const auto& one : {qMakePair(first, 350), qMakePair(second, 350),
                            qMakePair(QStringLiteral("10.9.9.9"), 250)}) {
        spools.push_back(std::make_unique<ReplySpool>(disk));
        QVERIFY(writeAs(*spools.back(), one.first, one.second));
    }
    QCOMPARE(writeAs(*spools.back(), QStringLiteral("10.9.9.9"), 200), written);
    QVERIFY(disk.used <= disk.limit);
    spools.clear();
    QCOMPARE(disk.used.load(), 0LL);
}

void TstServerLanes::slowReadersHoldTheirAccountsSlots()
{
    // A download's slot went back once its reply was written: one
    // account's downloads never read held a thousand connections and their
    // spools. Each holds its slot until its computer has taken it, and its
    // reply waits in the data folder, not in /tmp; another computer of the
    // account is told at once, and gets in once a reader has gone.
    startServer(ServerFixture::settings());
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    QCOMPARE(m_server->storeRecords(QLatin1String(kPhone), token, 3000), 200);
    std::vector<std::unique_ptr<Raw>> slow;
    for (int i = 0; i < 2; ++i) {
        auto r = std::make_unique<Raw>(m_server->port(), qPrintable(QStringLiteral("127.0.12.%1").arg(i + 1)), 4096);
        QVERIFY(r->send(downloadRequest(kPhone, token, "mac-" + QByteArray::number(i + 2))));
        QVERIFY(r->replying(60000));
        slow.push_back(std::move(r));
    }
    QTRY_COMPARE_WITH_TIMEOUT(spoolFilesIn(m_server->dataDir()), 2, 30000);
    const auto other = [&] {
        Raw r(m_server->port(), "127.0.12.9");
        return r.send(downloadRequest(kPhone, token, "mac-9")) ? r.reply(60000) : QByteArray();
    };
    const QByteArray told = other();
    QCOMPARE(Raw::status(told), 503);
    QVERIFY2(told.contains("此账号的记录正在下载"), told.constData());
    slow.front().reset();
    QElapsedTimer waited;
    waited.start();
    int status = 0;
    while ((status = Raw::status(other())) != 200 && waited.elapsed() < 30000)
        QTest::qWait(100);
    QCOMPARE(status, 200);
}

QTEST_GUILESS_MAIN(TstServerLanes)
#include "tst_serverlanes.moc"
