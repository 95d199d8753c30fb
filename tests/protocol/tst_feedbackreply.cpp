/*
 * Runs FeedbackReply::parse over a table of reply bodies and compares its result, the status and
 * the message. JSON and looser object literals with bare keys or single quotes are readable; a
 * body that is not one plain object, or has no numeric status, is refused.
 */
#include "FeedbackReply.h"

#include <QtTest>

// The web service's answer to a feedback or an error report.
class TstFeedbackReply : public QObject
{
    Q_OBJECT

private slots:
    void replyParser_data();
    void replyParser();
};

void TstFeedbackReply::replyParser_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("msg");

    QTest::newRow("object literal") << QByteArray("{status:0,msg:\"提交成功\"}") << true << 0 << "提交成功";
    QTest::newRow("json") << QByteArray("{\"status\":1,\"msg\":\"refused\"}") << true << 1 << "refused";
    QTest::newRow("status as text") << QByteArray("{status:'1', msg:'a\\'b'}") << true << 1 << "a'b";
    // A missing message still leaves the reply readable and comes back as the word undefined.
    QTest::newRow("no msg") << QByteArray("{status:0}") << true << 0 << "undefined";
    // A fractional status is cut, not rounded: 1.9 gives 1.
    QTest::newRow("fraction") << QByteArray("{status:1.9,msg:\"\"}") << true << 1 << "";
    QTest::newRow("no status") << QByteArray("{msg:\"x\"}") << false << 0 << "";
    QTest::newRow("status not a number") << QByteArray("{status:\"ok\"}") << false << 0 << "";
    QTest::newRow("script") << QByteArray("{status:(function(){return 0})(),msg:1}") << false << 0 << "";
    QTest::newRow("two statements") << QByteArray("{status:0}; alert(1)") << false << 0 << "";
    QTest::newRow("html") << QByteArray("<html>500</html>") << false << 0 << "";
    QTest::newRow("array") << QByteArray("[0]") << false << 0 << "";
    QTest::newRow("empty") << QByteArray() << false << 0 << "";
}

void TstFeedbackReply::replyParser()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, readable);
    QFETCH(int, status);
    QFETCH(QString, msg);

    // No row expects -7, so a status that parse did not set shows up.
    int gotStatus = -7;
    QString gotMsg;
    QCOMPARE(FeedbackReply::parse(body, gotStatus, gotMsg), readable);
    // After a refusal only the return value counts; the outputs are not compared.
    if (readable) {
        QCOMPARE(gotStatus, status);
        QCOMPARE(gotMsg, msg);
    }
}

QTEST_GUILESS_MAIN(TstFeedbackReply)
#include "tst_feedbackreply.moc"
