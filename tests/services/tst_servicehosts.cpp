/*
 * Writes one server address into the settings of a temporary program folder and checks the request
 * address that ServiceHosts builds from it. An address that is not accepted has to give an empty
 * URL, and the host then counts as offline. The last test checks the form such a request address
 * takes in the log.
 */
#include "ConfigFile.h"
#include "ServiceHosts.h"
#include "TempProgramFolder.h"

#include <QtTest>

// The record and API hosts the requests are sent to, and their log form.
class TstServiceHosts : public QObject
{
    Q_OBJECT

private slots:
    void hosts_data();
    void hosts();
    void logRedactsUserValues();
};

void TstServiceHosts::hosts_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("url");

    QTest::newRow("http with port") << "http://127.0.0.1:8765" << "http://127.0.0.1:8765/getRec.php?a=b%26c&sysTime=0%20x";
    QTest::newRow("https, trailing slash") << "https://rec.example/" << "https://rec.example/getRec.php?a=b%26c&sysTime=0%20x";
    QTest::newRow("with a base path") << "http://h/api" << "http://h/api/getRec.php?a=b%26c&sysTime=0%20x";
    QTest::newRow("empty is offline") << "" << "";
    QTest::newRow("other scheme") << "ftp://h" << "";
    QTest::newRow("file") << "file:///etc" << "";
    QTest::newRow("no scheme") << "127.0.0.1:8765" << "";
    QTest::newRow("with credentials") << "http://u:p@h" << "";
}

void TstServiceHosts::hosts()
{
    QFETCH(QString, configured);
    QFETCH(QString, url);

    TempProgramFolder folder;
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/RecordUrl"), configured));
    // The ampersand and the space belong to the values: unless encoded as %26 and %20, b&c would
    // end the first parameter early.
    const QUrl made = ServiceHosts::url(ServiceHosts::Record, QStringLiteral("/getRec.php"),
                                        {{"a", "b&c"}, {"sysTime", "0 x"}});
    // FullyEncoded, since the default form would turn %20 back into a space and hide the encoding.
    QCOMPARE(made.toString(QUrl::FullyEncoded), url);
    QCOMPARE(ServiceHosts::isOffline(ServiceHosts::Record), url.isEmpty());
    // Only the record host was set, so the API host stays offline in every row.
    QVERIFY(ServiceHosts::isOffline(ServiceHosts::Api));
}

void TstServiceHosts::logRedactsUserValues()
{
    TempProgramFolder folder;
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/RecordUrl"), QStringLiteral("http://h")));
    const QUrl url = ServiceHosts::url(ServiceHosts::Record, QStringLiteral("/getRec.php"),
                                       {{"type", "client"}, {"macId", "abc"}, {"keMu", "301"},
                                        {"mobi", "13800000000"}, {"IDCard", "110101199001011234"}, {"userTel", ""}});
    const QString logged = ServiceHosts::forLog(url);
    // An empty value stays empty instead of becoming ***, so the log still tells a missing value
    // from a hidden one.
    QCOMPARE(logged, QStringLiteral("http://h/getRec.php?type=client&macId=***&keMu=301&mobi=***&IDCard=***&userTel="));
}

QTEST_GUILESS_MAIN(TstServiceHosts)
#include "tst_servicehosts.moc"
