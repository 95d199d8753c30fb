#include "FeedbackService.h"
#include "PasswordCheckSlots.h"
#include "PgCluster.h"
#include "ServerContext.h"
#include "ServerFixture.h"
#include "StatsService.h"
#include "Storage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

// One program per store, so that the two run side by side.
const bool kPostgres = KESTROVA_TEST_POSTGRES;
const char kPhone[] = "13800000001";
const char kOther[] = "13900000002";
// Passwords checked per hour for computers the account does not know.
const int kBudget = 10;

QJsonObject jsonOf(const ServerFixture::Reply& reply)
{
    return QJsonDocument::fromJson(reply.body).object();
}

} // namespace

// Logins under guessing: a guesser who takes a new address for every try
// is held to the account's checks per hour, and the owner's computers still
// get in.
class TstServerLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void rotatingGuesserHeld();
    void whoPassesASpentAccount_data();
    void whoPassesASpentAccount();
    void guessWindowStartsAgain();
    void passwordChecksTakeTurns();
    void oneSubscriberCountsOnce_data();
    void oneSubscriberCountsOnce();
    void marksSignedForTheirNumber_data();
    void marksSignedForTheirNumber();
    void unsignedMarkReplaced();
    void strangersLookAlike_data();
    void strangersLookAlike();
    void accountChecksBounded_data();
    void accountChecksBounded();
    void addressFailuresSpareMarks_data();
    void addressFailuresSpareMarks();
    void addressFloodSparesMarks_data();
    void addressFloodSparesMarks();
    void uncheckablePasswordsSpendNoGuess_data();
    void uncheckablePasswordsSpendNoGuess();
    void busyAnswersCountOnTheAddress_data();
    void busyAnswersCountOnTheAddress();
    void timedOutChecksCountOnTheAddress();

private:
    // `loginPerMinute` 0: the fixture's.
    void startServer(int passwordChecksAtOnce = 2, int loginPerMinute = 0);
    // Starts the server with an account for kPhone and one for kOther,
    // each logged in once from a computer of its own: their replies.
    struct Owners
    {
        QString password;
        QString otherPassword;
        QJsonObject mine;
        QJsonObject theirs;
    };
    Owners startWithOwners(int loginPerMinute = 0);
    // A login over HTTP; `device` and `session` empty: a new computer.
    ServerFixture::Reply login(const QString& phone, const QString& password, const QString& device = QString(),
                               const QByteArray& session = QByteArray());
    // `count` wrong passwords on `phone`, each from an address of its own,
    // `threads` at a time; how many passwords were checked.
    int guessFromNewAddresses(const QString& phone, int count, int threads);

    PgCluster* m_cluster = nullptr;
    bool m_clusterUp = false;
    QString m_clusterError;
    ServerFixture* m_server = nullptr;
};

void TstServerLogin::initTestCase()
{
    m_cluster = new PgCluster;
    if (kPostgres && !PgCluster::binFolder().isEmpty())
        m_clusterUp = m_cluster->start(&m_clusterError);
}

void TstServerLogin::init()
{
    if (kPostgres && !m_clusterUp) {
        if (PgCluster::binFolder().isEmpty())
            QSKIP("skipped on PostgreSQL: PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)");
        QFAIL(qPrintable(QStringLiteral("the PostgreSQL cluster did not start: ") + m_clusterError));
    }
}

void TstServerLogin::cleanup()
{
    delete m_server;
    m_server = nullptr;
}

void TstServerLogin::cleanupTestCase()
{
    delete m_cluster;
    m_cluster = nullptr;
}

void TstServerLogin::startServer(int passwordChecksAtOnce, int loginPerMinute)
{
    QString error;
    ServerSettings s = ServerFixture::settings(kPostgres ? m_cluster->newDatabase(&error) : QString());
    s.guessesPerHour = kBudget;
    s.passwordChecksAtOnce = passwordChecksAtOnce;
    if (loginPerMinute > 0)
        s.loginPerMinute = loginPerMinute;
    m_server = new ServerFixture(s);
    QVERIFY2(error.isEmpty() && m_server->start(&error), qPrintable(error));
}

TstServerLogin::Owners TstServerLogin::startWithOwners(int loginPerMinute)
{
    Owners owners;
    startServer(2, loginPerMinute);
    if (QTest::currentTestFailed())
        return owners;
    AccountService& accounts = *m_server->context().accounts;
    [&] {
        QCOMPARE(accounts.addUser(QLatin1String(kPhone), owners.password), Storage::Done);
        QCOMPARE(accounts.addUser(QLatin1String(kOther), owners.otherPassword), Storage::Done);
        owners.mine = jsonOf(login(QLatin1String(kPhone), owners.password));
        owners.theirs = jsonOf(login(QLatin1String(kOther), owners.otherPassword));
        QVERIFY(!owners.mine.value(QStringLiteral("device")).toString().isEmpty());
        QVERIFY(!owners.theirs.value(QStringLiteral("device")).toString().isEmpty());
    }();
    return owners;
}

