/*
 * Checks the feedback and error-report requests of LoginBaseClass, and the outbox that sends
 * stored ones later, against a local HTTP server. init() stores that server's address and opens a
 * bank whose log rows form the outbox; cleanup() closes it again. A client answers through
 * sendUserFinish or sendoffline, and outcome() joins both into one text to compare. The outbox
 * test looks instead at the rows left in tQueLog and at the requests in the order they came.
 */
#include "ConfigFile.h"
#include "HttpStandIn.h"
#include "JobsBank.h"
#include "LoginBaseClass.h"
#include "RequestKey.h"
#include "OfflineOutbox.h"
#include "PublicData.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QSignalSpy>
#include <QtTest>

using Reply = HttpStandIn::Reply;
// Lets the tables below hold single replies and lists of them as columns.
Q_DECLARE_METATYPE(HttpStandIn::Reply)

namespace {

// Outbox rows: 1 a feedback, 2 an answer (never sent), 3 an error report,
// 4 a second feedback.
QStringList outboxRows()
{
    // The inserts name no serial, so the bank numbers the rows 1 to 4 in this order. The expected
    // serials in outbox_data() rest on it, so a new row belongs at the end.
    return {
        "insert into sysConfig values ('sysTypeGoods', 'H', 'goods memo'), ('sysTypeISN', 'ISN-7', '内科 title')",
        "insert into tQueLog (queId, type, userAnswer, userTime, userNote, userFav) values "
        "(null, '002', null, '2024-06-01 10:00:00', 'first & last', null), "
        "(5, '001', 'A', '2024-06-01 10:00:00:000', '', ''), "
        "(42, '003', '题干 #1', null, 'wrong answer', '1'), "
        "(null, '002', null, '2024-06-02 11:00:00', '第二条', null)",
    };
}

// One answer gives "finish 0 ok"; an answer and a failure together give "finish 0 ok;offline", so
// a request that reports twice does not match. Finishes are listed first whatever the real order
// was.
QString outcome(const QSignalSpy& finished, const QSignalSpy& offline)
{
    QStringList out;
    for (const QList<QVariant>& f : finished)
        out << QStringLiteral("finish %1 %2").arg(f.at(0).toInt()).arg(f.at(1).toString());
    for (int i = 0; i < offline.count(); ++i)
        out << QStringLiteral("offline");
    return out.join(QLatin1Char(';'));
}

} // namespace

class TstWebClient : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void feedbackRequest();
    void errorReportRequest();
    void outcomes_data();
    void outcomes();
    void offlineWithoutHost();
    void secondRequestDropsFirst();
    void outbox_data();
    void outbox();

private:
    TempProgramFolder* m_folder = nullptr;
    HttpStandIn* m_server = nullptr;
};

void TstWebClient::init()
{
    m_folder = new TempProgramFolder;
    m_server = new HttpStandIn;
    QVERIFY(m_server->isListening());
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), m_server->baseUrlText()));
    const QString bank = m_folder->filePath(QStringLiteral("MedicalDB.db"));
    QString error;
    QVERIFY2(JobsBank::create(bank, outboxRows(), &error), qPrintable(error));
    QVERIFY(JobsBank::open(bank));
    // The request tests expect this number as userTel.
    PublicData::getPublicData()->userMobile = QStringLiteral("13800000000");
}

void TstWebClient::cleanup()
{
    // The shared store outlives the test, so its bank is closed before the folder with the file is
    // deleted.
    TestStore::shared()->closeDB();
    delete m_server;
    delete m_folder;
    m_server = nullptr;
    m_folder = nullptr;
}

