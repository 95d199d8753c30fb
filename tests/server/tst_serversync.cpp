#include "AccountToken.h"
#include "DataSynchronizationDialog.h"
#include "JobsBank.h"
#include "LoginDialog.h"
#include "ModalDialogHandler.h"
#include "NetworkManager.h"
#include "OwnedProcess.h"
#include "RecordDownload.h"
#include "ReviewBook.h"
#include "ReviewSchedule.h"
#include "ServerContext.h"
#include "ServerFixture.h"
#include "SqliteClass.h"
#include "Storage.h"
#include "StoreClock.h"
#include "SyncProgram.h"
#include "TestStore.h"
#include "SyncRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QtTest>

#include <httplib.h>

#include <memory>
#include <tuple>
#include <signal.h>

namespace {

const char kQuestions[] = "insert into tQue (queId, cateListId, queText) values (1, 1, 'q1'), (2, 1, 'q2'), (3, 1, 'q3')";
const char kUser[] = "13800000000";
const char kDone[] = "数据同步完成.";

// Machine one's journal: an answer, a note with a percent sign and markup,
// and a favourite.
QStringList answeredBank()
{
    return {
        "insert into sysConfig values ('sysKeMu', '301', '')",
        kQuestions,
        "insert into tQueLog (queId, type, userStatus, userAnswer, userTime, userNote, userFav) values "
        "(1, '001', '3', 'A', '2024-06-01 10:00:00:000', '', '0'), "
        "(2, '004', '', '', '2024-06-01 10:01:00:000', '', ''), "
        "(3, '005', '', '', '2024-06-01 10:02:00:000', '', '')",
        "update tQue set userNote = 'n%41 <x>', userFav = '0' where queId = 2",
        "update tQue set userFav = '1' where queId = 3",
    };
}

QStringList freshBank()
{
    return {"insert into sysConfig values ('sysKeMu', '301', '')", kQuestions};
}

// Questions 1 to 8, and an answer for each (question, status, answer) in
// journal order.
QStringList answersBank(const QList<std::tuple<int, int, const char*>>& answers)
{
    QStringList rows{"insert into sysConfig values ('sysKeMu', '301', '')",
                     "insert into tQue (queId, cateListId, queText) values (1, 1, 'q1'), (2, 1, 'q2'), (3, 1, 'q3'), "
                     "(4, 1, 'q4'), (5, 1, 'q5'), (6, 1, 'q6'), (7, 1, 'q7'), (8, 1, 'q8')"};
    int minute = 0;
    for (const auto& a : answers) {
        rows << QStringLiteral("insert into tQueLog (queId, type, userStatus, userAnswer, userTime, userNote, userFav) "
                               "values (%1, '001', '%2', '%3', '2024-06-01 10:%4:00:000', '', '0')")
                    .arg(std::get<0>(a)).arg(std::get<1>(a)).arg(QLatin1String(std::get<2>(a)))
                    .arg(minute++, 2, 10, QLatin1Char('0'));
        rows << QStringLiteral("update tQue set userStatus = '%2', userAnswer = '%3' where queId = %1")
                    .arg(std::get<0>(a)).arg(std::get<1>(a)).arg(QLatin1String(std::get<2>(a)));
    }
    return rows;
}

ModalDialogHandler::Fields password(const QString& text)
{
    return {{QStringLiteral("lineEdit_2"), text}};
}

// A kestrova-server program of its own, which a test may kill.
class ServerProcess
{
public:
    explicit ServerProcess(const QString& dataDir) : m_dataDir(dataDir)
    {
        QFile config(QDir(dataDir).filePath(QStringLiteral("server.ini")));
        if (config.open(QIODevice::WriteOnly))
            config.write("[Accounts]\nHashStrength=minimum\n");
    }
    ~ServerProcess()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }

    QStringList options() const
    {
        return {QStringLiteral("--config"), QDir(m_dataDir).filePath(QStringLiteral("server.ini")),
                QStringLiteral("--data"), m_dataDir};
    }
    // The first password of a new account.
    QString addUser(const QString& phone) const
    {
        QProcess command;
        command.start(QStringLiteral(KESTROVA_SERVER_PROGRAM),
                      options() << QStringLiteral("user") << QStringLiteral("add") << phone);
        if (!command.waitForFinished(30000) || command.exitCode() != 0)
            return QString();
        return QString::fromUtf8(command.readAllStandardOutput()).trimmed().section(QLatin1Char('\n'), -1).trimmed();
    }
    // Serves on `port` (0: any free one) until killed; false when it does
    // not say where it serves.
    bool start(int port)
    {
        // It says where it serves on its error output.
        m_process.setReadChannel(QProcess::StandardError);
        m_process.start(QStringLiteral(KESTROVA_SERVER_PROGRAM),
                        options() << QStringLiteral("--listen") << QStringLiteral("127.0.0.1:%1").arg(port));
        QByteArray said;
        static const QRegularExpression served(QStringLiteral("127\\.0\\.0\\.1:(\\d+) 上服务"));
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000 && m_process.waitForReadyRead(30000)) {
            said += m_process.readAllStandardError();
            const QRegularExpressionMatch m = served.match(QString::fromUtf8(said));
            if (m.hasMatch()) {
                m_port = m.captured(1).toInt();
                return true;
            }
        }
        qWarning() << "kestrova-server did not start:" << said;
        return false;
    }
    // Stops it as it is, its sockets still open: the system takes in what
    // clients send, and nothing reads it.
    void freeze() { ::kill(pid_t(m_process.processId()), SIGSTOP); }
    // Whether a connection to it holds bytes it has not read.
    bool hasUnreadBytes() const
    {
        QFile table(QStringLiteral("/proc/net/tcp"));
        if (!table.open(QIODevice::ReadOnly))
            return false;
        const QString local = QStringLiteral("0100007F:%1").arg(m_port, 4, 16, QLatin1Char('0')).toUpper();
        for (const QByteArray& line : table.readAll().split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            // sl local remote state tx_queue:rx_queue
            if (f.size() > 4 && f.at(1) == local.toLatin1() && f.at(3) == "01" && f.at(4).split(':').value(1).toLongLong(nullptr, 16) > 0)
                return true;
        }
        return false;
    }
    // SIGTERM; whether it ended within `ms`.
    bool stopWithin(int ms)
    {
        ::kill(pid_t(m_process.processId()), SIGTERM);
        return m_process.waitForFinished(ms);
    }
    void killHard()
    {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(10000);
    }
    int port() const { return m_port; }

private:
    QString m_dataDir;
    OwnedProcess m_process;
    int m_port = 0;
};

} // namespace