ServerFixture::Reply TstServerLogin::login(const QString& phone, const QString& password, const QString& device,
                                           const QByteArray& session)
{
    ServerFixture::Fields fields{{"mobi", phone}, {"password", password}};
    if (!device.isEmpty())
        fields.append({"device", device});
    return m_server->post(QStringLiteral("/client/login.php"), ServerFixture::form(fields), session);
}

int TstServerLogin::guessFromNewAddresses(const QString& phone, int count, int threads)
{
    AccountService& accounts = *m_server->context().accounts;
    std::atomic<int> next{0};
    std::atomic<int> checked{0};
    std::vector<std::thread> guessers;
    for (int t = 0; t < threads; ++t) {
        guessers.emplace_back([&] {
            for (int i = next++; i < count; i = next++) {
                AccountService::Attempt attempt;
                attempt.phone = phone;
                attempt.password = QStringLiteral("guess-%1").arg(i);
                attempt.address = QStringLiteral("10.%1.%2.1").arg(i / 250).arg(i % 250);
                AccountService::Granted granted;
                // Refused is a checked password; Guarded one never looked at.
                checked += accounts.login(attempt, granted) == AccountService::Refused;
            }
        });
    }
    for (std::thread& g : guessers)
        g.join();
    return checked;
}

// 400 addresses with one guess each, many at once: the account's checks
// stay within its budget, and the owner logs in from the computer that
// logged in before.
void TstServerLogin::rotatingGuesserHeld()
{
    startServer();
    QString password;
    QCOMPARE(m_server->context().accounts->addUser(QLatin1String(kPhone), password), Storage::Done);
    const QJsonObject first = jsonOf(login(QLatin1String(kPhone), password));
    const QString device = first.value(QStringLiteral("device")).toString();
    QVERIFY2(device.size() >= 40, qPrintable(device));

    QCOMPARE(guessFromNewAddresses(QLatin1String(kPhone), 400, 16), kBudget);
    // A new computer, even with the right password, waits; the reply says
    // why, apart from an address's own limit.
    const ServerFixture::Reply stranger = login(QLatin1String(kPhone), password);
    QCOMPARE(stranger.status, 429);
    QCOMPARE(jsonOf(stranger).value(QStringLiteral("status")).toInt(), 3);
    QVERIFY(jsonOf(stranger).value(QStringLiteral("token")).toString().isEmpty());
    QVERIFY(jsonOf(stranger).value(QStringLiteral("msg")).toString().contains(QStringLiteral("登录过")));

    const ServerFixture::Reply owner = login(QLatin1String(kPhone), password, device);
    QCOMPARE(owner.status, 200);
    QCOMPARE(jsonOf(owner).value(QStringLiteral("status")).toInt(), 0);
    QVERIFY(!jsonOf(owner).value(QStringLiteral("token")).toString().isEmpty());
    // Its mark stays the same; the owner's login forgot the guesses.
    QCOMPARE(jsonOf(owner).value(QStringLiteral("device")).toString(), device);
    QCOMPARE(login(QLatin1String(kPhone), password).status, 200);
    // Another account was never held.
    QCOMPARE(m_server->context().accounts->addUser(QLatin1String(kOther), password), Storage::Done);
    QCOMPARE(login(QLatin1String(kOther), password).status, 200);
}

void TstServerLogin::whoPassesASpentAccount_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<bool>("passes");

    QTest::newRow("the computer that logged in before") << "mark" << true;
    QTest::newRow("a computer holding the account's session") << "session" << true;
    QTest::newRow("any computer after user passwd") << "passwd" << true;
    QTest::newRow("a new computer") << "new" << false;
    QTest::newRow("a computer known to another account") << "other mark" << false;
    QTest::newRow("a computer with another account's session") << "other session" << false;
    QTest::newRow("a made-up mark") << "made-up mark" << false;
}

