#include "PgCluster.h"
#include "RecordDownload.h"
#include "RecordService.h"
#include "ServerContext.h"
#include "ServerFixture.h"
#include "SqlRecordStore.h"
#include "SqlRunner.h"
#include "StorageMigrations.h"
#include "Storage.h"
#include "ReadAndWriteAddDataXML.h"
#include "SyncTableData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHostAddress>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QtTest>

#include <httplib.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <ctime>
#include <thread>
#include <vector>

namespace {

// One program per store, so that the two run side by side.
const bool kPostgres = KESTROVA_TEST_POSTGRES;
const char kPhone[] = "13800000001";
const char kOther[] = "13900000002";

QJsonObject jsonOf(const ServerFixture::Reply& reply)
{
    return QJsonDocument::fromJson(reply.body).object();
}

QString row(qint64 id, int queId, const QString& answer, const QString& note = QString())
{
    return QStringLiteral("<TableDataList id=\"%1\"><queId>%2</queId><type>001</type><userStatus>3</userStatus>"
                          "<userAnswer>%3</userAnswer><userTimer>2024-03-05 07:08:09:045</userTimer>"
                          "<userNote>%4</userNote><userFav>0</userFav></TableDataList>")
        .arg(id)
        .arg(queId)
        .arg(answer.toHtmlEscaped(), note.toHtmlEscaped());
}

QString document(const QStringList& rows)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><root><Table Table_Name=\"tQueLog\">") +
           rows.join(QString()) + QStringLiteral("</Table></root>");
}

ServerFixture::Fields fields(const QString& key, const QString& value, const QString& phone = QLatin1String(kPhone),
                             const QString& subject = QStringLiteral("301"), const QString& machine = QStringLiteral("mac-1"))
{
    return {{"type", "client"}, {"macId", machine}, {"keMu", subject}, {key, value}, {"mobi", phone}, {"IDCard", ""}};
}

// A download's path and query, for one machine from `since`.
QString recordsPath(const QString& since, const QString& machine, const QString& subject = QStringLiteral("301"))
{
    QUrlQuery query;
    for (const auto& f : fields("sysTime", since, QLatin1String(kPhone), subject, machine))
        query.addQueryItem(f.first, QString::fromLatin1(QUrl::toPercentEncoding(f.second)));
    return QStringLiteral("/getRec.php?") + query.toString(QUrl::FullyEncoded);
}

// The test's own connection to a server's PostgreSQL database.
QSqlDatabase pgSession(const QString& url, const QString& name)
{
    const QUrl address(url);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(QUrlQuery(address).queryItemValue(QStringLiteral("host")));
    db.setUserName(address.userName());
    db.setDatabaseName(address.path().mid(1));
    db.open();
    return db;
}

// The test's own connection to a server's store: its PostgreSQL database,
// or its SQLite file in `dataDir`.
QSqlDatabase storeSession(const QString& url, const QString& dataDir, const QString& name)
{
    if (kPostgres)
        return pgSession(url, name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QDir(dataDir).filePath(QStringLiteral("kestrova-server.db")));
    db.open();
    return db;
}

// "id|queId|answer|note" of each row of a download.
QStringList downloaded(const ServerFixture::Reply& reply)
{
    ReadAndWriteAddDataXML xml;
    QList<SyncTableData*> entries;
    if (reply.status != 200 || xml.parseSyncXml(QString::fromUtf8(reply.body), entries) < 0)
        return {QStringLiteral("<status %1>").arg(reply.status)};
    QStringList out;
    for (const SyncTableData* e : entries)
        for (const SyncRow& r : e->rows)
            out << QStringList{r.serial, r.questionId, r.answer, r.note}.join(QLatin1Char('|'));
    qDeleteAll(entries);
    return out;
}

// One request over a socket of its own, from `from` (any address of the
// loopback network), its body sent in pieces while the server takes them:
// the reply's status; -2 when the server closed the connection without a
// reply, 0 when none came within ten seconds.
int exchange(int port, const QByteArray& head, const QList<QByteArray>& pieces = {},
             const QString& from = QStringLiteral("127.0.0.1"))
{
    QTcpSocket socket;
    if (!socket.bind(QHostAddress(from)))
        return -1;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!socket.waitForConnected(30000))
        return -1;
    socket.write(head);
    socket.waitForBytesWritten(2000);
    for (const QByteArray& piece : pieces) {
        if (socket.bytesAvailable() > 0 || socket.state() != QAbstractSocket::ConnectedState)
            break;
        socket.write(piece);
        while (socket.bytesToWrite() > 0 && socket.state() == QAbstractSocket::ConnectedState
               && socket.waitForBytesWritten(2000)) {
        }
        if (socket.bytesToWrite() > 0)
            break;
    }
    QElapsedTimer timer;
    timer.start();
    while (!socket.canReadLine() && socket.state() == QAbstractSocket::ConnectedState && timer.elapsed() < 60000)
        socket.waitForReadyRead(100);
    const QByteArray line = socket.canReadLine() ? socket.readLine() : QByteArray();
    if (line.startsWith("HTTP/1.1 "))
        return line.mid(9, 3).toInt();
    return socket.state() == QAbstractSocket::ConnectedState ? 0 : -2;
}

// A chunked body of `total` bytes in pieces of 64 KiB.
QList<QByteArray> chunked(int total)
{
    QList<QByteArray> pieces;
    for (int sent = 0; sent < total; sent += 65536)
        pieces << QByteArray("10000\r\n") + QByteArray(65536, 'a') + QByteArray("\r\n");
    pieces << QByteArray("0\r\n\r\n");
    return pieces;
}

// The server's end of a loopback connection whose client end is at
// `clientPort`: the fixture's server runs in this process; -1 when none.
int serverEndOf(int serverPort, quint16 clientPort)
{
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_in local{};
        sockaddr_in peer{};
        socklen_t localSize = sizeof(local);
        socklen_t peerSize = sizeof(peer);
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 || local.sin_family != AF_INET
            || ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
            continue;
        if (ntohs(local.sin_port) == serverPort && ntohs(peer.sin_port) == clientPort)
            return fd;
    }
    return -1;
}

// A reply's head and, for a chunked one, the size of each chunk and the
// body they carry; read as raw HTTP, which the library's client hides.
struct RawReply
{
    QByteArray head;
    QList<int> chunks;
    QByteArray body;
};

RawReply rawGet(int port, const QString& pathAndQuery, const QByteArray& token)
{
    RawReply out;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!socket.waitForConnected(30000))
        return out;
    socket.write("GET " + pathAndQuery.toLatin1() + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\nAuthorization: Bearer " +
                 token + "\r\n\r\n");
    QByteArray all;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(60000))
        all += socket.readAll();
    all += socket.readAll();
    const int split = all.indexOf("\r\n\r\n");
    if (split < 0)
        return out;
    out.head = all.left(split);
    QByteArray rest = all.mid(split + 4);
    if (!out.head.toLower().contains("transfer-encoding: chunked")) {
        out.body = rest;
        return out;
    }
    for (;;) {
        const int line = rest.indexOf("\r\n");
        bool ok = false;
        const int size = rest.left(line).toInt(&ok, 16);
        if (line < 0 || !ok || size == 0)
            break;
        out.chunks << size;
        out.body += rest.mid(line + 2, size);
        rest = rest.mid(line + 2 + size + 2);
    }
    return out;
}

} // namespace

// The record, login and feedback routes of kestrova-server, on one store.
class TstServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void uploadAndDownload();
    void portTakenIsRefused();
    void recordsStoredMeanwhile();
    void uploadTwiceChangesNothing();
    void concurrentUploadsAllKept();
    void userTimerKeptWhateverTheZone();
    void largeUploadAccepted();
    void uploadFormDecoded_data();
    void uploadFormDecoded();
    void accountRowLimit();
    void oneKeyKeepsItsNewestRows();
    void rowFigureFollowsEveryWrite_data();
    void rowFigureFollowsEveryWrite();
    void rowFigureCountedFromRowsStoredBefore();
    void sqliteWritesOnOneThread();
    void sqliteLogCopiedBesideTheWriter();
    void largeDownloadInPages();
    void foldersNotThereYet_data();
    void foldersNotThereYet();
    void downloadReadsToWhereItStarted();
    void recordsOutliveARestart();
    void secondStartSaysNothing();
    void tokens_data();
    void tokens();
    void refusedDocuments_data();
    void refusedDocuments();
    void overlongSubjectOrMachineRefused();
    void injectionTextsKeptLiterally();
    void bodyOverTheCap();
    void bodiesOverTheCapHoweverFramed_data();
    void bodiesOverTheCapHoweverFramed();
    void slowSocketsBesideANormalClient();
    void unsafePaths_data();
    void unsafePaths();
    void loginLimited();
    void feedbackKeptAndLimited();
    void installReportKeptOnce();
    void plainRequestsWhenAllowed();
    void slowClientCut();
    void tlsThroughTheGate();
    void keptOpenRepliesNotHeldBack();
    void databaseRestart_data();
    void databaseRestart();
    void failedStatementEndsItsTransaction();
    void lostConnectionRunsOnceMore_data();
    void lostConnectionRunsOnceMore();
    void publishedSubjects();
    void importCodeKeepsRecordsWithItsSubject_data();
    void importCodeKeepsRecordsWithItsSubject();
    void twoServersOneDatabase();
    void serversStartingTogether();
    void uploadInFlightThroughAnotherServer();
    void uploadsInFlightHoldTheHorizon();

private:
    ServerSettings settings();
    void startServer(const ServerSettings& s);
    // A second server on the same store, beside m_server; null when it
    // does not start.
    std::unique_ptr<ServerFixture> startBeside(const ServerSettings& s);
    QString upload(const QString& doc, const QByteArray& token, const QString& phone = QLatin1String(kPhone));
    QStringList download(const QByteArray& token, const QString& since = QStringLiteral("0"),
                         const QString& machine = QStringLiteral("mac-1"));
    // The rows `account` keeps, as the store's own figure and as counted.
    QPair<qint64, qint64> rowFigure(const ServerSettings& s, qint64 account);

    PgCluster* m_cluster = nullptr;
    bool m_clusterUp = false;
    QString m_clusterError;
    ServerFixture* m_server = nullptr;
};

void TstServer::initTestCase()
{
    m_cluster = new PgCluster;
    if (!kPostgres)
        return;
    if (PgCluster::binFolder().isEmpty())
        m_clusterError = QStringLiteral("PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)");
    else
        m_clusterUp = m_cluster->start(&m_clusterError);
}