// The program's own synchronisation, dialog and all, against kestrova-server.
class TstServerSync : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void recordsReachAnotherMachine();
    void recordsStoredDuringARunComeNextTime();
    void largeAccountReachesAFreshMachine();
    void loginWindowThenSynchronise();
    void wrongPasswordShowsTheRefusal();
    void anotherAccountsTokenAsksLogin();
    void serverKilledDuringUpload();
    void stopEndsWhileARequestRuns_data();
    void stopEndsWhileARequestRuns();
    void everyInstallationKeepsItsRecords();
    void downloadOfAnySize();
    void wrongAnswerDueOnTheOtherComputer();
    void ticksOfAMultipleChoiceCountOnceElsewhere();
    void futureTimesGoNoFurtherThanTheServer();
    void changesMadeHereSinceTheLastRunStay();
    void aClearingReachesEveryComputer();
    void aVerdictIsTheBanksOwnEverywhere();
    void pendingRowsGoInBoundedDocuments();
    void refusedDocumentKeepsWhatWentBefore();

private:
    void startServer(bool plainRequests, const ServerSettings& base = ServerFixture::settings());
    // Opens a bank of `rows` as machine `machine` and starts a synchronisation.
    std::unique_ptr<DataSynchronizationDialog> begin(const QString& machine, const QStringList& rows);
    // Waits for the run's end; the dialog's last status text.
    static QString finish(DataSynchronizationDialog* dialog);
    QString synchronise(const QString& machine, const QStringList& rows);
    // Opens the bank of a computer of its own (folder `name`, made of
    // `rows` the first time) as the program's, its review schedule beside
    // it; synchroniseOpen() runs 数据同步 on it as `machine`.
    bool openComputer(const QString& name, const QStringList& rows);
    QString synchroniseOpen(const QString& machine);
    // What the server keeps for the account of `phone`.
    QList<StoredRecord> kept(ServerFixture& server, const QString& phone);

    SyncProgram* m_folder = nullptr;
    ServerFixture* m_server = nullptr;
};

void TstServerSync::init()
{
    m_folder = new SyncProgram;
    AccountToken::forget();
}

void TstServerSync::startServer(bool plainRequests, const ServerSettings& base)
{
    ServerSettings s = base;
    s.allowUnauthenticated = plainRequests;
    m_server = new ServerFixture(s);
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
    QVERIFY(SyncProgram::useServer(m_server->baseUrl()));
}

void TstServerSync::cleanup()
{
    DataSynchronizationDialog::setDownloadLimit(1024);
    AccountToken::forget();
    delete m_server;
    delete m_folder;
    m_server = nullptr;
    m_folder = nullptr;
}

std::unique_ptr<DataSynchronizationDialog> TstServerSync::begin(const QString& machine, const QStringList& rows)
{
    QString error;
    if (!m_folder->openBank(machine + QStringLiteral(".db"), rows, &error)) {
        qWarning() << "no bank:" << error;
        return nullptr;
    }
    SyncProgram::setUser(machine, QLatin1String(kUser));
    return std::unique_ptr<DataSynchronizationDialog>(SyncProgram::startDialog());
}

QString TstServerSync::finish(DataSynchronizationDialog* dialog)
{
    if (!QTest::qWaitFor([dialog] { return !dialog->isBusy(); }, 30000))
        return QStringLiteral("still running: ") + SyncProgram::statusText(dialog);
    return SyncProgram::statusText(dialog);
}

QString TstServerSync::synchronise(const QString& machine, const QStringList& rows)
{
    const auto dialog = begin(machine, rows);
    return dialog ? finish(dialog.get()) : QStringLiteral("no bank");
}

bool TstServerSync::openComputer(const QString& name, const QStringList& rows)
{
    const QString folder = m_folder->filePath(name);
    const QString bank = QDir(folder).filePath(QStringLiteral("MedicalDB.db"));
    QString error;
    TestStore::shared()->reviewBook().release();
    if (QFileInfo::exists(bank)) {
        TestStore::shared()->closeDB();
        if (!JobsBank::open(bank))
            return false;
    } else if (!QDir().mkpath(folder) || !m_folder->openBank(name + QStringLiteral("/MedicalDB.db"), rows, &error)) {
        qWarning() << "no bank:" << error;
        return false;
    }
    TestStore::shared()->setDBPath(folder);
    return true;
}

QString TstServerSync::synchroniseOpen(const QString& machine)
{
    // The times this bank kept from its last run, as the program reads them at start.
    SyncProgram::setUser(machine, QLatin1String(kUser), 0, QString(), SyncProgram::storedTimes());
    const std::unique_ptr<DataSynchronizationDialog> dialog(SyncProgram::startDialog());
    return finish(dialog.get());
}

QList<StoredRecord> TstServerSync::kept(ServerFixture& server, const QString& phone)
{
    qint64 account = 0;
    QByteArray hash;
    QList<StoredRecord> out;
    if (server.context().storage->findAccount(phone, account, hash) == Storage::Done)
        server.context().storage->records(account, QStringLiteral("301"), QString(), QString(), out);
    return out;
}

void TstServerSync::recordsReachAnotherMachine()
{
    // The program's requests here carry no token.
    startServer(true);
    QCOMPARE(synchronise(QStringLiteral("mac-1"), answeredBank()), QString::fromUtf8(kDone));
    // A second run of the same machine finds nothing new to send, and the
    // server still holds each row once.
    synchronise(QStringLiteral("mac-1"), answeredBank());
    qint64 account = 0;
    QCOMPARE(m_server->context().accounts->plainAccount(QLatin1String(kUser), QString(), account), AccountService::Ok);
    QList<StoredRecord> kept;
    QCOMPARE(m_server->context().storage->records(account, QStringLiteral("301"), QString(), QString(), kept), Storage::Done);
    QCOMPARE(kept.size(), 3);
    QCOMPARE(kept.at(1).userNote, QStringLiteral("n%41 x"));

    // Machine two has answered nothing: it only downloads.
    synchronise(QStringLiteral("mac-2"), freshBank());
    QCOMPARE(JobsBank::one("select userStatus||'|'||userAnswer from tQue where queId=1"), QStringLiteral("3|A"));
    QCOMPARE(JobsBank::one("select userNote from tQue where queId=2"), QStringLiteral("n%41 x"));
    QCOMPARE(JobsBank::one("select userFav from tQue where queId=3"), QStringLiteral("1"));
}