void TstServerLogin::whoPassesASpentAccount()
{
    QFETCH(QString, who);
    QFETCH(bool, passes);

    const Owners owners = startWithOwners();
    if (QTest::currentTestFailed())
        return;
    AccountService& accounts = *m_server->context().accounts;
    QString password = owners.password;
    const QJsonObject& mine = owners.mine;
    const QJsonObject& theirs = owners.theirs;
    QCOMPARE(guessFromNewAddresses(QLatin1String(kPhone), 3 * kBudget, 4), kBudget);

    QString device;
    QByteArray session;
    if (who == QLatin1String("mark"))
        device = mine.value(QStringLiteral("device")).toString();
    else if (who == QLatin1String("session"))
        session = mine.value(QStringLiteral("token")).toString().toLatin1();
    else if (who == QLatin1String("other mark"))
        device = theirs.value(QStringLiteral("device")).toString();
    else if (who == QLatin1String("other session"))
        session = theirs.value(QStringLiteral("token")).toString().toLatin1();
    else if (who == QLatin1String("made-up mark"))
        device = QString(43, QLatin1Char('A'));
    else if (who == QLatin1String("passwd"))
        QCOMPARE(accounts.resetPassword(QLatin1String(kPhone), password), Storage::Done);
    const ServerFixture::Reply reply = login(QLatin1String(kPhone), password, device, session);
    QCOMPARE(reply.status, passes ? 200 : 429);
    QCOMPARE(jsonOf(reply).value(QStringLiteral("token")).toString().isEmpty(), !passes);
}

// Checks counted an hour ago are forgotten; the count is the store's, so
// every server on one database and the administrator's commands share it.
void TstServerLogin::guessWindowStartsAgain()
{
    startServer();
    LoginGuardStore& guards = *m_server->context().storage;
    const qint64 hour = 3600 * 1000;
    const qint64 t0 = Q_INT64_C(1800000000000);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(guards.reserveGuess(QLatin1String(kPhone), t0 + i, hour, 3), LoginGuardStore::Done);
    QCOMPARE(guards.reserveGuess(QLatin1String(kPhone), t0 + hour - 1, hour, 3), LoginGuardStore::Exists);
    QCOMPARE(guards.reserveGuess(QLatin1String(kOther), t0 + 5, hour, 3), LoginGuardStore::Done);
    QCOMPARE(guards.reserveGuess(QLatin1String(kPhone), t0 + hour, hour, 3), LoginGuardStore::Done);
    QCOMPARE(guards.reserveGuess(QLatin1String(kPhone), t0 + hour + 1, hour, 3), LoginGuardStore::Done);
    QCOMPARE(guards.reserveGuess(QLatin1String(kPhone), t0 + hour + 2, hour, 3), LoginGuardStore::Done);
    QCOMPARE(guards.reserveGuess(QLatin1String(kPhone), t0 + hour + 3, hour, 3), LoginGuardStore::Exists);
    QCOMPARE(guards.clearGuesses(QLatin1String(kPhone)), LoginGuardStore::Done);
    QCOMPARE(guards.reserveGuess(QLatin1String(kPhone), t0 + hour + 4, hour, 3), LoginGuardStore::Done);
}

// Each password check takes its hash's memory (64 MiB at the default
// strength), so only a few run at once: the others wait their turn, and
// one that waits too long is told to come back.
void TstServerLogin::passwordChecksTakeTurns()
{
    {
        PasswordCheckSlots checks(2);
        auto first = std::make_unique<PasswordCheckSlots::Held>(checks, 0);
        const PasswordCheckSlots::Held second(checks, 0);
        QVERIFY(*first && second);
        QVERIFY(!PasswordCheckSlots::Held(checks, 50));
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            first.reset();
        });
        QElapsedTimer waited;
        waited.start();
        const PasswordCheckSlots::Held third(checks, 30000);
        release.join();
        QVERIFY(third);
        // Given the slot as it came free, not at the end of its wait.
        QVERIFY(waited.elapsed() < 25000);
    }
    // A class logs in together, one check at a time, and none is turned away.
    startServer(1);
    AccountService& accounts = *m_server->context().accounts;
    const int students = 16;
    std::vector<QString> passwords(students);
    for (int i = 0; i < students; ++i)
        QCOMPARE(accounts.addUser(QStringLiteral("1370000%1").arg(1000 + i), passwords[size_t(i)]), Storage::Done);
    std::atomic<int> in{0};
    std::vector<std::thread> logins;
    for (int i = 0; i < students; ++i) {
        logins.emplace_back([&, i] {
            AccountService::Attempt attempt;
            attempt.phone = QStringLiteral("1370000%1").arg(1000 + i);
            attempt.password = passwords[size_t(i)];
            attempt.address = QStringLiteral("10.9.0.%1").arg(i + 1);
            AccountService::Granted granted;
            in += accounts.login(attempt, granted) == AccountService::Ok;
        });
    }
    for (std::thread& t : logins)
        t.join();
    QCOMPARE(in.load(), students);
}

void TstServerLogin::oneSubscriberCountsOnce_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("login") << QStringLiteral("login");
    QTest::newRow("feedback") << QStringLiteral("feedback");
    QTest::newRow("install report") << QStringLiteral("install");
}

