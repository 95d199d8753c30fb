/*
 * Checks the mapping from a network error and an HTTP status to the Chinese sentence a user reads,
 * and to the numeric text for the log. A table pairs error and status with one of nine fixed
 * sentences, compared word for word. A separate sweep makes sure that no number gets into the
 * sentences, since numbers belong in the log text alone.
 */
#include "NetworkFailureText.h"

#include <QRegularExpression>
#include <QtTest>

class TestNetworkFailureText : public QObject
{
    Q_OBJECT
private slots:
    void sentence_data();
    void sentence();
    void numbersOnlyInTheLog();
};

namespace {
// Several rows share a sentence, so a change of wording is made once here. None of them contains a
// digit, as the sweep below demands.
const QString kNotFound = QStringLiteral("服务器上没有找到所需的文件，请稍后再试。");
const QString kRefused = QStringLiteral("服务器拒绝了连接，请稍后再试。");
const QString kTimedOut = QStringLiteral("连接服务器超时，请检查网络后再试。");
const QString kCutShort = QStringLiteral("连接中途断开，数据没有收全，请重试。");
const QString kNoNetwork = QStringLiteral("无法连接网络，请检查网络设置后再试。");
const QString kServer = QStringLiteral("服务器暂时出现故障，请稍后再试。");
const QString kBadReply = QStringLiteral("服务器发来的数据有误，已停止接收。");
const QString kGeneric = QStringLiteral("网络连接出错，请稍后再试。");
const QString kCertificate = QStringLiteral("服务器的安全证书无法验证（证书过期、不受信任或与服务器地址不符），连接已中止。"
                                            "请检查电脑的日期和时间，或联系学校确认服务器地址。");
} // namespace

void TestNetworkFailureText::sentence_data()
{
    // Error and status are plain ints, so no metatype has to be declared; the test casts the error
    // back.
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");

    QTest::newRow("404 as Qt reports it") << int(QNetworkReply::ContentNotFoundError) << 404 << kNotFound;
    // With NoError the status alone must decide: 404 gives the same sentence as the matching Qt
    // error, and 502 further down works the same way.
    QTest::newRow("404 status alone") << int(QNetworkReply::NoError) << 404 << kNotFound;
    QTest::newRow("410") << int(QNetworkReply::ContentGoneError) << 410 << kNotFound;
    QTest::newRow("connection refused") << int(QNetworkReply::ConnectionRefusedError) << 0 << kRefused;
    QTest::newRow("403") << int(QNetworkReply::ContentAccessDenied) << 403 << kRefused;
    QTest::newRow("timed out") << int(QNetworkReply::TimeoutError) << 0 << kTimedOut;
    // A cancelled request is worded as a timeout, not as something the user did.
    QTest::newRow("aborted after waiting") << int(QNetworkReply::OperationCanceledError) << 0 << kTimedOut;
    // The status here is 200, a success, so the sentence has to come from the error.
    QTest::newRow("cut short") << int(QNetworkReply::RemoteHostClosedError) << 200 << kCutShort;
    QTest::newRow("unknown host") << int(QNetworkReply::HostNotFoundError) << 0 << kNoNetwork;
    QTest::newRow("offline, no address") << int(QNetworkReply::ProtocolUnknownError) << 0 << kNoNetwork;
    QTest::newRow("network down") << int(QNetworkReply::TemporaryNetworkFailureError) << 0 << kNoNetwork;
    QTest::newRow("500") << int(QNetworkReply::InternalServerError) << 500 << kServer;
    QTest::newRow("502 status alone") << int(QNetworkReply::NoError) << 502 << kServer;
    QTest::newRow("too large") << int(QNetworkReply::ProtocolFailure) << 200 << kBadReply;
    QTest::newRow("418") << int(QNetworkReply::UnknownContentError) << 418 << kGeneric;
    // A bad certificate is named, not left as any network fault.
    QTest::newRow("bad certificate") << int(QNetworkReply::SslHandshakeFailedError) << 0 << kCertificate;
    QTest::newRow("redirect status") << int(QNetworkReply::NoError) << 302 << kGeneric;
}

void TestNetworkFailureText::sentence()
{
    QFETCH(int, error);
    QFETCH(int, status);
    QFETCH(QString, expected);
    QCOMPARE(NetworkFailureText::sentence(QNetworkReply::NetworkError(error), status), expected);
}

void TestNetworkFailureText::numbersOnlyInTheLog()
{
    const QRegularExpression digit(QStringLiteral("\\d"));
    // Walks every integer from 0 to UnknownServerError, including values that name no error, so
    // the fallback is covered too. The status stays at 599, a number that would show if it were
    // put into the text.
    for (int error = 0; error <= int(QNetworkReply::UnknownServerError); ++error) {
        const QString text = NetworkFailureText::sentence(QNetworkReply::NetworkError(error), 599);
        QVERIFY2(!text.contains(digit), qPrintable(text));
    }
    // 203 is the value of ContentNotFoundError in Qt's enum; the log names it next to the HTTP
    // status.
    QCOMPARE(NetworkFailureText::logText(QNetworkReply::ContentNotFoundError, 404),
             QStringLiteral("network error 203, HTTP 404"));
}

QTEST_GUILESS_MAIN(TestNetworkFailureText)
#include "tst_networkfailuretext.moc"
