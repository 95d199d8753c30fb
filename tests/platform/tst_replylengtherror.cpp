/*
 * Checks which network error a finished reply ends up with once its received byte count is
 * compared with its announced length. FinishedReply imitates a reply with chosen headers and
 * error, and each row passes one to ReplyLength::error() with a count. A short body turns a reply
 * without error into RemoteHostClosedError, while an error already on the reply is kept.
 */
#include "ReplyLength.h"

#include <QtTest>

namespace {

// A finished reply with chosen headers and error.
class FinishedReply : public QNetworkReply
{
public:
    FinishedReply(const QByteArray& length, const QByteArray& encoding, NetworkError error)
    {
        // An empty argument leaves the header out altogether, so the rows can tell a missing
        // length from an announced length of "0".
        if (!length.isEmpty())
            setRawHeader("Content-Length", length);
        if (!encoding.isEmpty())
            setRawHeader("Content-Encoding", encoding);
        if (error != NoError)
            setError(error, QStringLiteral("failed"));
        open(ReadOnly);
        setFinished(true);
    }
    void abort() override {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

} // namespace

class TestReplyLengthError : public QObject
{
    Q_OBJECT
private slots:
    void shortBodyIsAFailure_data();
    void shortBodyIsAFailure();
};

void TestReplyLengthError::shortBodyIsAFailure_data()
{
    QTest::addColumn<QByteArray>("length");
    QTest::addColumn<QByteArray>("encoding");
    // Errors are stored as int in the table; the test casts them back to NetworkError to build the
    // reply and casts the result to int to compare.
    QTest::addColumn<int>("replyError");
    QTest::addColumn<qint64>("received");
    QTest::addColumn<int>("expected");

    const int none = QNetworkReply::NoError;
    const int closed = QNetworkReply::RemoteHostClosedError;
    QTest::newRow("whole body") << QByteArray("10") << QByteArray() << none << qint64(10) << none;
    // Five of ten announced bytes: the reply itself reports no error, and the shortfall alone
    // produces one.
    QTest::newRow("half body") << QByteArray("10") << QByteArray() << none << qint64(5) << closed;
    QTest::newRow("nothing of a body") << QByteArray("10") << QByteArray() << none << qint64(0) << closed;
    QTest::newRow("empty body announced") << QByteArray("0") << QByteArray() << none << qint64(0) << none;
    QTest::newRow("no length announced") << QByteArray() << QByteArray() << none << qint64(3) << none;
    // Identity means the bytes are sent unchanged, so the announced length still applies and 5 of
    // 10 is short.
    QTest::newRow("identity encoding") << QByteArray("10") << QByteArray("identity") << none << qint64(5) << closed;
    // An unpacked body has a length of its own.
    QTest::newRow("unpacked body") << QByteArray("10") << QByteArray("gzip") << none << qint64(5) << none;
    // The byte count is complete here, so the expected timeout can come only from the reply's own
    // error.
    QTest::newRow("error kept") << QByteArray("10") << QByteArray() << int(QNetworkReply::TimeoutError) << qint64(10)
                                << int(QNetworkReply::TimeoutError);
}

void TestReplyLengthError::shortBodyIsAFailure()
{
    QFETCH(QByteArray, length);
    QFETCH(QByteArray, encoding);
    QFETCH(int, replyError);
    QFETCH(qint64, received);
    QFETCH(int, expected);
    FinishedReply reply(length, encoding, QNetworkReply::NetworkError(replyError));
    QCOMPARE(int(ReplyLength::error(&reply, received)), expected);
}

QTEST_GUILESS_MAIN(TestReplyLengthError)
#include "tst_replylengtherror.moc"