// An IPv6 subscriber holds a whole /64 and may take a new address from it
// for every attempt: its attempts count as one address's, and another
// subscriber's, or an IPv4 client's, are left alone.
void TstServerLogin::oneSubscriberCountsOnce()
{
    QFETCH(QString, what);
    QString error;
    ServerSettings s = ServerFixture::settings(kPostgres ? m_cluster->newDatabase(&error) : QString());
    s.loginPerMinute = 1;
    s.feedbackPerMinute = 1;
    s.statsPerMinute = 1;
    s.statsKey = QStringLiteral("signing-text");
    m_server = new ServerFixture(s);
    QVERIFY2(error.isEmpty() && m_server->start(&error), qPrintable(error));
    ServerContext& context = m_server->context();
    const auto limited = [&](const QString& address) {
        if (what == QLatin1String("login")) {
            AccountService::Attempt attempt;
            attempt.phone = QLatin1String(kOther);
            attempt.password = QStringLiteral("guess");
            attempt.address = address;
            AccountService::Granted granted;
            return context.accounts->login(attempt, granted) == AccountService::Limited;
        }
        if (what == QLatin1String("feedback")) {
            QString message;
            return context.feedback->submit(QStringLiteral("feedback"), QString(), QStringLiteral("hello"), QStringLiteral("{}"),
                                            address, message) == FeedbackService::Limited;
        }
        return context.stats->submit(StatsService::Report(), address) == StatsService::Limited;
    };
    int attempts = 0;
    while (attempts < 50 && !limited(QStringLiteral("2001:db8:1:2:%1::7").arg(attempts + 1, 0, 16)))
        ++attempts;
    QVERIFY2(attempts < 50, "a new address of one /64 for each attempt was never limited");
    QVERIFY(limited(QStringLiteral("2001:db8:1:2:ffff:ffff:ffff:ffff")));
    QVERIFY(!limited(QStringLiteral("2001:db8:1:3::7")));
    QVERIFY(!limited(QStringLiteral("198.51.100.7")));
}

void TstServerLogin::marksSignedForTheirNumber_data()
{
    QTest::addColumn<QString>("mark");
    QTest::addColumn<bool>("given");

    QTest::newRow("the mark the number's computer was given") << "mine" << true;
    QTest::newRow("the same, checked by another server on the store") << "mine elsewhere" << true;
    QTest::newRow("the mark of another number's computer") << "theirs" << false;
    QTest::newRow("the mark with one letter changed") << "changed" << false;
    QTest::newRow("a made-up mark of the same shape") << "made-up" << false;
    QTest::newRow("no mark") << "" << false;
}

// A login shows the gate whether it comes from a computer that logged in
// to its number before by a mark the gate checks without the store; only
// marks the store's key signed for that number pass.
void TstServerLogin::marksSignedForTheirNumber()
{
    QFETCH(QString, mark);
    QFETCH(bool, given);

    const Owners owners = startWithOwners();
    if (QTest::currentTestFailed())
        return;
    AccountService& accounts = *m_server->context().accounts;
    const QString mine = owners.mine.value(QStringLiteral("device")).toString();
    const QString theirs = owners.theirs.value(QStringLiteral("device")).toString();
    QCOMPARE(mine.size(), 43);
    QVERIFY(accounts.markGivenTo(QLatin1String(kPhone), mine));

    QString shown;
    if (mark.startsWith(QLatin1String("mine")))
        shown = mine;
    else if (mark == QLatin1String("theirs"))
        shown = theirs;
    else if (mark == QLatin1String("changed"))
        shown = mine.left(20) + (mine.at(20) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A')) + mine.mid(21);
    else if (mark == QLatin1String("made-up"))
        shown = AccountService::randomText();
    if (mark == QLatin1String("mine elsewhere")) {
        ServerContext elsewhere(m_server->context().settings);
        QString error;
        QVERIFY2(elsewhere.open(&error), qPrintable(error));
        QCOMPARE(elsewhere.accounts->markGivenTo(QLatin1String(kPhone), shown), given);
        return;
    }
    QCOMPARE(accounts.markGivenTo(QLatin1String(kPhone), shown), given);
}

// A computer given its mark before marks were signed is still known by the
// store; at its next login it gets a signed one, and keeps it after that.
void TstServerLogin::unsignedMarkReplaced()
{
    startServer();
    AccountService& accounts = *m_server->context().accounts;
    QString password;
    QCOMPARE(accounts.addUser(QLatin1String(kPhone), password), Storage::Done);
    QVERIFY(!login(QLatin1String(kPhone), password).body.isEmpty());
    qint64 account = 0;
    QByteArray hash;
    QCOMPARE(m_server->context().storage->findAccount(QLatin1String(kPhone), account, hash), Storage::Done);
    const QString unsigned_ = AccountService::randomText();
    QCOMPARE(m_server->context().storage->keepDevice(account, AccountService::tokenHash(unsigned_),
                                                     QStringLiteral("2026-01-01T00:00:00.000"), 20),
             LoginGuardStore::Done);
    QCOMPARE(guessFromNewAddresses(QLatin1String(kPhone), kBudget, 2), kBudget);

    const QJsonObject first = jsonOf(login(QLatin1String(kPhone), password, unsigned_));
    QVERIFY(!first.value(QStringLiteral("token")).toString().isEmpty());
    const QString signed_ = first.value(QStringLiteral("device")).toString();
    QVERIFY(signed_ != unsigned_);
    QVERIFY(accounts.markGivenTo(QLatin1String(kPhone), signed_));
    QCOMPARE(guessFromNewAddresses(QLatin1String(kPhone), kBudget, 2), kBudget);
    const QJsonObject next = jsonOf(login(QLatin1String(kPhone), password, signed_));
    QVERIFY(!next.value(QStringLiteral("token")).toString().isEmpty());
    QCOMPARE(next.value(QStringLiteral("device")).toString(), signed_);
}

void TstServerLogin::strangersLookAlike_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("mark");

    QTest::newRow("a wrong password") << kPhone << "";
    QTest::newRow("a number without an account") << "13700000099" << "";
    QTest::newRow("a wrong password from the computer that logged in") << kPhone << "mine";
    QTest::newRow("a wrong password with another number's mark") << kPhone << "theirs";
    QTest::newRow("a number without an account with another number's mark") << "13700000099" << "theirs";
    QTest::newRow("a number without an account with a made-up mark") << "13700000099" << "made-up";
}