void TstWebClient::feedbackRequest()
{
    m_server->route("GET", "/other/feedback.php", Reply{200, "{status:0,msg:\"ok\"}"});
    LoginBaseClass client(*TestStore::shared());
    QSignalSpy finished(&client, &LoginBaseClass::sendUserFinish);
    // Holds characters that mean something in a query: '&' parts fields, '+' can stand for a
    // space, '#' starts a fragment and '%' an escape. Each must be encoded for the text to arrive
    // unchanged.
    const QString text = QStringLiteral("a&b=c+d #e 50%2 中文");
    QCOMPARE(client.submitFeedBack(text, QStringLiteral("2024-06-01 10:00:00")), 0);
    QVERIFY(finished.wait(30000));

    const HttpStandIn::Request r = m_server->lastRequest();
    QCOMPARE(r.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    const QString key = RequestKey::of(ConfigFile::value("Server/AppKey"));
    // The expected list computes the key with the same function, so an empty key would match
    // itself. The length check rules that out.
    QCOMPARE(key.size(), 32);
    // A list, not a map, so the order of the fields and any extra or repeated field count as well.
    QList<QPair<QString, QString>> expected{
        {"key", key}, {"source", "client"}, {"userId", ""}, {"userTel", "13800000000"},
        {"con", text}, {"addTime", "2024-06-01 10:00:00"}};
    QCOMPARE(r.queryItems(), expected);
    QCOMPARE(outcome(finished, QSignalSpy(&client, &LoginBaseClass::sendoffline)), QStringLiteral("finish 0 ok"));
}

void TstWebClient::errorReportRequest()
{
    m_server->route("GET", "/other/conError.php", Reply{200, "{status:0,msg:\"ok\"}"});
    LoginBaseClass client(*TestStore::shared());
    QSignalSpy finished(&client, &LoginBaseClass::sendUserFinish);
    QCOMPARE(client.reportQuestionError(QStringLiteral("it's & wrong"), 1, 42, QStringLiteral("题干?x=1")), 0);
    QVERIFY(finished.wait(30000));
    // The title, sysTypeGoods and sysTypeISN come from the sysConfig rows of outboxRows(); the
    // rest comes from the call and the user.
    QList<QPair<QString, QString>> expected{
        {"key", RequestKey::of(ConfigFile::value("Server/AppKey"))},
        {"source", "client"}, {"title", "内科 title"}, {"sysTypeGoods", "H"}, {"sysTypeISN", "ISN-7"},
        {"conType", "1"}, {"queId", "42"}, {"queText", "题干?x=1"}, {"userId", ""}, {"userTel", "13800000000"},
        {"con", "it's & wrong"}};
    QCOMPARE(m_server->lastRequest().queryItems(), expected);

    // Without a readable configuration nothing is sent.
    m_server->clearRequests();
    // Closing the bank takes those sysConfig values away, so the call must return -1 at once.
    TestStore::shared()->closeDB();
    QCOMPARE(client.reportQuestionError(QStringLiteral("x"), 0, 1, QStringLiteral("y")), -1);
    QTest::qWait(50);
    QCOMPARE(m_server->requestCount(), 0);
}

void TstWebClient::outcomes_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("expected");

    QTest::newRow("accepted") << Reply{200, "{status:0,msg:\"提交成功\"}"} << "finish 0 提交成功";
    // The status comes as a text here and as a number in the row above; both must be read.
    QTest::newRow("refused") << Reply{200, "{\"status\":\"1\",\"msg\":\"too long\"}"} << "finish 1 too long";
    // The body contains a status 0, but the HTTP error counts first, here as in the 404 row.
    QTest::newRow("error page") << Reply{500, "<html>{status:0}</html>"} << "offline";
    QTest::newRow("not found") << Reply{404, "{status:0}"} << "offline";
    QTest::newRow("garbage") << Reply::garbage() << "offline";
    QTest::newRow("empty") << Reply::empty() << "offline";
    QTest::newRow("dropped") << Reply::drop() << "offline";
    QTest::newRow("truncated") << Reply::truncated("{status:0,msg:\"x\"}") << "offline";
}

void TstWebClient::outcomes()
{
    QFETCH(Reply, reply);
    QFETCH(QString, expected);

    m_server->route("GET", "/other/feedback.php", reply);
    LoginBaseClass client(*TestStore::shared());
    QSignalSpy finished(&client, &LoginBaseClass::sendUserFinish);
    QSignalSpy offline(&client, &LoginBaseClass::sendoffline);
    client.submitFeedBack(QStringLiteral("x"), QStringLiteral("t"));
    // Either signal ends the wait, so a wrong kind of outcome shows up in the comparison and not
    // as a timeout.
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() + offline.count() > 0, 10000);
    // Gives a second, unwanted signal time to arrive and spoil the expected text.
    QTest::qWait(100);
    QCOMPARE(outcome(finished, offline), expected);
}

void TstWebClient::offlineWithoutHost()
{
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), QString()));
    LoginBaseClass client(*TestStore::shared());
    QSignalSpy offline(&client, &LoginBaseClass::sendoffline);
    // The 0 only says that the request was taken on; the missing host is reported later by signal.
    QCOMPARE(client.submitFeedBack(QStringLiteral("x"), QStringLiteral("t")), 0);
    // Asynchronous, like any network failure.
    QCOMPARE(offline.count(), 0);
    QVERIFY(offline.wait(30000));
    QCOMPARE(m_server->requestCount(), 0);
}

