/*
 * Checks whether a received byte count makes up a whole reply body, judged against the reply's
 * headers. Each table row gives headers, a count and the expected verdict; the test builds a
 * HeaderReply from them without any network and passes it to ReplyLength::complete(). A body
 * counts as cut short only where a readable length applies to the bytes as received.
 */
#include "ReplyLength.h"

#include <QNetworkReply>
#include <QtTest>

namespace {

// A finished reply carrying the given headers, as a server sent them.
class HeaderReply : public QNetworkReply
{
public:
    explicit HeaderReply(const QList<QPair<QByteArray, QByteArray>>& headers)
    {
        // setRawHeader() is protected in QNetworkReply, which is why the headers are set from
        // inside a subclass.
        for (const auto& h : headers)
            setRawHeader(h.first, h.second);
        setFinished(true);
        open(QIODevice::ReadOnly);
    }
    void abort() override {}

protected:
    // There is no body to read; the tests pass the received count separately.
    qint64 readData(char*, qint64) override { return -1; }
};

using Headers = QList<QPair<QByteArray, QByteArray>>;

} // namespace

class TstReplyLength : public QObject
{
    Q_OBJECT

private slots:
    void complete_data()
    {
        QTest::addColumn<Headers>("headers");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<bool>("complete");
        QTest::newRow("no length announced") << Headers{} << qint64(3) << true;
        QTest::newRow("all of it") << Headers{{"Content-Length", "12"}} << qint64(12) << true;
        QTest::newRow("cut short") << Headers{{"Content-Length", "12"}} << qint64(6) << false;
        // Blanks around the number are ignored: " 12 " still announces 12 bytes, and 0 is short of
        // that.
        QTest::newRow("nothing of it") << Headers{{"Content-Length", " 12 "}} << qint64(0) << false;
        QTest::newRow("empty body") << Headers{{"Content-Length", "0"}} << qint64(0) << true;
        QTest::newRow("identity encoding") << Headers{{"Content-Length", "12"}, {"Content-Encoding", "identity"}}
                                           << qint64(6) << false;
        // The announced 12 bytes are the compressed size while the count is of unpacked bytes, so
        // 6 against 12 proves nothing.
        QTest::newRow("compressed, decoded by Qt") << Headers{{"Content-Length", "12"}, {"Content-Encoding", "gzip"}}
                                                   << qint64(6) << true;
        QTest::newRow("unreadable length") << Headers{{"Content-Length", "many"}} << qint64(6) << true;
    }

    void complete()
    {
        QFETCH(Headers, headers);
        QFETCH(qint64, received);
        QFETCH(bool, complete);
        HeaderReply reply(headers);
        QCOMPARE(ReplyLength::complete(&reply, received), complete);
    }
};

QTEST_GUILESS_MAIN(TstReplyLength)
#include "tst_replylength.moc"