// Whether a number has an account is not told by a login's reply, nor by
// whether its password was checked, with any mark or none.
void TstServerLogin::strangersLookAlike()
{
    QFETCH(QString, phone);
    QFETCH(QString, mark);

    const Owners owners = startWithOwners();
    if (QTest::currentTestFailed())
        return;
    const QString mine = owners.mine.value(QStringLiteral("device")).toString();
    const QString theirs = owners.theirs.value(QStringLiteral("device")).toString();
    const QString shown = mark == QLatin1String("mine")     ? mine
                          : mark == QLatin1String("theirs") ? theirs
                          : mark.isEmpty()                  ? QString()
                                                            : AccountService::randomText();

    const ServerFixture::Reply reply = login(phone, QStringLiteral("not-the-password"), shown);
    QCOMPARE(reply.status, 200);
    const QJsonObject body = jsonOf(reply);
    QCOMPARE(body.value(QStringLiteral("status")).toInt(), 1);
    QCOMPARE(body.value(QStringLiteral("msg")).toString(), QStringLiteral("手机号或密码错误"));
    QVERIFY(body.value(QStringLiteral("token")).toString().isEmpty());
    QVERIFY(body.value(QStringLiteral("device")).toString().isEmpty());
    // A stranger's check is one of the number's guesses, whether or not it
    // has an account.
    const bool counted = m_server->context().storage->reserveGuess(phone, QDateTime::currentMSecsSinceEpoch(),
                                                                   3600 * 1000, 1)
                         == LoginGuardStore::Exists;
    QCOMPARE(counted, mark != QLatin1String("mine"));
}

void TstServerLogin::accountChecksBounded_data()
{
    QTest::addColumn<int>("guesses");  // wrong passwords from new addresses first
    QTest::addColumn<int>("in");       // the owner's logins then let in

    // 6 a minute (3 x LoginPerMinute), the owner's first login among them.
    QTest::newRow("the owner alone") << 0 << 5;
    // A new computer's wrong password counts on the account's guesses per
    // hour alone: a guesser never spends the owner's logins.
    QTest::newRow("after a guesser held by the account's budget") << 100 << 5;
}

// An account's right password with its own mark, from a new address each
// time: every login was checked, without end, since only failures counted
// on the account, and one account kept the checks from everyone else.
void TstServerLogin::accountChecksBounded()
{
    QFETCH(int, guesses);
    QFETCH(int, in);

    const Owners owners = startWithOwners(2);
    if (QTest::currentTestFailed())
        return;
    AccountService& accounts = *m_server->context().accounts;
    if (guesses > 0)
        QCOMPARE(guessFromNewAddresses(QLatin1String(kPhone), guesses, 1), kBudget);
    const QString mark = owners.mine.value(QStringLiteral("device")).toString();
    int let = 0;
    AccountService::Result r = AccountService::Ok;
    for (int i = 0; i < 100 && r == AccountService::Ok; ++i) {
        AccountService::Attempt attempt;
        attempt.phone = QLatin1String(kPhone);
        attempt.password = owners.password;
        attempt.device = mark;
        attempt.address = QStringLiteral("10.7.%1.1").arg(i);
        AccountService::Granted granted;
        r = accounts.login(attempt, granted);
        let += r == AccountService::Ok;
    }
    QCOMPARE(r, AccountService::Limited);
    QCOMPARE(let, in);
    // Over HTTP too.
    QCOMPARE(login(QLatin1String(kPhone), owners.password, mark).status, 429);
    // Another account's computer is not held by it.
    const ServerFixture::Reply other =
        login(QLatin1String(kOther), owners.otherPassword, owners.theirs.value(QStringLiteral("device")).toString());
    QCOMPARE(other.status, 200);
    QVERIFY(!jsonOf(other).value(QStringLiteral("token")).toString().isEmpty());
}