ServerSettings TstServer::settings()
{
    if (!kPostgres)
        return ServerFixture::settings();
    QString error;
    const QString url = m_cluster->newDatabase(&error);
    if (!error.isEmpty())
        qWarning() << error;
    return ServerFixture::settings(url);
}

void TstServer::init()
{
    if (kPostgres && !m_clusterUp) {
        if (PgCluster::binFolder().isEmpty())
            QSKIP(qPrintable(QStringLiteral("skipped on PostgreSQL: ") + m_clusterError));
        QFAIL(qPrintable(QStringLiteral("the PostgreSQL cluster did not start: ") + m_clusterError));
    }
}

// A second server on a port one already listens on must not start: sharing
// the port, the kernel would split the students' requests between two
// stores without a word.
void TstServer::portTakenIsRefused()
{
    ServerFixture first(ServerFixture::settings());
    QString error;
    QVERIFY2(first.start(&error), qPrintable(error));
    ServerSettings same = ServerFixture::settings();
    same.listenPort = first.port();
    ServerFixture second(same);
    QVERIFY(!second.start(&error));
    QVERIFY2(error.contains(QStringLiteral("无法监听")), qPrintable(error));
    QCOMPARE(first.get(QStringLiteral("/ping")).status, 200);
}

void TstServer::startServer(const ServerSettings& s)
{
    delete m_server;
    m_server = new ServerFixture(s);
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
}

std::unique_ptr<ServerFixture> TstServer::startBeside(const ServerSettings& s)
{
    auto other = std::make_unique<ServerFixture>(s);
    QString error;
    if (!other->start(&error)) {
        qWarning().noquote() << error;
        return nullptr;
    }
    return other;
}

void TstServer::cleanup()
{
    delete m_server;
    m_server = nullptr;
}

void TstServer::cleanupTestCase()
{
    delete m_cluster;
    m_cluster = nullptr;
}

QString TstServer::upload(const QString& doc, const QByteArray& token, const QString& phone)
{
    const auto reply = m_server->post(QStringLiteral("/recInput.php"), ServerFixture::form(fields("data", doc, phone)), token);
    if (reply.status != 200)
        return QStringLiteral("HTTP %1").arg(reply.status);
    const QJsonObject o = jsonOf(reply);
    return o.value(QStringLiteral("status")).toString() == QLatin1String("Y") ? QStringLiteral("Y")
                                                                             : o.value(QStringLiteral("msg")).toString();
}

QStringList TstServer::download(const QByteArray& token, const QString& since, const QString& machine)
{
    return downloaded(m_server->get(recordsPath(since, machine), token));
}

void TstServer::uploadAndDownload()
{
    startServer(settings());
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    QVERIFY(!token.isEmpty());
    QCOMPARE(download(token), QStringList());

    const auto reply = m_server->post(QStringLiteral("/recInput.php"),
                                      ServerFixture::form(fields("data", document({row(1, 12, "A"), row(2, 13, "B", "笔记")}))), token);
    QCOMPARE(reply.status, 200);
    const QString time = jsonOf(reply).value(QStringLiteral("sysTime")).toString();
    QVERIFY2(time.startsWith(QString::number(QDate::currentDate().year())), qPrintable(time));
    QCOMPARE(download(token), (QStringList{"1|12|A|", "2|13|B|笔记"}));
    // The time given is where the machine's download read up to: another
    // machine finds what came after it, the machine itself not its own.
    QCOMPARE(download(token, time, QStringLiteral("mac-2")), (QStringList{"1|12|A|", "2|13|B|笔记"}));
    QCOMPARE(download(token, time), QStringList());
}

void TstServer::recordsStoredMeanwhile()
{
    startServer(settings());
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    QCOMPARE(upload(document({row(1, 12, "A")}), token), QStringLiteral("Y"));
    // Machine one downloads; machine two uploads; machine one uploads.
    QCOMPARE(download(token), QStringList{"1|12|A|"});
    const auto other = m_server->post(QStringLiteral("/recInput.php"),
                                      ServerFixture::form(fields("data", document({row(1, 20, "X")}), QLatin1String(kPhone),
                                                                 QStringLiteral("301"), QStringLiteral("mac-2"))),
                                      token);
    QCOMPARE(jsonOf(other).value(QStringLiteral("status")).toString(), QStringLiteral("Y"));
    const auto mine = m_server->post(QStringLiteral("/recInput.php"), ServerFixture::form(fields("data", document({row(2, 13, "B")}))),
                                     token);
    const QString time = jsonOf(mine).value(QStringLiteral("sysTime")).toString();
    // Its next download, from the time it was given, has the other's record.
    QCOMPARE(download(token, time), QStringList{"1|20|X|"});
    // A machine that starts afresh gets its own records too.
    QCOMPARE(download(token, QStringLiteral("0")).size(), 3);
}

void TstServer::concurrentUploadsAllKept()
{
    // Uploads that arrive together are written together: each must still
    // be answered for itself, and every record kept once.
    startServer(settings());
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    const int machines = 24;
    const int rows = 30;
    std::atomic<int> accepted{0};
    std::vector<std::thread> threads;
    for (int m = 0; m < machines; ++m) {
        threads.emplace_back([&, m] {
            QStringList all;
            for (int i = 1; i <= rows; ++i)
                all << row(i, m * 100 + i, QStringLiteral("A"));
            const auto reply = m_server->post(
                QStringLiteral("/recInput.php"),
                ServerFixture::form(fields("data", document(all), QLatin1String(kPhone), QStringLiteral("301"),
                                           QStringLiteral("mac-%1").arg(m))),
                token);
            if (reply.status == 200 && jsonOf(reply).value(QStringLiteral("status")).toString() == QLatin1String("Y"))
                ++accepted;
        });
    }
    for (std::thread& t : threads)
        t.join();
    QCOMPARE(accepted.load(), machines);
    const QStringList all = download(token, QStringLiteral("0"), QStringLiteral("reader"));
    QCOMPARE(all.size(), machines * rows);
    QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), machines * rows);
}

void TstServer::userTimerKeptWhateverTheZone()
{
    // 02:30 on the last Sunday of March does not exist in a zone that moves
    // its clocks on then: read as the server's local time it came back as
    // another time, or none. The server passes the text on unchanged.
    const QByteArray zone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    tzset();
    const auto restore = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        tzset();
    });
    startServer(settings());
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    const QString gap = QStringLiteral("2024-03-31 02:30:00:250");
    QString doc = document({row(1, 12, "A")});
    doc.replace(QStringLiteral("2024-03-05 07:08:09:045"), gap);
    QCOMPARE(upload(doc, token), QStringLiteral("Y"));
    const auto reply = m_server->get(recordsPath(QStringLiteral("0"), QStringLiteral("mac-1")), token);
    QCOMPARE(reply.status, 200);
    QVERIFY2(reply.body.contains("<userTimer>" + gap.toUtf8() + "</userTimer>"), reply.body.constData());
}

void TstServer::uploadTwiceChangesNothing()
{
    startServer(settings());
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    const QString doc = document({row(1, 12, "A"), row(2, 13, "B")});
    const auto first = m_server->post(QStringLiteral("/recInput.php"), ServerFixture::form(fields("data", doc)), token);
    const QString time = jsonOf(first).value(QStringLiteral("sysTime")).toString();
    // The client lost the reply and sends the same again.
    QCOMPARE(upload(doc, token), QStringLiteral("Y"));
    QCOMPARE(download(token), (QStringList{"1|12|A|", "2|13|B|"}));
    // The rows sent again kept their first time: nothing new for anyone.
    QCOMPARE(download(token, time, QStringLiteral("mac-2")), QStringList());
    // Another journal's row under a serial already held (an earlier
    // program's second folder, a restored bank) is kept beside it, never in
    // its place; a serial twice in one document keeps its last row.
    const QString other = document({row(2, 13, "D"), row(3, 14, "P"), row(3, 14, "Q")});
    QCOMPARE(upload(other, token), QStringLiteral("Y"));
    const QStringList all{"1|12|A|", "2|13|B|", "3|14|Q|", "2|13|D|"};
    QCOMPARE(download(token), all);
    QCOMPARE(download(token, time, QStringLiteral("mac-2")), (QStringList{"3|14|Q|", "2|13|D|"}));
    // Sent again, it finds its own place; a changed note is the question's
    // note as it is now, and takes the row's place.
    QCOMPARE(upload(other, token), QStringLiteral("Y"));
    QCOMPARE(upload(document({row(1, 12, "A", "n")}), token), QStringLiteral("Y"));
    QCOMPARE(download(token), (QStringList{"2|13|B|", "3|14|Q|", "2|13|D|", "1|12|A|n"}));
}

void TstServer::largeDownloadInPages()
{
    startServer(settings());
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    QStringList rows;
    QStringList expected;
    const int count = 3 * RecordDownload::kPageSize + 500;
    for (int i = 1; i <= count; ++i) {
        rows << row(i, 1000 + i, QStringLiteral("A%1").arg(i), QStringLiteral("笔记 \"%1\" & <b>").arg(i));
        expected << QStringLiteral("%1|%2|A%1|笔记 \"%1\"  b").arg(i).arg(1000 + i);
    }
    QCOMPARE(upload(document(rows), token), QStringLiteral("Y"));

    // The reply goes out a page at a time: no piece holds more than two
    // pages of records, so the server never holds the whole document.
    const RawReply reply = rawGet(m_server->port(), recordsPath(QStringLiteral("0"), QStringLiteral("mac-9")), token);
    QVERIFY2(reply.head.startsWith("HTTP/1.1 200"), reply.head.constData());
    QVERIFY2(reply.chunks.size() >= 3, qPrintable(QStringLiteral("%1 chunks").arg(reply.chunks.size())));
    const int perRecord = reply.body.size() / count + 1;
    for (int size : reply.chunks)
        QVERIFY2(size <= 2 * RecordDownload::kPageSize * perRecord, qPrintable(QString::number(size)));
    // The same document as a whole one: read by the program's parser, and
    // byte for byte what the library's own client gets.
    QCOMPARE(downloaded(ServerFixture::Reply{200, reply.body}), expected);
    QCOMPARE(m_server->get(recordsPath(QStringLiteral("0"), QStringLiteral("mac-9")), token).body, reply.body);
}

void TstServer::foldersNotThereYet_data()
{
    QTest::addColumn<QString>("folder");  // "data" or "spool"
    QTest::addColumn<QString>("path");    // under a new temporary folder
    QTest::addColumn<bool>("starts");

    // A reply past 64 KiB went out as its head with none of its body, as
    // a 200, when the folder its file is made in was not there: on
    // PostgreSQL nothing made the data folder.
    QTest::newRow("data folder") << "data" << "new/data" << true;
    QTest::newRow("spool folder") << "spool" << "new/spool" << true;
    // Where no folder can be made the server does not start, and says
    // which one.
    QTest::newRow("spool folder under a file") << "spool" << "file/spool" << false;
}