void TstServerSync::recordsStoredDuringARunComeNextTime()
{
    startServer(true);
    const auto dialog = begin(QStringLiteral("mac-1"), answeredBank());
    QVERIFY(dialog);
    auto* manager = dialog->findChild<NetworkManager*>();
    QVERIFY(manager);
    // Machine two uploads after machine one's download was answered and
    // before its upload goes: the dialog sends that only once this returns.
    int otherStatus = 0;
    // Once: the manager may outlive this function (it goes with deleteLater).
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(manager, &NetworkManager::sendReplyFinished, manager, [&, once](int, const QString&) {
        QObject::disconnect(*once);
        const QString doc = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><root><Table Table_Name=\"tQueLog\">"
            "<TableDataList id=\"1\"><queId>3</queId><type>001</type><userStatus>2</userStatus><userAnswer>D</userAnswer>"
            "<userTimer>2024-06-01 12:00:00:000</userTimer><userNote></userNote><userFav>0</userFav></TableDataList>"
            "</Table></root>");
        otherStatus = m_server->post(QStringLiteral("/recInput.php"),
                                     ServerFixture::form({{"type", "client"}, {"macId", "mac-2"}, {"keMu", "301"},
                                                          {"data", doc}, {"mobi", kUser}, {"IDCard", ""}}))
                          .status;
    }, Qt::DirectConnection);
    QCOMPARE(finish(dialog.get()), QString::fromUtf8(kDone));
    QCOMPARE(otherStatus, 200);
    QCOMPARE(JobsBank::one("select ifnull(userAnswer, '') from tQue where queId = 3"), QString());

    // The next run of machine one (数据同步 opened again: the finished
    // dialog's button closes it), from the time it kept, finds it.
    const std::unique_ptr<DataSynchronizationDialog> next(SyncProgram::startDialog());
    finish(next.get());
    QCOMPARE(JobsBank::one("select userStatus || '|' || userAnswer from tQue where queId = 3"), QStringLiteral("2|D"));
}

void TstServerSync::largeAccountReachesAFreshMachine()
{
    // More records than fit one page: the reply comes in pieces, and the
    // program reads it as one document. The newest answer of each question
    // is the last it finds.
    startServer(true);
    qint64 account = 0;
    QCOMPARE(m_server->context().accounts->plainAccount(QLatin1String(kUser), QString(), account), AccountService::Ok);
    QList<StoredRecord> records;
    const int count = 2 * RecordDownload::kPageSize + 300;
    for (int i = 1; i <= count; ++i) {
        StoredRecord r;
        r.machine = QStringLiteral("mac-3");
        r.serial = i;
        r.queId = QString::number(i % 3 + 1);
        r.type = QStringLiteral("001");
        r.userStatus = QStringLiteral("3");
        r.userAnswer = QString(QChar(QLatin1Char('A').unicode() + i % 4));
        r.userTimer = QDateTime(QDate(2024, 6, 1), QTime(0, 0)).addSecs(i).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"));
        r.userNote = QString(QLatin1String(""));
        r.userFav = QStringLiteral("0");
        records << r;
    }
    Storage& storage = *m_server->context().storage;
    QString at;
    qint64 ticket = 0;
    QCOMPARE(storage.beginUpload(account, QStringLiteral("301"), at, ticket), Storage::Done);
    QCOMPARE(storage.storeRecords(account, QStringLiteral("301"), records, at), Storage::Done);
    storage.endUpload(ticket);

    QCOMPARE(synchronise(QStringLiteral("mac-1"), freshBank()), QString::fromUtf8(kDone));
    // The last serials, 2298, 2299 and 2300, answer questions 1, 2 and 3: C, D, A.
    QCOMPARE(JobsBank::one("select group_concat(userAnswer, '') from (select userAnswer from tQue order by queId)"),
             QStringLiteral("CDA"));
}

void TstServerSync::loginWindowThenSynchronise()
{
    startServer(false);
    QString first;
    QCOMPARE(m_server->context().accounts->addUser(QLatin1String(kUser), first), Storage::Done);

    // No token: the server's 401 opens the login window, with the user's
    // phone filled in; the run goes on with the token it gives.
    ModalDialogHandler dialogs(30000);
    dialogs.clickButton(QStringLiteral("pushButton_Login"), password(first));
    QCOMPARE(synchronise(QStringLiteral("mac-1"), answeredBank()), QString::fromUtf8(kDone));
    QVERIFY(dialogs.allHandled());
    QCOMPARE(dialogs.seen().size(), 1);
    QCOMPARE(dialogs.seen().first().className, QStringLiteral("LoginDialog"));
    QCOMPARE(AccountToken::current().phone, QLatin1String(kUser));
    QCOMPARE(kept(*m_server, QLatin1String(kUser)).size(), 3);

    // Another machine of the same user, with the token: no window, and the
    // records come down.
    QCOMPARE(synchronise(QStringLiteral("mac-2"), freshBank()), QString::fromUtf8(kDone));
    QCOMPARE(JobsBank::one("select userStatus||'|'||userAnswer from tQue where queId=1"), QStringLiteral("3|A"));
    QCOMPARE(dialogs.seen().size(), 1);
}

void TstServerSync::wrongPasswordShowsTheRefusal()
{
    startServer(false);
    QString first;
    QCOMPARE(m_server->context().accounts->addUser(QLatin1String(kUser), first), Storage::Done);
    ModalDialogHandler dialogs(30000);
    dialogs.clickButton(QStringLiteral("pushButton_Login"), password(first + QStringLiteral("x")));
    const auto dialog = begin(QStringLiteral("mac-1"), answeredBank());
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(dialogs.allHandled(), 30000);
    // The window stays open with the server's own words.
    QTRY_COMPARE_WITH_TIMEOUT(dialog->loginDialog()->stateText(), QStringLiteral("登录失败：手机号或密码错误"), 30000);
    QVERIFY(dialog->loginDialog()->isVisible());
    QVERIFY(!AccountToken::current().isValid());
    dialog->loginDialog()->on_pushButton_exit_clicked();
    QCOMPARE(finish(dialog.get()), QStringLiteral("没有登录，数据同步未进行。"));
    QCOMPARE(kept(*m_server, QLatin1String(kUser)).size(), 0);
    QCOMPARE(SyncProgram::storedTimes(), QString());
}