void TstServerLogin::addressFailuresSpareMarks_data()
{
    QTest::addColumn<QString>("tries");  // what the address sent first, one more than it may fail
    QTest::addColumn<QString>("who");    // the login over HTTP from that address then
    QTest::addColumn<int>("status");

    QTest::newRow("wrong passwords, then the computer with its mark") << "wrong" << "mark" << 200;
    QTest::newRow("wrong passwords, then a new computer") << "wrong" << "new" << 429;
    QTest::newRow("wrong passwords, then a mark of another number") << "wrong" << "other mark" << 429;
    QTest::newRow("numbers never checked, then a new computer") << "unchecked" << "new" << 200;
    QTest::newRow("empty passwords, then a new computer") << "empty" << "new" << 200;
    QTest::newRow("a spent account's refusals, then a new computer") << "guarded" << "new" << 200;
}

// One computer behind a school's gateway failing its logins: its address is
// limited, but not the school's computers that show their mark, and a
// refusal without a check is no failure.
void TstServerLogin::addressFailuresSpareMarks()
{
    QFETCH(QString, tries);
    QFETCH(QString, who);
    QFETCH(int, status);

    const Owners owners = startWithOwners(2);
    if (QTest::currentTestFailed())
        return;
    AccountService& accounts = *m_server->context().accounts;
    if (tries == QLatin1String("guarded"))
        QCOMPARE(guessFromNewAddresses(QLatin1String(kOther), kBudget, 1), kBudget);
    // The fixture's requests come from the loopback.
    const int failures = 3 * 2;
    for (int i = 0; i <= failures; ++i) {
        AccountService::Attempt attempt;
        attempt.phone = tries == QLatin1String("unchecked") ? QStringLiteral("12ab")
                        : tries == QLatin1String("guarded") ? QLatin1String(kOther)
                                                            : QStringLiteral("1370000%1").arg(1000 + i);
        attempt.password = tries == QLatin1String("empty") ? QString() : QStringLiteral("not-the-password");
        attempt.address = QStringLiteral("127.0.0.1");
        AccountService::Granted granted;
        const AccountService::Result r = accounts.login(attempt, granted);
        QCOMPARE(r, tries == QLatin1String("guarded") ? AccountService::Guarded
                     : i < failures || tries != QLatin1String("wrong") ? AccountService::Refused
                                                                       : AccountService::Limited);
    }
    const QString mark = who == QLatin1String("mark")         ? owners.mine.value(QStringLiteral("device")).toString()
                         : who == QLatin1String("other mark") ? owners.theirs.value(QStringLiteral("device")).toString()
                                                              : QString();
    const ServerFixture::Reply reply = login(QLatin1String(kPhone), owners.password, mark);
    QCOMPARE(reply.status, status);
    QCOMPARE(jsonOf(reply).value(QStringLiteral("token")).toString().isEmpty(), status != 200);
}

void TstServerLogin::addressFloodSparesMarks_data()
{
    QTest::addColumn<QString>("flood");  // what the school's address sends first
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("who");    // the login over HTTP from that address then
    QTest::addColumn<int>("status");

    // Refused without a check, at 3,000 a minute: nothing of the address's
    // is spent.
    QTest::newRow("malformed numbers, then the computer with its mark") << "malformed" << 3000 << "mark" << 200;
    QTest::newRow("malformed numbers, then a new computer") << "malformed" << 3000 << "new" << 200;
    QTest::newRow("empty passwords, then the computer with its mark") << "empty" << 3000 << "mark" << 200;
    QTest::newRow("empty passwords, then a new computer") << "empty" << 3000 << "new" << 200;
    QTest::newRow("a spent account's refusals, then the computer with its mark") << "guarded" << 3000 << "mark" << 200;
    QTest::newRow("a spent account's refusals, then a new computer") << "guarded" << 3000 << "new" << 200;
    // Held by its account alone.
    QTest::newRow("a student's own login repeated, then another's mark") << "repeated" << 3000 << "mark" << 200;
    QTest::newRow("a student's own login repeated, then a new computer") << "repeated" << 3000 << "new" << 200;
    // Checked, every one: all the address's attempts a minute (60 here)
    // are spent, which holds new computers but not marked ones.
    QTest::newRow("a class's first logins past the address's allowance, then a mark") << "class" << 66 << "mark" << 200;
    QTest::newRow("a class's first logins past the address's allowance, then a new computer")
        << "class" << 66 << "new" << 429;
}