void TstServer::foldersNotThereYet()
{
    QFETCH(QString, folder);
    QFETCH(QString, path);
    QFETCH(bool, starts);

    QTemporaryDir root;
    QFile file(root.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString where = root.filePath(path);
    ServerSettings s = settings();
    (folder == QLatin1String("data") ? s.dataDir : s.spoolFolder) = where;
    if (!starts) {
        ServerFixture refused(s);
        QString error;
        QVERIFY(!refused.start(&error));
        QVERIFY2(error.contains(where), qPrintable(error));
        return;
    }
    startServer(s);
    QVERIFY(QFileInfo(where).isDir());
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    QCOMPARE(m_server->storeRecords(QLatin1String(kPhone), token, 300), 200);
    const RawReply reply = rawGet(m_server->port(), recordsPath(QStringLiteral("0"), QStringLiteral("mac-9")), token);
    QVERIFY2(reply.head.startsWith("HTTP/1.1 200"), reply.head.constData());
    QCOMPARE(downloaded(ServerFixture::Reply{200, reply.body}).size(), 300);
}

void TstServer::downloadReadsToWhereItStarted()
{
    startServer(settings());
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    qint64 account = 0;
    QByteArray hash;
    QCOMPARE(m_server->context().storage->findAccount(QLatin1String(kPhone), account, hash), Storage::Done);
    auto fromMachine = [&](const QString& machine, const QStringList& rows) {
        const auto reply = m_server->post(QStringLiteral("/recInput.php"),
                                          ServerFixture::form(fields("data", document(rows), QLatin1String(kPhone),
                                                                     QStringLiteral("301"), machine)),
                                          token);
        return jsonOf(reply).value(QStringLiteral("sysTime")).toString();
    };
    QStringList rows;
    for (int i = 1; i <= 25; ++i)
        rows << row(i, 100 + i, QStringLiteral("old"));
    QVERIFY(!fromMachine(QStringLiteral("mac-2"), rows).isEmpty());

    // Machine one's download has sent its first page when machine two
    // changes the note of a record of that page and of one of a later page
    // (a row's note and favourite change in place), and adds one.
    std::unique_ptr<RecordDownload> pages;
    QCOMPARE(m_server->context().records->download(account, QStringLiteral("301"), QStringLiteral("mac-1"),
                                                   QStringLiteral("0"), pages, 10),
             RecordService::Ok);
    QByteArray text;
    QByteArray piece;
    QCOMPARE(pages->next(piece), RecordDownload::Piece);
    text += piece;
    QVERIFY(!fromMachine(QStringLiteral("mac-2"), {row(3, 103, QStringLiteral("old"), QStringLiteral("n")),
                                                   row(20, 120, QStringLiteral("old"), QStringLiteral("n")),
                                                   row(26, 126, QStringLiteral("new"))}).isEmpty());
    RecordDownload::Step step;
    while ((step = pages->next(piece)) == RecordDownload::Piece)
        text += piece;
    QCOMPARE(step, RecordDownload::Finished);
    // Each record once; the changed one not yet sent and the new one come
    // with the next download, from where this one's mark stands.
    QStringList got = downloaded(ServerFixture::Reply{200, text});
    QCOMPARE(got.size(), 24);
    QVERIFY(got.contains(QStringLiteral("3|103|old|")));
    QVERIFY(!got.join(QLatin1Char(',')).contains(QStringLiteral("|120|")));
    const QString mark = fromMachine(QStringLiteral("mac-1"), {row(1, 900, QStringLiteral("mine"))});
    got = download(token, mark);
    got.sort();
    QCOMPARE(got, (QStringList{"20|120|old|n", "26|126|new|", "3|103|old|n"}));
}

void TstServer::largeUploadAccepted()
{
    startServer(settings());
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    QStringList rows;
    for (int i = 1; i <= 2000; ++i)
        rows << row(i, i, QStringLiteral("ABCDE"), QStringLiteral("一条很长的笔记").repeated(5));
    QCOMPARE(upload(document(rows), token), QStringLiteral("Y"));
    QCOMPARE(download(token).size(), 2000);
}

void TstServer::uploadFormDecoded_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("stored");

    // The form as a client may write it: the document is decoded within
    // the body itself.
    const QByteArray before = "type=client&macId=mac-1&keMu=301&mobi=" + QByteArray(kPhone) + "&data=";
    const QByteArray doc = QUrl::toPercentEncoding(document({row(1, 12, "A", "NOTE")}));
    const auto with = [&doc](const QByteArray& note) { return QByteArray(doc).replace("NOTE", note); };
    QTest::newRow("plus is a blank") << before + with("a+b") << QStringList{"1|12|A|a b"};
    QTest::newRow("escaped plus and percent") << before + with("%2B%25") << QStringList{"1|12|A|+%"};
    QTest::newRow("percent without two digits") << before + with("%4g%") << QStringList{"1|12|A|%4g%"};
    QTest::newRow("UTF-8 escaped, lower-case hex") << before + with("%e7%ac%94") << QStringList{"1|12|A|笔"};
    QTest::newRow("document before the other fields")
        << "data=" + with("x") + "&type=client&macId=mac-1&keMu=301&mobi=" + QByteArray(kPhone) << QStringList{"1|12|A|x"};
    QTest::newRow("the first document counts")
        << before + with("first") + "&data=" + with("second") << QStringList{"1|12|A|first"};
    // No field but the document is that long: an overlong one is not read.
    QTest::newRow("overlong subject")
        << "type=client&macId=mac-1&mobi=" + QByteArray(kPhone) + "&keMu=" + QByteArray(5000, '3') + "&data=" + with("x")
        << QStringList();
}

void TstServer::uploadFormDecoded()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, stored);

    startServer(settings());
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    QCOMPARE(m_server->post(QStringLiteral("/recInput.php"), body, token).status, 200);
    QCOMPARE(download(token), stored);
}

// Past its limit an account's uploads are refused with a reason the
// program shows; what it stored before stays, and other accounts go on.
void TstServer::accountRowLimit()
{
    ServerSettings s = settings();
    s.maxRowsPerAccount = 5;
    startServer(s);
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    const QByteArray other = m_server->login(QLatin1String(kOther));
    QCOMPARE(upload(document({row(1, 11, "A"), row(2, 12, "B"), row(3, 13, "C")}), token), QStringLiteral("Y"));
    // Three more would make six.
    const QString refusal = upload(document({row(4, 14, "D"), row(5, 15, "E"), row(6, 16, "F")}), token);
    QVERIFY2(refusal.contains(QStringLiteral("已达上限")) && refusal.contains(QStringLiteral("5")), qPrintable(refusal));
    QCOMPARE(download(token), (QStringList{"1|11|A|", "2|12|B|", "3|13|C|"}));
    // Up to the limit still goes.
    QCOMPARE(upload(document({row(4, 14, "D"), row(5, 15, "E")}), token), QStringLiteral("Y"));
    QCOMPARE(download(token).size(), 5);
    QVERIFY(upload(document({row(6, 16, "F")}), token) != QLatin1String("Y"));
    QCOMPARE(upload(document({row(1, 11, "A"), row(2, 12, "B"), row(3, 13, "C"), row(4, 14, "D"), row(5, 15, "E")}),
                    other, QLatin1String(kOther)),
             QStringLiteral("Y"));

    // The administrator sees who is at the limit.
    QList<QPair<QString, qint64>> rows;
    QCOMPARE(m_server->context().storage->rowsByPhone(rows), Storage::Done);
    QCOMPARE(rows, (QList<QPair<QString, qint64>>{{kPhone, 5}, {kOther, 5}}));
}

// One key sent again and again with other content keeps its first row and
// the newest beside it, never all of them.
void TstServer::oneKeyKeepsItsNewestRows()
{
    startServer(settings());
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    const int times = SqlRecordStore::kRowsPerKey + 20;
    for (int i = 0; i < times; ++i)
        QCOMPARE(upload(document({row(1, 12, QStringLiteral("A%1").arg(i)), row(2 + i, 13, "B")}), token),
                 QStringLiteral("Y"));
    QStringList kept;
    for (const QString& r : download(token)) {
        if (r.startsWith(QLatin1String("1|")))
            kept << r.section(QLatin1Char('|'), 2, 2);
    }
    kept.sort();
    QStringList expected{QStringLiteral("A0")};
    for (int i = times - SqlRecordStore::kRowsPerKey + 1; i < times; ++i)
        expected << QStringLiteral("A%1").arg(i);
    expected.sort();
    QCOMPARE(kept, expected);
    // The other rows of those uploads are all kept.
    QCOMPARE(download(token).size(), SqlRecordStore::kRowsPerKey + times);
}

QPair<qint64, qint64> TstServer::rowFigure(const ServerSettings& s, qint64 account)
{
    QPair<qint64, qint64> out{-1, -1};
    const QString name = QStringLiteral("figure");
    {
        QSqlDatabase db = storeSession(s.databaseUrl, m_server->dataDir(), name);
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT COALESCE((SELECT stored FROM record_counts WHERE account_id = ?), 0) + "
                                     "COALESCE((SELECT SUM(changed) FROM record_count_changes WHERE account_id = ?), 0), "
                                     "(SELECT COUNT(*) FROM records WHERE account_id = ?)"));
        for (int i = 0; i < 3; ++i)
            query.addBindValue(account);
        if (query.exec() && query.next())
            out = qMakePair(query.value(0).toLongLong(), query.value(1).toLongLong());
        else
            qWarning().noquote() << query.lastError().text();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

