#include "FeedbackReply.h"
#include "LoginReply.h"
#include "UploadReply.h"

#include <QtTest>

// The server's replies as its writers put them and the program's readers
// take them: what one side writes, the other reads back unchanged.
class TstReplyFormats : public QObject
{
    Q_OBJECT

private slots:
    void loginReply_data() { texts_data(); }
    void loginReply();
    void uploadReply_data() { texts_data(); }
    void uploadReply();
    void feedbackReply_data() { texts_data(); }
    void feedbackReply();

private:
    static void texts_data();
};

// Each writer is fed the same texts: plain, Chinese, quoting and markup
// that a careless writer would let break the document.
void TstReplyFormats::texts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << 0 << QString();
    QTest::newRow("chinese") << 1 << QStringLiteral("手机号或密码不正确");
    QTest::newRow("quotes and backslash") << 2 << QStringLiteral("a\"b'c\\d");
    QTest::newRow("markup and braces") << 1 << QStringLiteral("}{<b>\n\t");
}

void TstReplyFormats::loginReply()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    LoginReply read;
    QVERIFY(LoginReply::read(LoginReply::write(status, text + QStringLiteral("-token"), text), read));
    QCOMPARE(read.status, status);
    QCOMPARE(read.token, text + QStringLiteral("-token"));
    QCOMPARE(read.msg, text);
    QVERIFY(!LoginReply::read(QByteArrayLiteral("{\"status\":\"0\"}"), read));
    QCOMPARE(read.status, -1);
}

void TstReplyFormats::uploadReply()
{
    QFETCH(QString, text);
    QString sysTime = QStringLiteral("old");
    QCOMPARE(UploadReply::read(UploadReply::accepted(text), sysTime), QString());
    QCOMPARE(sysTime, text.isEmpty() ? QStringLiteral("old") : text);
    const QString refusal = UploadReply::read(UploadReply::refused(text), sysTime);
    QCOMPARE(refusal, text.isEmpty() ? QStringLiteral("服务器拒绝了同步数据") : text);
}

void TstReplyFormats::feedbackReply()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    int readStatus = -1;
    QString readMsg;
    QVERIFY(FeedbackReply::parse(FeedbackReply::write(status, text), readStatus, readMsg));
    QCOMPARE(readStatus, status);
    QCOMPARE(readMsg, text);
}

QTEST_GUILESS_MAIN(TstReplyFormats)
#include "tst_replyformats.moc"