void TstServerSync::anotherAccountsTokenAsksLogin()
{
    startServer(false);
    QString first;
    QCOMPARE(m_server->context().accounts->addUser(QLatin1String(kUser), first), Storage::Done);
    // A token file that names this user but holds another account's token.
    const QString other = QStringLiteral("13900000000");
    const QByteArray othersToken = m_server->login(other);
    QVERIFY(!othersToken.isEmpty());
    QVERIFY(AccountToken::keep({m_server->baseUrl(), QLatin1String(kUser), othersToken}, true));

    // 403: the token is dropped and the login window offered once.
    ModalDialogHandler dialogs(30000);
    dialogs.clickButton(QStringLiteral("pushButton_Login"), password(first));
    QCOMPARE(synchronise(QStringLiteral("mac-1"), answeredBank()), QString::fromUtf8(kDone));
    QVERIFY(dialogs.allHandled());
    QCOMPARE(dialogs.seen().size(), 1);
    QVERIFY(AccountToken::current().token != othersToken);
    QCOMPARE(kept(*m_server, QLatin1String(kUser)).size(), 3);
    QCOMPARE(kept(*m_server, other).size(), 0);
}

namespace {

// answeredBank() and `count` answers after it, each with a note: more rows
// and more bytes than one upload takes.
QStringList pendingBank(int count)
{
    QStringList rows = answeredBank();
    const QString upTo = QString::number(count + 3);
    rows << "with recursive n(i) as (select 4 union all select i + 1 from n where i < " + upTo + ") "
            "insert into tQue (queId, cateListId, queText) select i, 1, 'q' || i from n"
         << "with recursive n(i) as (select 4 union all select i + 1 from n where i < " + upTo + ") "
            "insert into tQueLog (queId, type, userStatus, userAnswer, userTime, userNote, userFav) "
            "select i, '001', '3', 'B', '2024-06-01 11:00:00:000', '', '0' from n"
         << "update tQue set userNote = '笔记 ' || queId || ' ' || substr(hex(randomblob(100)), 1, 150) where queId > 3";
    return rows;
}

// The serial of the last row the program counts as sent.
int sentSerial()
{
    return QJsonDocument::fromJson(SyncProgram::storedTimes().toUtf8()).array().at(0).toObject().value("id").toInt();
}

// Serials of the account's rows, and how many of them came twice.
QPair<int, int> serialsKept(const QList<StoredRecord>& records)
{
    QSet<qint64> serials;
    for (const StoredRecord& r : records)
        serials.insert(r.serial);
    return qMakePair(serials.size(), records.size() - serials.size());
}

} // namespace

// Weeks offline: the pending rows go as several documents, each within
// what the server takes, and all of them arrive once.
void TstServerSync::pendingRowsGoInBoundedDocuments()
{
    ServerSettings s = ServerFixture::settings();
    s.maxBodyBytes = SyncRequest::kUploadBytes;
    startServer(true, s);
    const int count = 5000;
    QCOMPARE(synchronise(QStringLiteral("mac-1"), pendingBank(count)), QString::fromUtf8(kDone));
    QCOMPARE(serialsKept(kept(*m_server, QLatin1String(kUser))), qMakePair(count + 3, 0));
    QCOMPARE(sentSerial(), count + 3);
}

// A document refused half-way through the pending rows (here: the account
// is full) leaves those accepted before it marked as sent and the rest for
// the next run: none lost, none sent twice. The reason is shown.
void TstServerSync::refusedDocumentKeepsWhatWentBefore()
{
    QTemporaryDir data;
    QVERIFY(data.isValid());
    ServerSettings s = ServerFixture::settings();
    s.dataDir = data.path();
    s.maxRowsPerAccount = SyncRequest::kUploadRows + 100;
    startServer(true, s);
    const int count = 3 * SyncRequest::kUploadRows;
    const QString refused = synchronise(QStringLiteral("mac-1"), pendingBank(count));
    QVERIFY2(refused.contains(QStringLiteral("已达上限")), qPrintable(refused));
    const QPair<int, int> first = serialsKept(kept(*m_server, QLatin1String(kUser)));
    QVERIFY2(first.first > 0 && first.first <= SyncRequest::kUploadRows + 100, qPrintable(QString::number(first.first)));
    QCOMPARE(first.second, 0);
    QCOMPARE(sentSerial(), first.first);

    // The school raises the limit; the next run sends the rest.
    delete m_server;
    m_server = nullptr;
    s.maxRowsPerAccount = 1000000;
    startServer(true, s);
    const std::unique_ptr<DataSynchronizationDialog> next(SyncProgram::startDialog());
    QCOMPARE(finish(next.get()), QString::fromUtf8(kDone));
    QCOMPARE(serialsKept(kept(*m_server, QLatin1String(kUser))), qMakePair(count + 3, 0));
    QCOMPARE(sentSerial(), count + 3);
}

void TstServerSync::serverKilledDuringUpload()
{
    QTemporaryDir data;
    QVERIFY(data.isValid());
    const QString phone = QLatin1String(kUser);
    QString first;
    int port = 0;
    // Many rows, so that the upload takes a while.
    QStringList rows = answeredBank();
    rows << "with recursive n(i) as (select 4 union all select i + 1 from n where i < 4000) "
            "insert into tQue (queId, cateListId, queText) select i, 1, 'q' || i from n"
         << "with recursive n(i) as (select 4 union all select i + 1 from n where i < 4000) "
            "insert into tQueLog (queId, type, userStatus, userAnswer, userTime, userNote, userFav) "
            "select i, '001', '3', 'B', '2024-06-01 11:00:00:000', 'note ' || i, '0' from n";
    {
        ServerProcess server(data.path());
        first = server.addUser(phone);
        QVERIFY(!first.isEmpty());
        QVERIFY(server.start(0));
        port = server.port();
        QVERIFY(SyncProgram::useServer(QStringLiteral("http://127.0.0.1:%1").arg(port)));

        ModalDialogHandler dialogs(30000);
        dialogs.clickButton(QStringLiteral("pushButton_Login"), password(first));
        const auto dialog = begin(QStringLiteral("mac-1"), rows);
        QVERIFY(dialog);
        // Frozen as the upload starts, and killed once the upload has
        // reached it.
        QVERIFY(QTest::qWaitFor([&dialog] { return SyncProgram::statusText(dialog.get()) == QStringLiteral("获取需要同步的数据"); },
                                30000));
        server.freeze();
        QVERIFY(QTest::qWaitFor([&server] { return server.hasUnreadBytes(); }, 30000));
        server.killHard();
        const QString failure = finish(dialog.get());
        QVERIFY2(failure.startsWith(QStringLiteral("数据同步失败：")), qPrintable(failure));
        // Nothing counts as sent.
        QCOMPARE(SyncProgram::storedTimes(), QString());

        // The server again, on the same address: the next run sends the rows again.
        QVERIFY(server.start(port));
        dialog->on_pushButton_startdatasync_clicked();
        QCOMPARE(finish(dialog.get()), QString::fromUtf8(kDone));
        QVERIFY(!SyncProgram::storedTimes().isEmpty());
        QCOMPARE(dialogs.seen().size(), 1);
    }
    // Each row once.
    ServerSettings s = ServerFixture::settings();
    s.dataDir = data.path();
    ServerFixture check(s);
    QString error;
    QVERIFY2(check.start(&error), qPrintable(error));
    const QList<StoredRecord> records = kept(check, phone);
    QCOMPARE(records.size(), 4000);
    QSet<qint64> serials;
    for (const StoredRecord& r : records)
        serials.insert(r.serial);
    QCOMPARE(serials.size(), 4000);
    // The account's figure of rows, kept with them, survived the kill too.
    QList<QPair<QString, qint64>> figures;
    QCOMPARE(check.context().storage->rowsByPhone(figures), Storage::Done);
    QCOMPARE(figures, (QList<QPair<QString, qint64>>{{phone, 4000}}));
}