// One sender behind a school's gateway, or a whole class logging in: the
// school's computers with their mark still get in, and refusals without a
// check spend nothing of the address's.
void TstServerLogin::addressFloodSparesMarks()
{
    QFETCH(QString, flood);
    QFETCH(int, count);
    QFETCH(QString, who);
    QFETCH(int, status);

    const Owners owners = startWithOwners(2);
    if (QTest::currentTestFailed())
        return;
    AccountService& accounts = *m_server->context().accounts;
    if (flood == QLatin1String("guarded"))
        QCOMPARE(guessFromNewAddresses(QLatin1String(kOther), kBudget, 1), kBudget);
    // A class: 11 students, each logging in from new computers as often as
    // their account allows.
    const int students = 11;
    std::vector<QString> passwords(students);
    if (flood == QLatin1String("class")) {
        for (int i = 0; i < students; ++i)
            QCOMPARE(accounts.addUser(QStringLiteral("1360000%1").arg(1000 + i), passwords[size_t(i)]), Storage::Done);
    }
    const QString theirs = owners.theirs.value(QStringLiteral("device")).toString();
    AccountService::Result last = AccountService::Ok;
    for (int i = 0; i < count; ++i) {
        AccountService::Attempt attempt;
        attempt.address = QStringLiteral("127.0.0.1");
        attempt.phone = QLatin1String(kOther);
        attempt.password = QStringLiteral("not-the-password");
        if (flood == QLatin1String("malformed"))
            attempt.phone = QStringLiteral("abc%1").arg(i);
        else if (flood == QLatin1String("empty"))
            attempt.password.clear();
        else if (flood == QLatin1String("repeated")) {
            attempt.password = owners.otherPassword;
            attempt.device = theirs;
        } else if (flood == QLatin1String("class")) {
            attempt.phone = QStringLiteral("1360000%1").arg(1000 + i % students);
            attempt.password = passwords[size_t(i % students)];
        }
        AccountService::Granted granted;
        last = accounts.login(attempt, granted);
    }
    // The class ended held by its address (its first logins, the owners'
    // among them, all counted).
    if (flood == QLatin1String("class"))
        QCOMPARE(last, AccountService::Limited);
    const QString mark = who == QLatin1String("mark") ? owners.mine.value(QStringLiteral("device")).toString() : QString();
    const ServerFixture::Reply reply = login(QLatin1String(kPhone), owners.password, mark);
    QCOMPARE(reply.status, status);
    QCOMPARE(jsonOf(reply).value(QStringLiteral("token")).toString().isEmpty(), status != 200);
}

void TstServerLogin::uncheckablePasswordsSpendNoGuess_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("checksBusy");  // every password check taken meanwhile

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("NUL only") << QString(2, QChar(0)) << false;
    QTest::newRow("NUL within") << QStringLiteral("abc") + QChar(0) << false;
    // Refused at once, without waiting for a check.
    QTest::newRow("empty, every check busy") << QString() << true;
}

// A password no check could find right is refused before anything is
// counted: ten of them from new computers never lock the number's new
// computers out.
void TstServerLogin::uncheckablePasswordsSpendNoGuess()
{
    QFETCH(QString, password);
    QFETCH(bool, checksBusy);

    startServer();
    AccountService& accounts = *m_server->context().accounts;
    QString right;
    QCOMPARE(accounts.addUser(QLatin1String(kPhone), right), Storage::Done);
    {
        std::vector<std::unique_ptr<PasswordCheckSlots::Held>> taken;
        while (checksBusy) {
            auto held = std::make_unique<PasswordCheckSlots::Held>(accounts.passwordChecks(), 0);
            if (!*held)
                break;
            taken.push_back(std::move(held));
        }
        for (int i = 0; i < 3 * kBudget; ++i) {
            AccountService::Attempt attempt;
            attempt.phone = QLatin1String(kPhone);
            attempt.password = password;
            attempt.address = QStringLiteral("10.3.%1.1").arg(i);
            AccountService::Granted granted;
            QCOMPARE(accounts.login(attempt, granted), AccountService::Refused);
            QCOMPARE(granted.message, QStringLiteral("手机号或密码错误"));
        }
    }
    const ServerFixture::Reply stranger = login(QLatin1String(kPhone), right);
    QCOMPARE(stranger.status, 200);
    QVERIFY(!jsonOf(stranger).value(QStringLiteral("token")).toString().isEmpty());
}