// The figure an upload checks the account's limit against follows every
// kind of write, however rows are sent again, changed, kept beside
// another's or pruned; another account's rows stay its own.
void TstServer::rowFigureFollowsEveryWrite_data()
{
    QTest::addColumn<QList<QStringList>>("uploads");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<qint64>("kept");

    const QStringList three{row(1, 11, "A"), row(2, 12, "B"), row(3, 13, "C")};
    QTest::newRow("new rows") << QList<QStringList>{three} << qint64(1000000) << false << qint64(3);
    QTest::newRow("the same rows again") << QList<QStringList>{three, three, three} << qint64(1000000) << false << qint64(3);
    QTest::newRow("a note changed") << QList<QStringList>{three, {row(1, 11, "A", "笔记")}} << qint64(1000000) << false
                                    << qint64(3);
    QTest::newRow("a key twice in one document")
        << QList<QStringList>{{row(1, 11, "A"), row(1, 11, "A", "x"), row(2, 12, "B")}} << qint64(1000000) << false << qint64(2);
    QTest::newRow("another journal's row under a key")
        << QList<QStringList>{three, {row(1, 11, "D")}, {row(1, 11, "D")}} << qint64(1000000) << false << qint64(4);
    QList<QStringList> many;
    for (int i = 0; i < SqlRecordStore::kRowsPerKey + 5; ++i)
        many << QStringList{row(1, 11, QStringLiteral("A%1").arg(i))};
    QTest::newRow("rows beside a key pruned") << many << qint64(1000000) << false << qint64(SqlRecordStore::kRowsPerKey);
    QTest::newRow("an upload refused at the limit")
        << QList<QStringList>{three, {row(4, 14, "D"), row(5, 15, "E"), row(6, 16, "F")}} << qint64(5) << false
        << qint64(3);
    QStringList large;
    for (int i = 1; i <= 2 * RecordService::kBatchRows + 500; ++i)
        large << row(i, i % 50, "A");
    large << row(1, 1, "A") << row(2, 2, "A", "x");
    QTest::newRow("a document of several batches, keys again in later ones")
        << QList<QStringList>{large} << qint64(1000000) << false << qint64(2 * RecordService::kBatchRows + 500);
    QTest::newRow("the account removed") << QList<QStringList>{three} << qint64(1000000) << true << qint64(0);
}

void TstServer::rowFigureFollowsEveryWrite()
{
    QFETCH(QList<QStringList>, uploads);
    QFETCH(qint64, limit);
    QFETCH(bool, removed);
    QFETCH(qint64, kept);

    ServerSettings s = settings();
    s.maxRowsPerAccount = limit;
    startServer(s);
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    const QByteArray other = m_server->login(QLatin1String(kOther));
    QCOMPARE(upload(document({row(1, 11, "A"), row(2, 12, "B")}), other, QLatin1String(kOther)), QStringLiteral("Y"));
    for (const QStringList& rows : qAsConst(uploads))
        upload(document(rows), token);
    Storage& storage = *m_server->context().storage;
    qint64 account = 0;
    qint64 otherAccount = 0;
    QByteArray hash;
    QCOMPARE(storage.findAccount(QLatin1String(kPhone), account, hash), Storage::Done);
    QCOMPARE(storage.findAccount(QLatin1String(kOther), otherAccount, hash), Storage::Done);
    if (removed)
        QCOMPARE(storage.removeAccount(QLatin1String(kPhone)), Storage::Done);
    QCOMPARE(rowFigure(s, account), qMakePair(kept, kept));
    QCOMPARE(rowFigure(s, otherAccount), qMakePair(qint64(2), qint64(2)));
    // However many uploads noted their changes, the uploads that follow
    // settle them into the figure: the limit's read finds only a few.
    const QString name = QStringLiteral("notes");
    {
        QSqlDatabase db = storeSession(s.databaseUrl, m_server->dataDir(), name);
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM record_count_changes")) && query.next());
        QVERIFY2(query.value(0).toInt() <= 8, qPrintable(query.value(0).toString()));
    }
    QSqlDatabase::removeDatabase(name);
}