// Two folders on one computer, a reinstall, a fresh download of the bank
// and a third computer: every answer of each reaches every other, and no
// upload replaces a record that another journal sent.
void TstServerSync::everyInstallationKeepsItsRecords()
{
    startServer(true);
    const QString computer = QStringLiteral("mac-1");
    const QString bank = QStringLiteral("MedicalDB.db");
    // Opens the bank of `folder` as the program there does, and synchronises.
    const auto run = [&](SyncProgram& folder, const QString& machine) {
        QDir::setCurrent(folder.path());
        if (!JobsBank::open(folder.filePath(bank)))
            return QStringLiteral("no bank");
        SyncProgram::setUser(machine, QLatin1String(kUser), 0, QString(), SyncProgram::storedTimes());
        const std::unique_ptr<DataSynchronizationDialog> dialog(SyncProgram::startDialog());
        return finish(dialog.get());
    };
    const auto make = [&](SyncProgram& folder, const QStringList& rows) {
        QString error;
        return SyncProgram::useServer(m_server->baseUrl()) && folder.openBank(bank, rows, &error);
    };
    const auto answered = [] { return JobsBank::one("select group_concat(queId || userStatus || userAnswer, ' ') "
                                                    "from (select * from tQue where userStatus > 0 order by queId)"); };
    const auto keptRows = [&] { return kept(*m_server, QLatin1String(kUser)).size(); };

    // An earlier program on this computer sent its row 1 under the bare
    // machine id.
    const QString legacy = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><root><Table Table_Name=\"tQueLog\">"
        "<TableDataList id=\"1\"><queId>8</queId><type>001</type><userStatus>3</userStatus><userAnswer>E</userAnswer>"
        "<userTimer>2024-05-01 09:00:00:000</userTimer><userNote></userNote><userFav>0</userFav></TableDataList>"
        "</Table></root>");
    QCOMPARE(m_server->post(QStringLiteral("/recInput.php"),
                            ServerFixture::form({{"type", "client"}, {"macId", computer}, {"keMu", "301"}, {"data", legacy},
                                                 {"mobi", kUser}, {"IDCard", ""}})).status, 200);

    // Folder A: rows 1 and 2.
    QVERIFY(make(*m_folder, answersBank({{1, 3, "A"}, {2, 2, "B"}})));
    QCOMPARE(run(*m_folder, computer), QString::fromUtf8(kDone));
    QCOMPARE(answered(), QStringLiteral("13A 22B 83E"));
    QCOMPARE(keptRows(), 3);

    // Folder B on the same computer: its own rows 1 and 2.
    SyncProgram second;
    QVERIFY(make(second, answersBank({{3, 3, "C"}, {4, 2, "D"}})));
    QCOMPARE(run(second, computer), QString::fromUtf8(kDone));
    QCOMPARE(answered(), QStringLiteral("13A 22B 33C 42D 83E"));
    QCOMPARE(keptRows(), 5);
    // A receives B's rows, although they come from its own computer.
    QCOMPARE(run(*m_folder, computer), QString::fromUtf8(kDone));
    QCOMPARE(answered(), QStringLiteral("13A 22B 33C 42D 83E"));

    // A reinstall: a new folder, a fresh bank numbering from 1.
    SyncProgram reinstalled;
    QVERIFY(make(reinstalled, answersBank({{5, 3, "A"}})));
    QCOMPARE(run(reinstalled, computer), QString::fromUtf8(kDone));
    QCOMPARE(answered(), QStringLiteral("13A 22B 33C 42D 53A 83E"));
    QCOMPARE(keptRows(), 6);

    // Folder A downloads its bank afresh: its journal starts from 1 again.
    QDir::setCurrent(m_folder->path());
    TestStore::shared()->closeDB();
    QVERIFY(QFile::remove(m_folder->filePath(bank)));
    QVERIFY(make(*m_folder, answersBank({{6, 2, "C"}})));
    QCOMPARE(run(*m_folder, computer), QString::fromUtf8(kDone));
    QCOMPARE(answered(), QStringLiteral("13A 22B 33C 42D 53A 62C 83E"));
    QCOMPARE(keptRows(), 7);

    // B again, then a third computer: everything, once.
    QCOMPARE(run(second, computer), QString::fromUtf8(kDone));
    QCOMPARE(answered(), QStringLiteral("13A 22B 33C 42D 53A 62C 83E"));
    SyncProgram third;
    QVERIFY(make(third, answersBank({})));
    QCOMPARE(run(third, QStringLiteral("mac-2")), QString::fromUtf8(kDone));
    QCOMPARE(answered(), QStringLiteral("13A 22B 33C 42D 53A 62C 83E"));
    QCOMPARE(JobsBank::one("select count(*) from tQue where userStatus = '2'"), QStringLiteral("3"));
    QCOMPARE(keptRows(), 7);
    QDir::setCurrent(m_folder->path());

    // Without a phone number the records are the computer's: those sent
    // with the bare machine id and those of each installation.
    qint64 bare = 0;
    qint64 joined = 0;
    QCOMPARE(m_server->context().accounts->plainAccount(QString(), computer, bare), AccountService::Ok);
    QCOMPARE(m_server->context().accounts->plainAccount(QString(), computer + QStringLiteral(".0123abcd"), joined),
             AccountService::Ok);
    QCOMPARE(joined, bare);
}