void TstServerLogin::busyAnswersCountOnTheAddress_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<int>("limitedAfter");  // busy answers before 429; 0: never

    // As many as the address may fail (3 x LoginPerMinute).
    QTest::newRow("a new computer") << "new" << 6;
    QTest::newRow("a mark of another number") << "other mark" << 6;
    QTest::newRow("the computer with its mark") << "mark" << 0;
    // Refused without a check: neither busy nor counted.
    QTest::newRow("a malformed number") << "malformed" << 0;
}

// A login the password checks had no room for is answered busy: from an
// address without a mark that counts as a failure, so that one sender's
// 503s end in 429s; a computer with its mark is never held by it.
void TstServerLogin::busyAnswersCountOnTheAddress()
{
    QFETCH(QString, who);
    QFETCH(int, limitedAfter);

    const Owners owners = startWithOwners(2);
    if (QTest::currentTestFailed())
        return;
    AccountService& accounts = *m_server->context().accounts;
    AccountService::Attempt attempt;
    attempt.phone = who == QLatin1String("malformed") ? QStringLiteral("13x") : QLatin1String(kPhone);
    attempt.password = QStringLiteral("whatever");
    attempt.address = QStringLiteral("127.0.0.1");
    if (who == QLatin1String("mark"))
        attempt.device = owners.mine.value(QStringLiteral("device")).toString();
    else if (who == QLatin1String("other mark"))
        attempt.device = owners.theirs.value(QStringLiteral("device")).toString();
    const AccountService::Result unlimited = who == QLatin1String("malformed") ? AccountService::Refused
                                                                               : AccountService::Unavailable;
    int answered = 0;
    AccountService::Result r = unlimited;
    for (; answered < 100; ++answered) {
        AccountService::Granted granted;
        r = accounts.busy(attempt, granted);
        if (r != unlimited)
            break;
    }
    if (limitedAfter == 0) {
        QCOMPARE(answered, 100);
    } else {
        QCOMPARE(r, AccountService::Limited);
        QCOMPARE(answered, limitedAfter);
    }
    // The school's computer with its mark gets in from that address.
    const ServerFixture::Reply mine =
        login(QLatin1String(kPhone), owners.password, owners.mine.value(QStringLiteral("device")).toString());
    QCOMPARE(mine.status, 200);
}

// A login that waited its time for a password check and found none is
// answered busy and counts on its address as a failure: the next one
// from there is limited at once.
void TstServerLogin::timedOutChecksCountOnTheAddress()
{
    const Owners owners = startWithOwners(1);
    if (QTest::currentTestFailed())
        return;
    AccountService& accounts = *m_server->context().accounts;
    const auto attemptFrom = [](const QString& address, int i) {
        AccountService::Attempt attempt;
        attempt.phone = QStringLiteral("1370000%1").arg(1000 + i);
        attempt.password = QStringLiteral("not-the-password");
        attempt.address = address;
        return attempt;
    };
    {
        std::vector<std::unique_ptr<PasswordCheckSlots::Held>> taken;
        for (;;) {
            auto held = std::make_unique<PasswordCheckSlots::Held>(accounts.passwordChecks(), 0);
            if (!*held)
                break;
            taken.push_back(std::move(held));
        }
        // As many as the address may fail (3 x LoginPerMinute), waiting
        // together.
        std::atomic<int> busy{0};
        std::vector<std::thread> waiting;
        for (int i = 0; i < 3; ++i) {
            waiting.emplace_back([&, i] {
                AccountService::Granted granted;
                busy += accounts.login(attemptFrom(QStringLiteral("10.4.0.1"), i), granted) == AccountService::Unavailable;
            });
        }
        for (std::thread& t : waiting)
            t.join();
        QCOMPARE(busy.load(), 3);
        AccountService::Granted granted;
        QCOMPARE(accounts.login(attemptFrom(QStringLiteral("10.4.0.1"), 3), granted), AccountService::Limited);
    }
    // Another address was never held, and neither is a marked computer.
    AccountService::Granted granted;
    QCOMPARE(accounts.login(attemptFrom(QStringLiteral("10.4.0.2"), 4), granted), AccountService::Refused);
    AccountService::Attempt mine;
    mine.phone = QLatin1String(kPhone);
    mine.password = owners.password;
    mine.address = QStringLiteral("10.4.0.1");
    mine.device = owners.mine.value(QStringLiteral("device")).toString();
    QCOMPARE(accounts.login(mine, granted), AccountService::Ok);
}

QTEST_GUILESS_MAIN(TstServerLogin)
#include "tst_serverlogin.moc"