// A store that kept rows before the figure existed starts with them counted.
void TstServer::rowFigureCountedFromRowsStoredBefore()
{
    QTemporaryDir data;
    ServerSettings s = settings();
    s.dataDir = data.path();
    const QList<QStringList> steps = StorageMigrations::steps(kPostgres);
    const QString name = QStringLiteral("before");
    {
        QSqlDatabase db = storeSession(s.databaseUrl, data.path(), name);
        QSqlQuery query(db);
        // The schema as the release before left it.
        QVERIFY2(query.exec(QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)")),
                 qPrintable(query.lastError().text()));
        const int counted = int(std::find_if(steps.cbegin(), steps.cend(), [](const QStringList& step) {
                                    return step.join(QLatin1Char(';')).contains(QStringLiteral("TABLE record_counts"));
                                }) - steps.cbegin());
        for (int i = 0; i < counted; ++i) {
            for (const QString& statement : steps.at(i))
                QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
            QVERIFY(query.exec(QStringLiteral("INSERT INTO schema_version (version) VALUES (%1)").arg(i + 1)));
        }
        QVERIFY(!db.tables().contains(QStringLiteral("record_counts")));
        for (int serial = 1; serial <= 5; ++serial)
            QVERIFY2(query.exec(QStringLiteral("INSERT INTO records VALUES (%1, '301', 'mac-1', %2, '12', '001', '3', 'A', "
                                               "'', '', '0', '2026-01-01 00:00:00.000', '')")
                                    .arg(serial <= 3 ? 7 : 9)
                                    .arg(serial)),
                     qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(name);
    startServer(s);
    QCOMPARE(rowFigure(s, 7), qMakePair(qint64(3), qint64(3)));
    QCOMPARE(rowFigure(s, 9), qMakePair(qint64(2), qint64(2)));
    // And goes on from there: one row again, one new.
    StoredRecord again;
    again.machine = QStringLiteral("mac-1");
    again.serial = 1;
    again.queId = QStringLiteral("12");
    again.type = QStringLiteral("001");
    again.userStatus = QStringLiteral("3");
    again.userAnswer = QStringLiteral("A");
    StoredRecord added = again;
    added.serial = 6;
    QCOMPARE(m_server->context().storage->storeRecords(7, QStringLiteral("301"), {again, added},
                                                       QStringLiteral("2026-01-02 00:00:00.000")),
             Storage::Done);
    QCOMPARE(rowFigure(s, 7), qMakePair(qint64(4), qint64(4)));
}

// SQLite's writes go to one thread of the store's, whatever thread asks:
// its connection's pages stay cached, as no other connection writes
// between its transactions. Each caller gets the outcome of the
// transaction its write went in, and none after the store has ended
// its writes.
void TstServer::sqliteWritesOnOneThread()
{
    if (kPostgres)
        QSKIP("PostgreSQL writes on the thread that asks");
    QTemporaryDir data;
    SqlRunner sql(data.path(), QString());
    QString error;
    QVERIFY2(sql.open(&error), qPrintable(error));
    std::mutex mutex;
    QSet<Qt::HANDLE> callers;
    QSet<Qt::HANDLE> writers;
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            {
                std::lock_guard<std::mutex> lock(mutex);
                callers.insert(QThread::currentThreadId());
            }
            for (int i = 0; i < 25; ++i) {
                // Every fifth write of the last thread fails, and takes
                // its transaction with it.
                const bool fails = t == 7 && i % 5 == 0;
                const auto outcome = sql.dialect().writeTogether(sql, 1, [&]() {
                    {
                        std::lock_guard<std::mutex> lock(mutex);
                        writers.insert(QThread::currentThreadId());
                    }
                    const auto written = sql.exec(QStringLiteral("INSERT INTO feedback (kind, content, detail, received_at) "
                                                                 "VALUES ('t', ?, '', '')"),
                                                  {QStringLiteral("%1-%2").arg(t).arg(i)});
                    return fails ? SqlRunner::Unavailable : written;
                });
                if (outcome == SqlRunner::Done)
                    ++done;
                else
                    ++failed;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    QCOMPARE(writers.size(), 1);
    QVERIFY(!callers.contains(*writers.cbegin()));
    QVERIFY(failed >= 5);
    qint64 kept = -1;
    QCOMPARE(sql.selectOne(QStringLiteral("SELECT COUNT(*) FROM feedback"), {},
                           [&kept](const QSqlQuery& r) { kept = r.value(0).toLongLong(); }),
             SqlRunner::Done);
    QCOMPARE(kept, qint64(done));
    sql.dialect().endWrites();
    QCOMPARE(sql.dialect().writeTogether(sql, 1, [] { return SqlRunner::Done; }), SqlRunner::Unavailable);
}

// The writer only appends to SQLite's log; another thread copies it into
// the database file, without waiting for the log to reach the size at
// which a committing connection would copy it itself.
void TstServer::sqliteLogCopiedBesideTheWriter()
{
    if (kPostgres)
        QSKIP("PostgreSQL keeps its own log");
    QTemporaryDir data;
    SqlRunner sql(data.path(), QString());
    QString error;
    QVERIFY2(sql.open(&error), qPrintable(error));
    const QString file = data.filePath(QStringLiteral("kestrova-server.db"));
    const qint64 before = QFileInfo(file).size();
    // About 100 pages: far below the 1,000 of a connection's own copying.
    const QString content(1000, QLatin1Char('x'));
    for (int i = 0; i < 400; ++i) {
        QCOMPARE(sql.dialect().writeTogether(sql, 1, [&] {
            return sql.exec(QStringLiteral("INSERT INTO feedback (kind, content, detail, received_at) "
                                           "VALUES ('t', ?, '', '')"),
                            {content + QString::number(i)});
        }),
                 SqlRunner::Done);
    }
    QTRY_VERIFY(QFileInfo(file).size() > before + 300 * 1000);
    sql.dialect().endWrites();
    qint64 kept = -1;
    QCOMPARE(sql.selectOne(QStringLiteral("SELECT COUNT(*) FROM feedback"), {},
                           [&kept](const QSqlQuery& r) { kept = r.value(0).toLongLong(); }),
             SqlRunner::Done);
    QCOMPARE(kept, qint64(400));
}

void TstServer::recordsOutliveARestart()
{
    const ServerSettings s = settings();
    startServer(s);
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    QCOMPARE(upload(document({row(1, 12, "A")}), token), QStringLiteral("Y"));
    m_server->stop();
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
    QCOMPARE(download(token), QStringList{"1|12|A|"});
}

// A start on a store whose schema is up to date says nothing on standard
// error: PostgreSQL's note on the version table, at every start, buried
// what mattered in the service's journal.
void TstServer::secondStartSaysNothing()
{
    QTemporaryDir data;
    ServerSettings s = settings();
    s.dataDir = data.path();
    startServer(s);
    delete m_server;
    m_server = nullptr;
    // The database library writes its notes to the descriptor itself.
    QTemporaryFile said;
    QVERIFY(said.open());
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(said.handle(), 2);
    m_server = new ServerFixture(s);
    QString error;
    const bool started = m_server->start(&error);
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    QVERIFY2(started, qPrintable(error));
    said.seek(0);
    const QByteArray text = said.readAll();
    QVERIFY2(text.isEmpty(), text.constData());
}

void TstServer::tokens_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("status");

    QTest::newRow("none") << "none" << 401;
    QTest::newRow("forged") << "forged" << 401;
    QTest::newRow("expired") << "expired" << 401;
    QTest::newRow("another account's") << "other" << 403;
    QTest::newRow("not a bearer") << "basic" << 401;
}

void TstServer::tokens()
{
    QFETCH(QString, which);
    QFETCH(int, status);

    startServer(settings());
    const QByteArray mine = m_server->login(QLatin1String(kPhone));
    QCOMPARE(upload(document({row(1, 12, "secret")}), mine), QStringLiteral("Y"));
    QByteArray token;
    if (which == QLatin1String("forged")) {
        token = mine;
        token[5] = token[5] == 'A' ? 'B' : 'A';
    } else if (which == QLatin1String("expired")) {
        token = QByteArray(43, 'x');
        qint64 account = 0;
        QByteArray hash;
        QCOMPARE(m_server->context().storage->findAccount(QLatin1String(kPhone), account, hash), Storage::Done);
        QCOMPARE(m_server->context().storage->addToken(account, AccountService::tokenHash(QString::fromLatin1(token)),
                                                       QDateTime::currentDateTimeUtc().addSecs(-1)),
                 Storage::Done);
    } else if (which == QLatin1String("other")) {
        token = m_server->login(QLatin1String(kOther));
    }
    QUrlQuery query;
    for (const auto& f : fields("sysTime", "0"))
        query.addQueryItem(f.first, f.second);
    const QString path = QStringLiteral("/getRec.php?") + query.toString(QUrl::FullyEncoded);
    ServerFixture::Reply reply;
    if (which == QLatin1String("basic")) {
        httplib::Client client("127.0.0.1", m_server->port());
        const auto r = client.Get(path.toStdString().c_str(), {{"Authorization", "Basic " + mine.toStdString()}});
        QVERIFY(r);
        reply = {r->status, QByteArray::fromStdString(r->body)};
    } else {
        reply = m_server->get(path, token);
    }
    QCOMPARE(reply.status, status);
    QVERIFY(!reply.body.contains("secret"));
    QCOMPARE(upload(document({row(2, 12, "overwritten")}), token), QStringLiteral("HTTP %1").arg(status));
    QCOMPARE(download(mine), QStringList{"1|12|secret|"});
}

void TstServer::refusedDocuments_data()
{
    QTest::addColumn<QString>("doc");

    QTest::newRow("malformed") << "<root><Table Table_Name=\"tQueLog\"><TableDataList id=\"1\">";
    QTest::newRow("doctype") << "<?xml version=\"1.0\"?><!DOCTYPE root [<!ENTITY x \"A\">]><root><Table "
                                "Table_Name=\"tQueLog\"><TableDataList id=\"1\"><queId>1</queId><userAnswer>&x;</userAnswer>"
                                "</TableDataList></Table></root>";
    QTest::newRow("unknown field") << document({row(1, 12, "A").replace("<userFav>", "<extra>1</extra><userFav>")});
    QTest::newRow("unknown attribute") << document({row(1, 12, "A").replace("id=\"1\"", "id=\"1\" x=\"2\"")});
    QTest::newRow("unknown table") << document({row(1, 12, "A")}).replace("tQueLog", "tUser");
    QTest::newRow("id not a number") << document({row(1, 12, "A").replace("id=\"1\"", "id=\"1 or 1\"")});
    QTest::newRow("not a root") << "<html><body/></html>";
    QTest::newRow("empty") << "";
    // Wider than the store keeps: one store refused it as unavailable, so
    // the program sent it again for ever, and the other kept it.
    QTest::newRow("type of 17 characters") << document({row(1, 12, "A").replace("<type>001", "<type>00000000000000001")});
    // Numbers that one store kept and the other refused for ever, or that
    // name an id the program never wrote.
    for (const char* id : {"0000000000000000000000000000000000000001", "                                        1",
                           "+000000000000000000000000000000000007", "12 ", "-0"}) {
        QTest::newRow(qPrintable(QStringLiteral("question id \"%1\"").arg(QLatin1String(id))))
            << document({row(1, 12, "A").replace("<queId>12<", QStringLiteral("<queId>%1<").arg(QLatin1String(id)))});
        QTest::newRow(qPrintable(QStringLiteral("row id \"%1\"").arg(QLatin1String(id))))
            << document({row(1, 12, "A").replace("id=\"1\"", QStringLiteral("id=\"%1\"").arg(QLatin1String(id)))});
    }
    // The reader compared each attribute with all before it: a million on
    // one row held a worker for most of an hour.
    {
        QString many = row(1, 12, "A");
        QString attributes;
        attributes.reserve(1000000 * 11);
        for (int i = 0; i < 1000000; ++i)
            attributes += QStringLiteral(" a%1=\"\"").arg(i);
        QTest::newRow("a million attributes") << document({many.insert(many.indexOf(QLatin1Char('>')), attributes)});
        QTest::newRow("two attributes on the root") << document({row(1, 12, "A")}).replace("<root>", "<root a=\"1\" b=\"2\">");
    }
    // The program's question ids are never below zero.
    QTest::newRow("question id -5") << document({row(1, 12, "A").replace("<queId>12<", "<queId>-5<")});
    // One bad row spoils the whole upload, however many good ones were
    // read and written before it.
    QTest::newRow("good rows then a bad one") << document({row(1, 12, "A"), row(2, 13, "B").replace("<queId>13", "<queId>x")});
    {
        QStringList rows;
        for (int i = 1; i <= 2 * RecordService::kBatchRows + 5; ++i)
            rows << row(i, i, QStringLiteral("A"));
        QTest::newRow("two batches then a bad row") << document(rows + QStringList{row(9, 9, "B").replace("<queId>9", "<queId>x")});
        QTest::newRow("two batches then malformed") << document(rows).replace("</root>", "</roo>");
    }
}

void TstServer::refusedDocuments()
{
    QFETCH(QString, doc);

    startServer(settings());
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    QCOMPARE(upload(doc, token), QStringLiteral("数据格式错误"));
    QCOMPARE(download(token), QStringList());
}

void TstServer::overlongSubjectOrMachineRefused()
{
    startServer(settings());
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    const QString longSubject(65, QLatin1Char('3'));
    const QString longMachine(129, QLatin1Char('m'));
    for (const auto& [subject, machine] : {std::make_pair(longSubject, QStringLiteral("mac-1")),
                                           std::make_pair(QStringLiteral("301"), longMachine)}) {
        const auto up = m_server->post(QStringLiteral("/recInput.php"),
                                       ServerFixture::form(fields("data", document({row(1, 12, "A")}), QLatin1String(kPhone),
                                                                  subject, machine)),
                                       token);
        QCOMPARE(up.status, 200);
        QCOMPARE(jsonOf(up).value(QStringLiteral("msg")).toString(), QStringLiteral("数据格式错误"));
        QCOMPARE(m_server->get(recordsPath(QStringLiteral("0"), machine, subject), token).status, 400);
    }
    QCOMPARE(download(token), QStringList());
}

void TstServer::injectionTextsKeptLiterally()
{
    startServer(settings());
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    // And texts that mean something inside an array's text.
    const QStringList texts{"'; DROP TABLE records; --", "\" OR 1=1 --", "x') ; DELETE FROM accounts; --", "\\' %_ \\x00",
                            "NULL", "{1,2},\"3\"}", " 留白 ", "", "a\\\\b\\\"c"};
    QStringList rows;
    for (int i = 0; i < texts.size(); ++i)
        rows << row(i + 1, i + 1, texts.at(i), texts.at(texts.size() - 1 - i));
    QCOMPARE(upload(document(rows), token), QStringLiteral("Y"));
    QStringList expected;
    for (int i = 0; i < texts.size(); ++i)
        expected << QStringLiteral("%1|%1|%2|%3").arg(i + 1).arg(texts.at(i), texts.at(texts.size() - 1 - i));
    QCOMPARE(download(token), expected);
    // The same texts as a subject and a login: no account is found by them.
    const auto reply = m_server->post(QStringLiteral("/client/login.php"),
                                      ServerFixture::form({{"mobi", "1' OR '1'='1"}, {"password", "' OR ''='"}}));
    QCOMPARE(jsonOf(reply).value(QStringLiteral("status")).toInt(), 1);
    QStringList phones;
    m_server->context().storage->accountPhones(phones);
    QCOMPARE(phones, QStringList{QLatin1String(kPhone)});
}

void TstServer::bodyOverTheCap()
{
    ServerSettings s = settings();
    s.maxBodyBytes = 64 * 1024;
    startServer(s);
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    QStringList rows;
    for (int i = 1; i <= 400; ++i)
        rows << row(i, i, QStringLiteral("A"), QStringLiteral("n").repeated(200));
    QCOMPARE(upload(document(rows), token), QStringLiteral("HTTP 413"));
    QCOMPARE(download(token), QStringList());
}

void TstServer::bodiesOverTheCapHoweverFramed_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("bodyBytes");

    const QByteArray chunkedHead("Transfer-Encoding: chunked\r\n\r\n");
    // Read whole before any login: 300 MiB took 2 GB of memory.
    QTest::newRow("chunked, to the login") << QByteArray("POST /client/login.php HTTP/1.1\r\nHost: x\r\n") + chunkedHead
                                           << (4 << 20);
    QTest::newRow("chunked, to the upload") << QByteArray("POST /recInput.php HTTP/1.1\r\nHost: x\r\n") + chunkedHead
                                            << (4 << 20);
    // Read whole by the library before it found no such route.
    QTest::newRow("chunked, to no route") << QByteArray("POST /ping HTTP/1.1\r\nHost: x\r\n") + chunkedHead
                                                        << (4 << 20);
    // Announced and never sent: refused before any of it.
    QTest::newRow("announced, not sent") << QByteArray("POST /recInput.php HTTP/1.1\r\nHost: x\r\nContent-Length: 1000000000\r\n\r\n")
                                         << 0;
}

void TstServer::bodiesOverTheCapHoweverFramed()
{
    QFETCH(QByteArray, head);
    QFETCH(int, bodyBytes);

    ServerSettings s = settings();
    s.maxBodyBytes = 64 * 1024;
    startServer(s);
    const int status = exchange(m_server->port(), head, bodyBytes > 0 ? chunked(bodyBytes) : QList<QByteArray>());
    // 413 (400 where the library reads the body itself), or the
    // connection closed on the rest of the body.
    QVERIFY2(status == 413 || status == 400 || status == -2, qPrintable(QString::number(status)));
    QCOMPARE(m_server->get(QStringLiteral("/ping")).status, 200);
}

void TstServer::slowSocketsBesideANormalClient()
{
    ServerSettings s = settings();
    s.headTimeoutSeconds = 2;
    startServer(s);
    // One address holds sockets that dribble a request head, and more that
    // only connect: far more than the workers.
    std::vector<std::unique_ptr<QTcpSocket>> slow;
    for (int i = 0; i < 96; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        QVERIFY(socket->bind(QHostAddress(QStringLiteral("127.0.0.2"))));
        socket->connectToHost(QHostAddress::LocalHost, quint16(m_server->port()));
        QVERIFY(socket->waitForConnected(30000));
        if (i % 2 == 0) {
            socket->write("GET /ping HTTP/1.1\r\n");
            socket->waitForBytesWritten(1000);
        }
        slow.push_back(std::move(socket));
    }
    // Other addresses are served meanwhile, and so is a client of the same
    // address that sends its request at once.
    for (const char* from : {"127.0.0.1", "127.0.0.3", "127.0.0.2"})
        QCOMPARE(exchange(m_server->port(), "GET /ping HTTP/1.1\r\nHost: x\r\n\r\n", {}, QLatin1String(from)), 200);
    // A socket that has not sent its head is dropped.
    QTcpSocket& last = *slow.back();
    QVERIFY(last.state() == QAbstractSocket::UnconnectedState || last.waitForDisconnected(60000));
}

void TstServer::unsafePaths_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("dot-dot") << "/other/../getRec.php";
    QTest::newRow("encoded dot-dot") << "/other/%2e%2e/getRec.php";
    QTest::newRow("encoded slash") << "/other%2Ffeedback.php?con=x";
    QTest::newRow("encoded backslash") << "/other%5cfeedback.php?con=x";
    QTest::newRow("up to a file") << "/../../etc/passwd";
}