// A download is kept on disk as it arrives and applied in batches; one
// beyond the bound ends the run with the reason, and nothing of it counts.
void TstServerSync::downloadOfAnySize()
{
    startServer(true);
    // Another computer sent 3000 answers with notes: about 2 MB.
    QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><root><Table Table_Name=\"tQueLog\">");
    const QString note(150, QChar(0x7B14));
    for (int i = 1; i <= 3000; ++i) {
        doc += QStringLiteral("<TableDataList id=\"%1\"><queId>%2</queId><type>001</type><userStatus>%3</userStatus>"
                              "<userAnswer>A</userAnswer><userTimer>2024-06-01 10:00:00:000</userTimer>"
                              "<userNote>%4</userNote><userFav>0</userFav></TableDataList>")
                   .arg(i).arg(i % 3 + 1).arg(i == 3000 ? 2 : 3).arg(note);
    }
    doc += QStringLiteral("</Table></root>");
    QCOMPARE(m_server->post(QStringLiteral("/recInput.php"),
                            ServerFixture::form({{"type", "client"}, {"macId", "mac-2"}, {"keMu", "301"}, {"data", doc},
                                                 {"mobi", kUser}, {"IDCard", ""}})).status, 200);
    const QDir folder(m_folder->path());
    const QStringList leftovers{QStringLiteral("syncdownload-*")};

    DataSynchronizationDialog::setDownloadLimit(1);
    const auto dialog = begin(QStringLiteral("mac-1"), freshBank());
    QVERIFY(dialog);
    QCOMPARE(finish(dialog.get()),
             QStringLiteral("数据同步失败：服务器发来的记录过多（超过 1 MB），无法接收。请联系学校的管理员。"));
    QCOMPARE(JobsBank::one("select count(*) from tQue where userStatus > 0 or userNote <> ''"), QStringLiteral("0"));
    QCOMPARE(SyncProgram::storedTimes(), QString());
    QCOMPARE(folder.entryList(leftovers), QStringList());

    DataSynchronizationDialog::setDownloadLimit(1024);
    dialog->on_pushButton_startdatasync_clicked();
    QCOMPARE(finish(dialog.get()), QString::fromUtf8(kDone));
    // Every row in order: each question holds its last one.
    QCOMPARE(JobsBank::one("select group_concat(queId || userStatus || length(userNote), ' ') from tQue"),
             QStringLiteral("12150 23150 33150"));
    QVERIFY(!SyncProgram::storedTimes().isEmpty());
    QCOMPARE(folder.entryList(leftovers), QStringList());
}