void TstWebClient::secondRequestDropsFirst()
{
    // Sends the text of the request back as the message, so the outcome shows which of the two was
    // answered.
    m_server->route("GET", "/other/feedback.php", [](const HttpStandIn::Request& r) {
        return Reply{200, QStringLiteral("{status:0,msg:'%1'}").arg(r.queryValue("con")).toUtf8()};
    });
    LoginBaseClass client(*TestStore::shared());
    QSignalSpy finished(&client, &LoginBaseClass::sendUserFinish);
    QSignalSpy offline(&client, &LoginBaseClass::sendoffline);
    client.submitFeedBack(QStringLiteral("first"), QStringLiteral("t"));
    // Follows before the event loop has run, so the first request is still open. It must end
    // without any signal, not even sendoffline.
    client.submitFeedBack(QStringLiteral("second"), QStringLiteral("t"));
    QVERIFY(finished.wait(30000));
    QTest::qWait(100);
    QCOMPARE(outcome(finished, offline), QStringLiteral("finish 0 second"));
}

void TstWebClient::outbox_data()
{
    QTest::addColumn<QList<Reply>>("feedbackReplies");
    QTest::addColumn<QList<Reply>>("reportReplies");
    QTest::addColumn<QStringList>("kept");       // serials of outbox rows left
    QTest::addColumn<int>("requests");

    const Reply ok{200, "{status:0,msg:\"ok\"}"};
    const Reply refused{200, "{status:1,msg:\"no\"}"};
    // Three requests for rows 1, 3 and 4. One listed reply serves both feedbacks, so the last
    // reply of a sequence has to repeat.
    QTest::newRow("all accepted") << QList<Reply>{ok} << QList<Reply>{ok} << QStringList() << 3;
    // A refusal keeps its own row but does not stop the others: row 4 is still sent and removed.
    QTest::newRow("report refused") << QList<Reply>{ok} << QList<Reply>{refused} << QStringList{"3"} << 3;
    // A server fault stops the run at the first request, so the rows behind it are kept unsent.
    QTest::newRow("server failing") << QList<Reply>{Reply{500, "oops"}} << QList<Reply>{ok}
                                    << QStringList{"1", "3", "4"} << 1;
    // Rows 1 and 3 are accepted and removed; the second feedback, row 4, loses its connection and
    // stays.
    QTest::newRow("dropped after the first")
        << QList<Reply>{ok, Reply::drop()} << QList<Reply>{ok} << QStringList{"4"} << 3;
    QTest::newRow("garbage") << QList<Reply>{Reply::garbage()} << QList<Reply>{ok} << QStringList{"1", "3", "4"} << 1;
}

void TstWebClient::outbox()
{
    QFETCH(QList<Reply>, feedbackReplies);
    QFETCH(QList<Reply>, reportReplies);
    QFETCH(QStringList, kept);
    QFETCH(int, requests);

    m_server->routeSequence("GET", "/other/feedback.php", feedbackReplies);
    m_server->routeSequence("GET", "/other/conError.php", reportReplies);

    auto* outbox = new OfflineOutbox(*TestStore::shared());
    SqliteClass* store = TestStore::shared();
    store->setOutboxSender(outbox);
    QSignalSpy done(outbox, &OfflineOutbox::sendOutboxDone);
    QCOMPARE(store->sendOfflineRecords(), 0);
    QVERIFY(done.wait(15000));

    // The answer in row 2 is left out of this list and checked on its own below, since the outbox
    // must neither send nor delete it.
    QCOMPARE(JobsBank::rows("select lsh from tQueLog where type in ('002','003') order by lsh"), kept);
    QCOMPARE(JobsBank::one("select count(*) from tQueLog where lsh = 2"), QStringLiteral("1"));
    // One request at a time, in the order kept (a dropped connection may be
    // retried once by the network layer).
    const QList<HttpStandIn::Request> sent = m_server->requests();
    // An expected 3 passes with 3 or 4 requests, an expected 1 with 1 or 2.
    QVERIFY2(sent.size() >= requests && sent.size() <= requests + 1, qPrintable(QString::number(sent.size())));
    QCOMPARE(sent.first().queryValue("con"), QStringLiteral("first & last"));
    // The other rows of the table stop after the first request, so there is nothing further to
    // compare.
    if (requests == 3) {
        QCOMPARE(sent.at(1).path, QStringLiteral("/other/conError.php"));
        QCOMPARE(sent.at(1).queryValue("queText"), QStringLiteral("题干 #1"));
        QCOMPARE(sent.at(1).queryValue("conType"), QStringLiteral("1"));
        // last() and not at(2), because a repeated request would come fourth with the same
        // content.
        QCOMPARE(sent.last().queryValue("con"), QStringLiteral("第二条"));
        QCOMPARE(sent.last().queryValue("addTime"), QStringLiteral("2024-06-02 11:00:00"));
    }
    // The store is shared with later tests, so the sender is taken out again.
    store->setOutboxSender(nullptr);
}

// Creates an application object without a GUI: no widgets are used here, but the signals still
// need an event loop.
QTEST_GUILESS_MAIN(TstWebClient)
#include "tst_webclient.moc"