void TstServer::unsafePaths()
{
    QFETCH(QString, path);

    startServer(settings());
    httplib::Client client("127.0.0.1", m_server->port());
    const auto reply = client.Get(path.toStdString().c_str());
    QVERIFY(reply);
    QCOMPARE(reply->status, 400);
    QVERIFY(reply->body.find("root:") == std::string::npos);
}

void TstServer::loginLimited()
{
    ServerSettings s = settings();
    s.loginPerMinute = 3;
    startServer(s);
    QString password;
    QCOMPARE(m_server->context().accounts->addUser(QLatin1String(kPhone), password), Storage::Done);
    auto attempt = [this](const QString& phone, const QString& pw) {
        return m_server->post(QStringLiteral("/client/login.php"), ServerFixture::form({{"mobi", phone}, {"password", pw}}));
    };
    // A class behind one gateway logs in together: a login that succeeds
    // spends none of its address's attempts.
    for (int i = 0; i < 20; ++i) {
        const QString phone = QStringLiteral("1370000%1").arg(1000 + i);
        QString pw;
        QCOMPARE(m_server->context().accounts->addUser(phone, pw), Storage::Done);
        const auto in = attempt(phone, pw);
        QCOMPARE(in.status, 200);
        QVERIFY(!jsonOf(in).value(QStringLiteral("token")).toString().isEmpty());
    }
    // Each address has three times LoginPerMinute failed attempts a minute,
    // on whatever accounts.
    int accepted = 0;
    for (int i = 0; i < 12; ++i)
        accepted += attempt(QStringLiteral("1380000%1").arg(1000 + i), QStringLiteral("x")).status == 200;
    QCOMPARE(accepted, 3 * 3);
    // The right password too, from the address that spent its attempts.
    const auto limited = attempt(QLatin1String(kPhone), password);
    QCOMPARE(limited.status, 429);
    QCOMPARE(jsonOf(limited).value(QStringLiteral("status")).toInt(), 2);
    QVERIFY(jsonOf(limited).value(QStringLiteral("token")).toString().isEmpty());
    // The owner, from another address, still logs in.
    QString token;
    QString message;
    QCOMPARE(m_server->context().accounts->login(QLatin1String(kPhone), password, QStringLiteral("198.51.100.7"), token,
                                                 message),
             AccountService::Ok);
}

void TstServer::feedbackKeptAndLimited()
{
    ServerSettings s = settings();
    s.feedbackPerMinute = 2;
    s.feedbackAppKey = QStringLiteral("k");
    startServer(s);
    const QByteArray key =
        QCryptographicHash::hash(QByteArray("kclient"), QCryptographicHash::Md5).toHex();
    const auto ok = m_server->get(QStringLiteral("/other/feedback.php?key=%1&con=%2").arg(QString::fromLatin1(key), "hello"));
    QCOMPARE(ok.status, 200);
    QCOMPARE(jsonOf(ok).value(QStringLiteral("status")).toInt(), 0);
    const auto badKey = m_server->get(QStringLiteral("/other/conError.php?key=x&con=hello&queId=3"));
    QCOMPARE(jsonOf(badKey).value(QStringLiteral("status")).toInt(), 1);
    QCOMPARE(m_server->get(QStringLiteral("/other/feedback.php?key=%1&con=again").arg(QString::fromLatin1(key))).status, 429);
}

void TstServer::installReportKeptOnce()
{
    ServerSettings s = settings();
    s.statsKey = QStringLiteral("signing-text");
    startServer(s);
    auto report = [this](const QString& machine, int type) {
        const QString key = StatsService::signature(QStringLiteral("signing-text"), "Y", "K2027LCYS01K");
        return m_server->get(QStringLiteral("/client/clientInstallStats.php?key=%1&source=client&ID=%2&type=%3"
                                            "&sysTypeGoods=Y&sysTypeISN=K2027LCYS01K&dlsId=0")
                                 .arg(key, machine).arg(type)).body;
    };
    QCOMPARE(report(QStringLiteral("machine-a"), 0), QByteArray("0"));
    QCOMPARE(report(QStringLiteral("machine-a"), 1), QByteArray("0"));
    QCOMPARE(report(QStringLiteral("machine-b"), 0), QByteArray("0"));
    QList<StoredInstall> kept;
    QCOMPARE(m_server->context().storage->installs(QString(), kept), Storage::Done);
    QCOMPARE(kept.size(), 2);
    for (const StoredInstall& i : qAsConst(kept))
        QCOMPARE(i.installType, i.machine == QLatin1String("machine-a") ? 1 : 0);
}

void TstServer::plainRequestsWhenAllowed()
{
    ServerSettings s = settings();
    startServer(s);
    QCOMPARE(upload(document({row(1, 12, "A")}), QByteArray()), QStringLiteral("HTTP 401"));
    s.allowUnauthenticated = true;
    startServer(s);
    QCOMPARE(upload(document({row(1, 12, "A")}), QByteArray()), QStringLiteral("Y"));
    QCOMPARE(download(QByteArray()), QStringList{"1|12|A|"});
    // A plain account has no password: nobody logs in to it.
    const auto login = m_server->post(QStringLiteral("/client/login.php"),
                                      ServerFixture::form({{"mobi", QLatin1String(kPhone)}, {"password", "-"}}));
    QCOMPARE(jsonOf(login).value(QStringLiteral("status")).toInt(), 1);
}

void TstServer::slowClientCut()
{
    ServerSettings s = settings();
    s.ioTimeoutSeconds = 1;
    startServer(s);
    // Half a request, then nothing: the server gives up on it.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(m_server->port()));
    QVERIFY(socket.waitForConnected(30000));
    socket.write("POST /recInput.php HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\nabc");
    QVERIFY(socket.waitForBytesWritten(30000));
    QVERIFY(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(60000));
    // Others are served meanwhile and after.
    QCOMPARE(m_server->get(QStringLiteral("/ping")).status, 200);
}

void TstServer::tlsThroughTheGate()
{
    if (kPostgres)
        QSKIP("the connection gate does not depend on the store");
    QTemporaryDir folder;
    ServerSettings s = settings();
    s.maxBodyBytes = 64 * 1024;
    s.headTimeoutSeconds = 2;
    QVERIFY(ServerFixture::useNewCertificate(s, folder.path()));
    startServer(s);
    // A socket that never starts its handshake holds no worker.
    QTcpSocket idle;
    idle.connectToHost(QHostAddress::LocalHost, quint16(m_server->port()));
    QVERIFY(idle.waitForConnected(30000));
    httplib::SSLClient client("127.0.0.1", m_server->port());
    client.enable_server_certificate_verification(false);
    client.set_keep_alive(true);
    for (int i = 0; i < 3; ++i) {
        const auto ping = client.Get("/ping");
        QVERIFY(ping);
        QCOMPARE(ping->status, 200);
    }
    // A chunked body over the limit, as over plain TCP.
    std::string body(256 * 1024, 'a');
    size_t sent = 0;
    const auto over = client.Post("/client/login.php",
                                  [&](size_t, httplib::DataSink& sink) {
                                      if (sent < body.size()) {
                                          sink.write(body.data() + sent, 16 * 1024);
                                          sent += 16 * 1024;
                                      } else {
                                          sink.done();
                                      }
                                      return true;
                                  },
                                  "application/x-www-form-urlencoded");
    QVERIFY(!over || over->status == 413);
    QVERIFY(idle.state() == QAbstractSocket::UnconnectedState || idle.waitForDisconnected(10000));
}

void TstServer::keptOpenRepliesNotHeldBack()
{
    if (kPostgres)
        QSKIP("the same on every store");
    startServer(settings());
    // Two requests on one connection, as the program sends a download and
    // an upload.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(m_server->port()));
    QVERIFY(socket.waitForConnected(30000));
    for (int i = 0; i < 2; ++i) {
        socket.write("GET /ping HTTP/1.1\r\nHost: x\r\n\r\n");
        QByteArray reply;
        while (!reply.endsWith("ok\n") && socket.waitForReadyRead(30000))
            reply += socket.readAll();
        QVERIFY2(reply.startsWith("HTTP/1.1 200"), reply.constData());
    }
    // A reply goes out in two writes (head, body): with Nagle's algorithm
    // on, the body of every reply after the first waits for the client's
    // delayed acknowledgement.
    const int fd = serverEndOf(m_server->port(), socket.localPort());
    QVERIFY(fd >= 0);
    int on = 0;
    socklen_t size = sizeof(on);
    QCOMPARE(::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &size), 0);
    QCOMPARE(on, 1);
}

void TstServer::databaseRestart_data()
{
    QTest::addColumn<int>("workers");
    QTest::addColumn<int>("requests");
    QTest::newRow("one worker") << 1 << 3;
    QTest::newRow("more requests than workers") << 4 << 16;
}