void TstServerSync::wrongAnswerDueOnTheOtherComputer()
{
    startServer(true);
    const QDateTime now = QDateTime::currentDateTime();
    const auto at = [](const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz")); };
    const QDateTime wrong = now.addSecs(-120);
    const QDateTime yesterday = now.addDays(-1);
    // Machine one: question 1 wrong; question 2 wrong yesterday and right
    // since; question 3 right only.
    QStringList rows = freshBank();
    rows << QStringLiteral("insert into tQueLog (queId, type, userStatus, userAnswer, userTime) values "
                           "(1, '001', '2', 'B', '%1'), (2, '001', '2', 'C', '%2'), (2, '001', '3', 'A', '%3'), "
                           "(3, '001', '3', 'A', '%3')")
                .arg(at(wrong), at(yesterday), at(now.addSecs(-60)));
    QCOMPARE(synchronise(QStringLiteral("mac-1"), rows), QString::fromUtf8(kDone));

    // Machine two downloads them into the bank the program opens, its
    // review schedule beside it: they count as answered at their own time.
    QString error;
    QVERIFY2(m_folder->openBank(QStringLiteral("MedicalDB.db"), freshBank(), &error), qPrintable(error));
    TestStore::shared()->setDBPath(m_folder->path());
    SyncProgram::setUser(QStringLiteral("mac-2"), QLatin1String(kUser));
    const std::unique_ptr<DataSynchronizationDialog> first(SyncProgram::startDialog());
    QCOMPARE(finish(first.get()), QString::fromUtf8(kDone));
    const auto checkSchedule = [&] {
        const std::shared_ptr<ReviewSchedule> schedule = TestStore::shared()->reviewBook().schedule();
        QVERIFY(schedule);
        ReviewItem one, two;
        QVERIFY(schedule->item(1, one));
        QCOMPARE(one.lastReview, wrong.date());
        QCOMPARE(one.due, wrong.date().addDays(1));
        QCOMPARE(one.reviews, 1);
        QVERIFY(schedule->item(2, two));
        QCOMPARE(two.reviews, 2);
        QCOMPARE(two.lapses, 1);
        QVERIFY(two.due > now.date().addDays(1));
        QVERIFY(!schedule->contains(3));
        QCOMPARE(TestStore::shared()->reviewBook().dueList(wrong.date().addDays(1)).size(), 1);
    };
    checkSchedule();
    if (QTest::currentTestFailed())
        return;

    // Everything downloaded again (the kept times gone): each answer still
    // counts once.
    SyncProgram::setUser(QStringLiteral("mac-2"), QLatin1String(kUser));
    const std::unique_ptr<DataSynchronizationDialog> again(SyncProgram::startDialog());
    QCOMPARE(finish(again.get()), QString::fromUtf8(kDone));
    checkSchedule();
}

void TstServerSync::ticksOfAMultipleChoiceCountOnceElsewhere()
{
    startServer(true);
    const QDateTime start = QDateTime::currentDateTime().addSecs(-3600);
    const auto at = [&start](int seconds) {
        return start.addSecs(seconds).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"));
    };
    // Question 1 is an X question (key ABCD), 2 a single choice, 3 an X
    // question handed in wrong and answered again the next hour.
    QStringList bank = freshBank();
    bank << QStringLiteral("insert into tCateList values (1, 1, 6, '', 1), (2, 1, 1, '', 2), (3, 1, 6, '', 3)")
         << QStringLiteral("update tQue set cateListId = queId, answer = 'ABCD'");
    QStringList machineOne = bank;
    // An older program journaled every tick of question 1.
    machineOne << QStringLiteral("insert into tQueLog (queId, type, userStatus, userAnswer, userTime) values "
                                 "(1, '001', '2', ' A', '%1'), (1, '001', '2', ' A B', '%2'), "
                                 "(1, '001', '2', ' A B C', '%3'), (1, '001', '3', ' A B C D', '%4'), "
                                 "(2, '001', '2', 'B', '%1'), (2, '001', '3', 'A', '%2'), "
                                 "(3, '001', '2', ' A B', '%1'), (3, '001', '3', ' A B C D', '%5')")
                      .arg(at(0), at(4), at(8), at(12), at(3000));
    QCOMPARE(synchronise(QStringLiteral("mac-1"), machineOne), QString::fromUtf8(kDone));
    QCOMPARE(kept(*m_server, QLatin1String(kUser)).size(), 8);

    QString error;
    QVERIFY2(m_folder->openBank(QStringLiteral("MedicalDB.db"), bank, &error), qPrintable(error));
    TestStore::shared()->setDBPath(m_folder->path());
    SyncProgram::setUser(QStringLiteral("mac-2"), QLatin1String(kUser));
    const std::unique_ptr<DataSynchronizationDialog> dialog(SyncProgram::startDialog());
    QCOMPARE(finish(dialog.get()), QString::fromUtf8(kDone));

    const std::shared_ptr<ReviewSchedule> schedule = TestStore::shared()->reviewBook().schedule();
    QVERIFY(schedule);
    // Handed in right: as on machine one, nothing to review.
    QVERIFY(!schedule->contains(1));
    QCOMPARE(JobsBank::one("select userStatus||'|'||userAnswer from tQue where queId=1"), QStringLiteral("3| A B C D"));
    // Each answer to a single choice counts; so does an X answer handed in
    // and another long after.
    ReviewItem two, three;
    QVERIFY(schedule->item(2, two));
    QCOMPARE(two.reviews, 2);
    QVERIFY(schedule->item(3, three));
    QCOMPARE(three.reviews, 2);
    QCOMPARE(three.lapses, 1);
}

void TstServerSync::futureTimesGoNoFurtherThanTheServer()
{
    startServer(true);
    QStringList rows = freshBank();
    rows << "insert into tQueLog (queId, type, userStatus, userAnswer, userTime, userNote, userFav) values "
            "(1, '001', '3', 'A', '2030-01-01 08:00:00:000', '', '0'), (2, '004', '', '', '9999-12-31 08:00:00:000', '', '')"
         << "update tQue set userNote = 'from the future' where queId = 2";
    QCOMPARE(synchronise(QStringLiteral("mac-1"), rows), QString::fromUtf8(kDone));

    // This computer's clock is far ahead: only the server's reply bounds
    // what a download may claim.
    StoreClock::setFixedNow(QDateTime(QDate(2031, 1, 1), QTime(0, 0)));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    QCOMPARE(synchronise(QStringLiteral("mac-2"), freshBank()), QString::fromUtf8(kDone));
    const QDateTime after = QDateTime::currentDateTime().addSecs(2);
    StoreClock::useSystemClock();
    const QDateTime applied = StoreClock::parseAnswerTime(JobsBank::one("select userTime from tQue where queId = 1"));
    QVERIFY2(applied >= before && applied <= after, qPrintable(applied.toString(Qt::ISODate)));
    QCOMPARE(JobsBank::one("select userNote from tQue where queId = 2"), QStringLiteral("from the future"));

    // A note written here afterwards stays, even when everything is
    // downloaded again.
    QCOMPARE(TestStore::shared()->updateQueNote(2, QStringLiteral("mine")), 0);
    SyncProgram::setUser(QStringLiteral("mac-2"), QLatin1String(kUser));
    const std::unique_ptr<DataSynchronizationDialog> again(SyncProgram::startDialog());
    QCOMPARE(finish(again.get()), QString::fromUtf8(kDone));
    QCOMPARE(JobsBank::one("select userNote from tQue where queId = 2"), QStringLiteral("mine"));
}

void TstServerSync::changesMadeHereSinceTheLastRunStay()
{
    startServer(true);
    // Machine one answers and writes a note at ten.
    QStringList rows = freshBank();
    rows << "insert into tQueLog (queId, type, userStatus, userAnswer, userTime, userNote, userFav) values "
            "(1, '001', '2', 'A', '2024-06-01 10:00:00:000', '', '0'), (2, '004', '', '', '2024-06-01 10:00:00:000', '', '')"
         << "update tQue set userNote = 'theirs' where queId = 2";
    QCOMPARE(synchronise(QStringLiteral("mac-1"), rows), QString::fromUtf8(kDone));
    // Machine two changed both at eleven and has not synchronised since.
    rows = freshBank();
    rows << "insert into tQueLog (queId, type, userStatus, userAnswer, userTime, userNote, userFav) values "
            "(1, '001', '3', 'C', '2024-06-01 11:00:00:000', '', '0'), (2, '004', '', '', '2024-06-01 11:00:00:000', '', '')"
         << "update tQue set userStatus = '3', userAnswer = 'C', userTime = '2024-06-01 11:00:00:000', userNote = '' "
            "where queId = 1"
         << "update tQue set userNote = 'mine' where queId = 2";
    QCOMPARE(synchronise(QStringLiteral("mac-2"), rows), QString::fromUtf8(kDone));
    QCOMPARE(JobsBank::one("select userStatus || userAnswer from tQue where queId = 1"), QStringLiteral("3C"));
    QCOMPARE(JobsBank::one("select userNote from tQue where queId = 2"), QStringLiteral("mine"));
}

// A section cleared on one computer is cleared on every computer of the
// account after their next 数据同步, and on one that starts afresh.
void TstServerSync::aClearingReachesEveryComputer()
{
    startServer(true);
    // Section 100: questions 1 to 3 (A1, key C).
    const QStringList section{
        "insert into sysConfig values ('sysKeMu', '301', '')",
        "insert into tCate (cateId, cateName, faId, ord) values (1, 'S', 0, 1), (10, 'C', 1, 1), (100, 'X', 10, 1)",
        "insert into tCateList values (1, 100, 1, '', 1)",
        "insert into tQue (queId, cateListId, queText, answer, IsDel) values (1, 1, 'q1', 'C', '0'), "
        "(2, 1, 'q2', 'C', '0'), (3, 1, 'q3', 'C', '0')"};
    const QString state = QStringLiteral("select group_concat(queId || ':' || userStatus || ifnull(userAnswer, '') || "
                                         "ifnull(userNote, '') || userFav, ' ') from tQue");
    const auto scheduled = [] {
        const std::shared_ptr<ReviewSchedule> schedule = TestStore::shared()->reviewBook().schedule();
        return schedule ? schedule->questionIds().size() : -1;
    };

    // A: a wrong answer, a right one, a note and a favourite, as the cells write them.
    SqliteClass* store = TestStore::shared();
    StoreClock::setFixedNow(QDateTime::currentDateTime().addSecs(-600));
    QVERIFY(openComputer(QStringLiteral("a"), section));
    QCOMPARE(store->updateQueAnswer(1, QStringLiteral(" A"), QStringLiteral("2"), QStringLiteral("001")), 0);
    QVERIFY(store->reviewBook().noteAnswer(1, false));
    QCOMPARE(store->updateQueAnswer(2, QStringLiteral(" C"), QStringLiteral("3"), QStringLiteral("001")), 0);
    QCOMPARE(store->updateQueNote(2, QStringLiteral("笔记")), 0);
    QCOMPARE(store->updateQueFav(3, 1), 0);
    StoreClock::useSystemClock();
    QCOMPARE(synchroniseOpen(QStringLiteral("mac-a")), QString::fromUtf8(kDone));

    // B takes them.
    QVERIFY(openComputer(QStringLiteral("b"), section));
    QCOMPARE(synchroniseOpen(QStringLiteral("mac-b")), QString::fromUtf8(kDone));
    QCOMPARE(JobsBank::one(state), QStringLiteral("1:2 A0 2:3 C笔记0 3:01"));
    QCOMPARE(scheduled(), 1);

    // A clears the section, and synchronises.
    QVERIFY(openComputer(QStringLiteral("a"), section));
    QCOMPARE(store->clearCateRecords(QStringLiteral("1,1,1"), 100), 0);
    QCOMPARE(scheduled(), 0);
    QCOMPARE(synchroniseOpen(QStringLiteral("mac-a")), QString::fromUtf8(kDone));
    QCOMPARE(JobsBank::one(state), QStringLiteral("1:00 2:00 3:00"));

    // B's next run clears them there: nothing answered, noted, favoured or due.
    QVERIFY(openComputer(QStringLiteral("b"), section));
    QCOMPARE(synchroniseOpen(QStringLiteral("mac-b")), QString::fromUtf8(kDone));
    QCOMPARE(JobsBank::one(state), QStringLiteral("1:00 2:00 3:00"));
    QCOMPARE(scheduled(), 0);

    // A computer that starts afresh (a reinstall, 重新下载) gets them cleared.
    QVERIFY(openComputer(QStringLiteral("c"), section));
    QCOMPARE(synchroniseOpen(QStringLiteral("mac-c")), QString::fromUtf8(kDone));
    QCOMPARE(JobsBank::one(state), QStringLiteral("1:00 2:00 3:00"));
    QCOMPARE(scheduled(), 0);
}

// An answer judged against a faulty key on one computer is judged by the
// corrected key on a computer that has it, whatever verdict it came with.
void TstServerSync::aVerdictIsTheBanksOwnEverywhere()
{
    startServer(true);
    const auto bank = [](const char* key) {
        return QStringList{"insert into sysConfig values ('sysKeMu', '301', '')",
                           "insert into tCateList values (1, 100, 1, '', 1), (2, 100, 6, '', 2)",
                           QStringLiteral("insert into tQue (queId, cateListId, queText, answer, IsDel) values "
                                          "(1, 1, 'q1', '%1', '0'), (2, 2, 'q2', 'AB', '0')").arg(QLatin1String(key))};
    };
    // A's key for question 1 is A: its answer C stands wrong there; the
    // multiple choice is judged alike everywhere.
    StoreClock::setFixedNow(QDateTime::currentDateTime().addSecs(-600));
    QVERIFY(openComputer(QStringLiteral("a"), bank("A")));
    QCOMPARE(TestStore::shared()->updateQueAnswer(1, QStringLiteral(" C"), QStringLiteral("2"), QStringLiteral("001")), 0);
    QCOMPARE(TestStore::shared()->updateQueAnswer(2, QStringLiteral(" B A"), QStringLiteral("3"), QStringLiteral("001")), 0);
    StoreClock::useSystemClock();
    QCOMPARE(synchroniseOpen(QStringLiteral("mac-a")), QString::fromUtf8(kDone));

    // B downloaded the corrected subject (key C).
    QVERIFY(openComputer(QStringLiteral("b"), bank("C")));
    QCOMPARE(synchroniseOpen(QStringLiteral("mac-b")), QString::fromUtf8(kDone));
    QCOMPARE(JobsBank::rows("select queId || ':' || userStatus || userAnswer from tQue order by queId"),
             QStringList({"1:3 C", "2:3 B A"}));
    const std::shared_ptr<ReviewSchedule> schedule = TestStore::shared()->reviewBook().schedule();
    QVERIFY(schedule);
    QVERIFY(!schedule->contains(1));
}

QTEST_MAIN(TstServerSync)
void TstServerSync::stopEndsWhileARequestRuns_data()
{
    QTest::addColumn<bool>("inTheStore");

    // Its body stops half-way: the worker waits on the client.
    QTest::newRow("waiting for a body") << false;
    // The store is locked by another: the worker waits on the store.
    QTest::newRow("waiting for the store") << true;
}

void TstServerSync::stopEndsWhileARequestRuns()
{
    QFETCH(bool, inTheStore);

    QTemporaryDir data;
    QVERIFY(data.isValid());
    ServerProcess server(data.path());
    const QString password = server.addUser(QLatin1String(kUser));
    QVERIFY(!password.isEmpty());
    QVERIFY(server.start(0));
    QByteArray request("POST /recInput.php HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\nkeMu=301&data=");
    QSqlDatabase db;
    if (inTheStore) {
        httplib::Client client("127.0.0.1", server.port());
        const auto login = client.Post("/client/login.php", ServerFixture::form({{"mobi", QLatin1String(kUser)}, {"password", password}}).toStdString(),
                                       "application/x-www-form-urlencoded");
        QVERIFY(login);
        const QByteArray token = QJsonDocument::fromJson(QByteArray::fromStdString(login->body)).object().value("token").toString().toLatin1();
        QVERIFY(!token.isEmpty());
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
        db.setDatabaseName(QDir(data.path()).filePath(QStringLiteral("kestrova-server.db")));
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("begin exclusive")));
        const QByteArray body = ServerFixture::form({{"type", "client"}, {"macId", "m"}, {"keMu", "301"}, {"mobi", QLatin1String(kUser)}, {"IDCard", ""},
                                                     {"data", "<root><Table Table_Name=\"tQueLog\"><TableDataList id=\"1\"><queId>1</queId>"
                                                              "</TableDataList></Table></root>"}});
        request = "POST /recInput.php HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token
                  + "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " + QByteArray::number(body.size())
                  + "\r\n\r\n" + body;
    }
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(server.port()));
    QVERIFY(socket.waitForConnected(30000));
    socket.write(request);
    QVERIFY(socket.waitForBytesWritten(30000));
    QTest::qWait(500);
    // The store waits 10 s for a lock; the stop, 5 s for a request.
    QVERIFY(server.stopWithin(8000));
    if (db.isOpen()) {
        QSqlQuery(db).exec(QStringLiteral("rollback"));
        db.close();
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
}

#include "tst_serversync.moc"