void TstServer::databaseRestart()
{
    // Every worker's connection dates from before the restart: the first
    // request each worker takes after it must be answered all the same, as
    // a student's program would take a refusal for a failed
    // synchronisation.
    if (!kPostgres)
        QSKIP("only a database server can restart under the server");
    QFETCH(int, workers);
    QFETCH(int, requests);
    ServerSettings s = settings();
    s.workers = workers;
    // One account's downloads all at once, here only to fill the workers.
    s.downloadsPerAccount = requests;
    startServer(s);
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    QCOMPARE(upload(document({row(1, 12, "A")}), token), QStringLiteral("Y"));
    QVERIFY(m_cluster->stop());
    QCOMPARE(upload(document({row(2, 13, "B")}), token), QStringLiteral("HTTP 503"));
    QVERIFY(m_cluster->restart());
    QCOMPARE(upload(document({row(2, 13, "B")}), token), QStringLiteral("Y"));
    // Uploads and downloads together, more at once than there are workers:
    // each worker holds a connection, then the database restarts again.
    const auto together = [&](int first) {
        std::mutex mutex;
        QStringList failed;
        std::vector<std::thread> threads;
        for (int i = 0; i < requests; ++i) {
            threads.emplace_back([&, i] {
                const int serial = first + i;
                const QString answer =
                    upload(document({row(serial, 100 + serial, QStringLiteral("C"))}), token);
                const QStringList got = download(token, QStringLiteral("0"), QStringLiteral("reader-%1").arg(serial));
                std::lock_guard<std::mutex> lock(mutex);
                if (answer != QLatin1String("Y"))
                    failed << QStringLiteral("upload %1: %2").arg(serial).arg(answer);
                if (!got.isEmpty() && got.first().startsWith(QLatin1Char('<')))
                    failed << QStringLiteral("download %1: %2").arg(serial).arg(got.first());
            });
        }
        for (std::thread& t : threads)
            t.join();
        return failed;
    };
    QCOMPARE(together(3), QStringList());
    QVERIFY(m_cluster->stop());
    QVERIFY(m_cluster->restart());
    QCOMPARE(together(3 + requests), QStringList());
    QCOMPARE(download(token).size(), 2 + 2 * requests);
}

void TstServer::failedStatementEndsItsTransaction()
{
    // Nothing of a transaction whose statement failed is kept, and the
    // statements after it do not run on a connection opened again, outside
    // any transaction.
    startServer(settings());
    const ServerSettings& s = m_server->context().settings;
    SqlRunner sql(s.dataDir, s.databaseUrl);
    QString error;
    QVERIFY2(sql.open(&error), qPrintable(error));
    const QString add = QStringLiteral("INSERT INTO feedback (kind, content, detail, received_at) VALUES (?, ?, ?, ?)");
    const auto feedback = [&](const char* content) {
        return sql.exec(add, {QStringLiteral("feedback"), QLatin1String(content), QString(""), QStringLiteral("2026")});
    };
    QCOMPARE(sql.transaction([&] {
        feedback("before");
        sql.exec(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
        feedback("after");
        return SqlRunner::Done;
    }),
             SqlRunner::Unavailable);
    QCOMPARE(sql.transaction([&] { return feedback("next"); }), SqlRunner::Done);
    QStringList kept;
    QCOMPARE(sql.select(QStringLiteral("SELECT content FROM feedback ORDER BY id"), {},
                        [&kept](const QSqlQuery& row) { kept << row.value(0).toString(); }),
             SqlRunner::Done);
    QCOMPARE(kept, QStringList{QStringLiteral("next")});
}

void TstServer::lostConnectionRunsOnceMore_data()
{
    // Where the database drops the connection: before a statement outside
    // any transaction, within a transaction before its first statement, or
    // after one of its statements succeeded (which must not run again).
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("runs");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("statement") << "statement" << int(SqlRunner::Done) << 0 << QStringList{"x"};
    QTest::newRow("transaction, before its first statement") << "before" << int(SqlRunner::Done) << 2 << QStringList{"x"};
    QTest::newRow("transaction, after a statement") << "after" << int(SqlRunner::Unavailable) << 1 << QStringList();
}

void TstServer::lostConnectionRunsOnceMore()
{
    if (!kPostgres)
        QSKIP("only a database server drops a connection");
    QFETCH(QString, where);
    QFETCH(int, outcome);
    QFETCH(int, runs);
    QFETCH(QStringList, kept);
    const ServerSettings s = settings();
    SqlRunner sql(s.dataDir, s.databaseUrl);
    QString error;
    QVERIFY2(sql.open(&error), qPrintable(error));
    qint64 backend = 0;
    QCOMPARE(sql.selectOne(QStringLiteral("SELECT pg_backend_pid()"), {},
                           [&backend](const QSqlQuery& row) { backend = row.value(0).toLongLong(); }),
             SqlRunner::Done);
    const QString name = QStringLiteral("terminator");
    {
        QSqlDatabase db = pgSession(s.databaseUrl, name);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        // As an administrator or an idle timeout would; waits for it to end.
        const auto cut = [&] {
            QSqlQuery query(db);
            return query.exec(QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(backend)) && query.next()
                   && query.value(0).toBool();
        };
        const QString add =
            QStringLiteral("INSERT INTO feedback (kind, content, detail, received_at) VALUES (?, ?, ?, ?)");
        const auto feedback = [&](const char* content) {
            return sql.exec(add, {QStringLiteral("feedback"), QLatin1String(content), QString(""), QStringLiteral("2026")});
        };
        int ran = 0;
        int got = -1;
        if (where == QLatin1String("statement")) {
            QVERIFY(cut());
            got = feedback("x");
        } else {
            got = sql.transaction([&] {
                if (ran++ == 0 && where == QLatin1String("before") && !cut())
                    return SqlRunner::NotFound;
                const SqlRunner::Outcome first = feedback("x");
                if (where == QLatin1String("after") && !cut())
                    return SqlRunner::NotFound;
                return first == SqlRunner::Done ? feedback("y") == SqlRunner::Done ? first : SqlRunner::Unavailable
                                                : first;
            });
        }
        QCOMPARE(got, outcome);
        QCOMPARE(ran, runs);
    }
    QSqlDatabase::removeDatabase(name);
    QStringList stored;
    QCOMPARE(sql.select(QStringLiteral("SELECT content FROM feedback WHERE content = 'x' ORDER BY id"), {},
                        [&stored](const QSqlQuery& row) { stored << row.value(0).toString(); }),
             SqlRunner::Done);
    QCOMPARE(stored, kept);
}

void TstServer::publishedSubjects()
{
    startServer(settings());
    Storage& storage = *m_server->context().storage;
    PublishedSubject a{"A1", "医师资格", "临床", "内科'; DROP TABLE subjects; --", "Y", "KA1K", "t1", "t1", {}};
    PublishedSubject b{"B2", "护士资格", "护理", "护理学", "Y", "KB2K", "t2", "t2", {}};
    PublishedSubject c{"C3", "医师资格", "临床", "外科", "Y", "KC3K", "t3", "t3", {}};
    QCOMPARE(storage.addSubject(a), Storage::Done);
    QCOMPARE(storage.addSubject(b), Storage::Done);
    QCOMPARE(storage.addSubject(c), Storage::Done);
    QCOMPARE(storage.addSubject(a), Storage::Exists);
    c.isn = QStringLiteral("KC4K");
    c.updatedAt = QStringLiteral("t4");
    QCOMPARE(storage.updateSubject(c), Storage::Done);
    QCOMPARE(storage.removeSubject(QStringLiteral("B2")), Storage::Done);
    QCOMPARE(storage.removeSubject(QStringLiteral("B2")), Storage::NotFound);
    QList<PublishedSubject> kept;
    QCOMPARE(storage.subjects(kept), Storage::Done);
    QCOMPARE(kept.size(), 2);
    QCOMPARE(kept.at(0).name, a.name);
    QCOMPARE(kept.at(1).isn, QStringLiteral("KC4K"));
    QCOMPARE(kept.at(1).updatedAt, QStringLiteral("t4"));
    QCOMPARE(kept.at(1).publishedAt, QStringLiteral("t3"));

    // The catalogue groups them in the order they were published, and the
    // repair finds a bank by its goods and ISN.
    const auto catalogue = m_server->get(QStringLiteral("/courseMenu/cataData.php"));
    QCOMPARE(catalogue.status, 200);
    const QJsonArray categories = QJsonDocument::fromJson(catalogue.body).array();
    QCOMPARE(categories.size(), 1);
    const QJsonArray list = categories.at(0)["address"].toArray().at(0)["subject"].toArray();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(1)["downlink"].toString(), m_server->baseUrl() + QStringLiteral("/installnew_C3.zip"));
    const auto repair = m_server->get(QStringLiteral("/mobi/verDb.php?dir1=Y&dir2=C4"));
    QCOMPARE(jsonOf(repair).value(QStringLiteral("downlink")).toString(), m_server->baseUrl() + QStringLiteral("/installnew_C3.zip"));
    QCOMPARE(m_server->get(QStringLiteral("/mobi/verDb.php?dir1=N&dir2=C4")).status, 404);
}

void TstServer::importCodeKeepsRecordsWithItsSubject_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("machine");
    QTest::addColumn<bool>("keptSince");
    QTest::addColumn<QStringList>("expected");
    const QStringList both{"1|12|B|", "2|14|A|"};
    QTest::newRow("import code") << "YAOLI" << "mac-x" << false << both;
    QTest::newRow("subject's code") << "T1" << "mac-x" << false << both;
    // Its time was read under YAOLI alone: B's answer, stored before it, comes.
    QTest::newRow("import code, synchronised before") << "YAOLI" << "mac-a" << true << both;
    // T1's banks carried T2 too, but T2 is a subject of its own.
    QTest::newRow("another subject's code") << "T2" << "mac-x" << false << QStringList{"1|13|C|"};
    QTest::newRow("code no bank carried") << "OTHER" << "mac-x" << false << QStringList{"1|15|D|"};
}

// A bank imported under YAOLI and published as T1: a computer holding the
// bank as imported synchronises under YAOLI, one holding T1's package under
// T1, and both find the same records.
void TstServer::importCodeKeepsRecordsWithItsSubject()
{
    QFETCH(QString, code);
    QFETCH(QString, machine);
    QFETCH(bool, keptSince);
    QFETCH(QStringList, expected);
    startServer(settings());
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    QVERIFY(!token.isEmpty());
    auto send = [&](const QString& subject, const QString& from, const QStringList& rows) {
        const auto reply = m_server->post(QStringLiteral("/recInput.php"),
                                          ServerFixture::form(fields("data", document(rows), QLatin1String(kPhone), subject, from)),
                                          token);
        return reply.status == 200 ? jsonOf(reply).value(QStringLiteral("sysTime")).toString() : QString();
    };
    // Before the subject is published: B answers under T1, then A under
    // YAOLI, after its download, and keeps the time it was given.
    QVERIFY(!send(QStringLiteral("T1"), QStringLiteral("mac-b"), {row(1, 12, "B")}).isEmpty());
    QCOMPARE(downloaded(m_server->get(recordsPath(QStringLiteral("0"), QStringLiteral("mac-a"), QStringLiteral("YAOLI")), token)),
             QStringList());
    const QString since = send(QStringLiteral("YAOLI"), QStringLiteral("mac-a"), {row(1, 11, "A0")});
    QVERIFY(!since.isEmpty());

    // Published as `subject add` keeps it: the names its banks carried.
    Storage& storage = *m_server->context().storage;
    PublishedSubject t1{"T1", "c", "s", "药理", "Y", "KT1K", "t1", "t1", {{"Y", "KYAOLIK"}, {"N", "KT2K"}}};
    PublishedSubject t2{"T2", "c", "s", "生理", "N", "KT2K", "t2", "t2", {}};
    QCOMPARE(storage.addSubject(t1), Storage::Done);
    QCOMPARE(storage.addSubject(t2), Storage::Done);
    QVERIFY(!send(QStringLiteral("YAOLI"), QStringLiteral("mac-a"), {row(2, 14, "A")}).isEmpty());
    QVERIFY(!send(QStringLiteral("T2"), QStringLiteral("mac-c"), {row(1, 13, "C")}).isEmpty());
    QVERIFY(!send(QStringLiteral("OTHER"), QStringLiteral("mac-d"), {row(1, 15, "D")}).isEmpty());

    // A's answer from before stays under YAOLI, where it was stored.
    QCOMPARE(downloaded(m_server->get(recordsPath(keptSince ? since : QStringLiteral("0"), machine, code), token)), expected);
}

void TstServer::twoServersOneDatabase()
{
    if (!kPostgres)
        QSKIP("only a database server is shared by server processes");
    const ServerSettings s = settings();
    startServer(s);
    const std::unique_ptr<ServerFixture> second = startBeside(s);
    QVERIFY(second);
    ServerFixture& other = *second;
    // A login through one is known to the other.
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    QCOMPARE(upload(document({row(1, 12, "A", "一")}), token), QStringLiteral("Y"));

    QCOMPARE(downloaded(other.get(recordsPath(QStringLiteral("0"), QStringLiteral("mac-1")), token)), QStringList{"1|12|A|一"});
    // And back: an upload through the second reaches the first.
    const auto reply = other.post(QStringLiteral("/recInput.php"),
                                  ServerFixture::form(fields("data", document({row(2, 13, "B")}))), token);
    QCOMPARE(reply.status, 200);
    QCOMPARE(jsonOf(reply).value(QStringLiteral("status")).toString(), QStringLiteral("Y"));
    QCOMPARE(download(token), (QStringList{"1|12|A|一", "2|13|B|"}));
}

void TstServer::serversStartingTogether()
{
    if (!kPostgres)
        QSKIP("one SQLite file has one server");
    // Each round an empty database, and the servers' stores opened at one
    // moment: every one brings the schema up or finds it there.
    for (int round = 0; round < 8; ++round) {
        QString error;
        const QString url = m_cluster->newDatabase(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const int servers = 16;
        std::atomic<int> waiting{servers};
        std::vector<QString> errors(servers);
        std::vector<std::thread> threads;
        for (int i = 0; i < servers; ++i) {
            threads.emplace_back([&, i] {
                Storage storage(QString(), url);
                --waiting;
                while (waiting > 0)
                    std::this_thread::yield();
                QString why;
                if (!storage.open(&why))
                    errors[size_t(i)] = why.isEmpty() ? QStringLiteral("failed") : why;
            });
        }
        for (std::thread& t : threads)
            t.join();
        for (const QString& e : errors)
            QVERIFY2(e.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(e)));
    }
}

void TstServer::uploadInFlightThroughAnotherServer()
{
    if (!kPostgres)
        QSKIP("only a database server is shared by server processes");
    const ServerSettings s = settings();
    startServer(s);
    const std::unique_ptr<ServerFixture> second = startBeside(s);
    QVERIFY(second);
    ServerFixture& other = *second;
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    qint64 account = 0;
    QByteArray hash;
    QCOMPARE(m_server->context().storage->findAccount(QLatin1String(kPhone), account, hash), Storage::Done);

    const QString name = QStringLiteral("held");
    {
        // The test's transaction writes the key first: the upload through
        // the first server waits for it inside its own transaction.
        QSqlDatabase db = pgSession(s.databaseUrl, name);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        QVERIFY(db.transaction());
        QSqlQuery query(db);
        query.prepare(QStringLiteral("INSERT INTO records VALUES (?, '301', 'mac-1', 1, '12', '001', '', '', '', '', '', '')"));
        query.addBindValue(account);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        ServerFixture::Reply held;
        std::thread uploading([&] {
            held = m_server->post(QStringLiteral("/recInput.php"), ServerFixture::form(fields("data", document({row(1, 12, "A")}))),
                                  token);
        });
        QTRY_VERIFY_WITH_TIMEOUT(query.exec(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted")) && query.next() &&
                                     query.value(0).toInt() > 0,
                                 30000);
        // Meanwhile the second machine synchronises through the second
        // server: it downloads, then uploads and is told where it read to.
        QCOMPARE(downloaded(other.get(recordsPath(QStringLiteral("0"), QStringLiteral("mac-2")), token)), QStringList());
        const auto mine = other.post(QStringLiteral("/recInput.php"),
                                     ServerFixture::form(fields("data", document({row(1, 20, "X")}), QLatin1String(kPhone),
                                                                QStringLiteral("301"), QStringLiteral("mac-2"))),
                                     token);
        const QString time = jsonOf(mine).value(QStringLiteral("sysTime")).toString();
        QVERIFY2(!time.isEmpty(), mine.body.constData());
        db.rollback();
        uploading.join();
        QCOMPARE(jsonOf(held).value(QStringLiteral("status")).toString(), QStringLiteral("Y"));
        // Its next download from there has the record that was in flight.
        QCOMPARE(downloaded(other.get(recordsPath(time, QStringLiteral("mac-2")), token)), QStringList{"1|12|A|"});
    }
    QSqlDatabase::removeDatabase(name);
}

void TstServer::uploadsInFlightHoldTheHorizon()
{
    const ServerSettings s = settings();
    startServer(s);
    Storage& storage = *m_server->context().storage;
    const QString subject = QStringLiteral("301");
    QString first, second, horizon;
    qint64 a = 0, b = 0;
    QCOMPARE(storage.beginUpload(1, subject, first, a), Storage::Done);
    QCOMPARE(storage.beginUpload(1, subject, second, b), Storage::Done);
    QVERIFY2(first <= second, qPrintable(first + QLatin1Char(' ') + second));
    QCOMPARE(storage.readHorizon(1, subject, horizon), Storage::Done);
    QVERIFY2(horizon < first, qPrintable(horizon + QLatin1Char(' ') + first));
    storage.endUpload(a);
    QCOMPARE(storage.readHorizon(1, subject, horizon), Storage::Done);
    QVERIFY2(horizon < second, qPrintable(horizon + QLatin1Char(' ') + second));
    storage.endUpload(b);
    // Once all have ended, the horizon passes them as time goes on.
    QTRY_VERIFY(storage.readHorizon(1, subject, horizon) == Storage::Done && horizon >= second);
    if (!kPostgres)
        return;

    // Other accounts' and subjects' uploads, and one left long ago by a
    // server that stopped, hold nothing back.
    qint64 c = 0, d = 0;
    QString other;
    QCOMPARE(storage.beginUpload(2, subject, other, c), Storage::Done);
    QCOMPARE(storage.beginUpload(1, QStringLiteral("302"), other, d), Storage::Done);
    const QString name = QStringLiteral("registrations");
    {
        QSqlDatabase db = pgSession(s.databaseUrl, name);
        QSqlQuery query(db);
        QVERIFY2(query.exec(QStringLiteral("INSERT INTO uploads_in_flight (account_id, subject, registered_at) VALUES "
                                           "(1, '301', to_char(clock_timestamp() AT TIME ZONE 'UTC' - interval '11 minutes', "
                                           "'YYYY-MM-DD HH24:MI:SS.MS'))")),
                 qPrintable(query.lastError().text()));
        QTRY_VERIFY(storage.readHorizon(1, subject, horizon) == Storage::Done && horizon >= other);
        storage.endUpload(c);
        storage.endUpload(d);

        // An upload that fails to store ends its registration too.
        QVERIFY2(query.exec(QStringLiteral("ALTER TABLE records ADD CONSTRAINT refused CHECK (user_note <> 'refused')")),
                 qPrintable(query.lastError().text()));
        const QByteArray token = m_server->login(QLatin1String(kPhone));
        QCOMPARE(upload(document({row(1, 12, "A", QStringLiteral("refused"))}), token), QStringLiteral("HTTP 503"));
        QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM uploads_in_flight WHERE account_id <> 1")) && query.next());
        QCOMPARE(query.value(0).toInt(), 0);

        // One that stores ends its registration in the same commit as its
        // rows; the newest record read with the horizon is its.
        QVERIFY(query.exec(QStringLiteral("ALTER TABLE records DROP CONSTRAINT refused")));
        QCOMPARE(upload(document({row(1, 12, "A", QStringLiteral("kept"))}), token), QStringLiteral("Y"));
        QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM uploads_in_flight")) && query.next());
        QCOMPARE(query.value(0).toInt(), 0);
        qint64 account = 0;
        QByteArray hash;
        QCOMPARE(storage.findAccount(QLatin1String(kPhone), account, hash), Storage::Done);
        QVERIFY(query.exec(QStringLiteral("SELECT MAX(stored_at) FROM records WHERE account_id = %1").arg(account)) &&
                query.next());
        QString newest;
        QCOMPARE(storage.readBounds(account, subject, horizon, newest), Storage::Done);
        QCOMPARE(newest, query.value(0).toString());
        QVERIFY2(horizon >= newest, qPrintable(horizon + QLatin1Char(' ') + newest));
    }
    QSqlDatabase::removeDatabase(name);
}

QTEST_GUILESS_MAIN(TstServer)
#include "tst_server.moc"
