#include "ConfigFile.h"
#include "HttpStandIn.h"
#include "NetworkManager.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

using Reply = HttpStandIn::Reply;

// The file download of the record client (request type 2): saved under the
// URL's plain last name inside the folder, credentials from the settings
// given once and only to the package host, nothing left on failure.
class TstPackageDownload : public QObject
{
    Q_OBJECT

private slots:
    void download_data();
    void download();
};

void TstPackageDownload::download_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("challenge");       // the server wants user "u", password "p"
    QTest::addColumn<QString>("password");     // [Server] DownloadPassword (user "u"); empty: none
    QTest::addColumn<bool>("packageHost");     // [Server] PackageUrl is this server
    QTest::addColumn<bool>("cutShort");
    QTest::addColumn<QString>("saved");        // what the folder holds afterwards
    QTest::addColumn<int>("requests");

    QTest::newRow("plain") << "/client/dll/v1.zip" << false << "" << true << false << "v1.zip" << 1;
    // Two requests: the first is refused with 401, the second carries the credentials and gets the
    // file.
    QTest::newRow("challenge answered") << "/pkg/p.zip" << true << "p" << true << false << "p.zip" << 2;
    QTest::newRow("no credentials set") << "/pkg/p.zip" << true << "" << true << false << "" << 1;
    // The password would be right, but the server asking is not the configured package host, so it
    // must not be sent: one request and no file.
    QTest::newRow("challenge from another host") << "/pkg/p.zip" << true << "p" << false << false << "" << 1;
    // The first request meets the challenge and the second sends "q" and is refused again; a third
    // would mean the client keeps offering the same password.
    QTest::newRow("wrong password, asked once") << "/pkg/p.zip" << true << "q" << true << false << "" << 2;
    QTest::newRow("cut short") << "/pkg/p.zip" << false << "" << true << true << "" << 1;
    // Decoded, the path ends in ../../evil.zip. Only the last part may become the file name, so
    // the file still lands inside the folder.
    QTest::newRow("name climbing out") << "/pkg/..%2F..%2Fevil.zip" << false << "" << true << false
                                       << "evil.zip" << 1;
}

void TstPackageDownload::download()
{
    QFETCH(QString, path);
    QFETCH(bool, challenge);
    QFETCH(QString, password);
    QFETCH(bool, packageHost);
    QFETCH(bool, cutShort);
    QFETCH(QString, saved);
    QFETCH(int, requests);

    TempProgramFolder program;
    HttpStandIn server;
    const QByteArray bytes = QByteArray("PK\x03\x04", 4) + QByteArray(100000, 'z');
    // The route is registered under the decoded path, so %2F becomes a slash here while the
    // request below still uses the encoded form. The lambda captures by reference, which works
    // because the wait for the reply happens in this same function.
    server.route("GET", QUrl::fromPercentEncoding(path.toLatin1()), [&](const HttpStandIn::Request& request) {
        if (challenge && request.header("Authorization") != "Basic " + QByteArray("u:p").toBase64()) {
            Reply refused{401, "login"};
            // This header is what makes Qt treat the 401 as a request for credentials; without it
            // there is no scheme to answer.
            refused.headers << qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"packages\""));
            return refused;
        }
        return cutShort ? Reply::truncated(bytes) : Reply::ok(bytes);
    });
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/PackageUrl"),
                                 packageHost ? server.baseUrlText() : QStringLiteral("http://packages.invalid")));
    if (!password.isEmpty()) {
        QVERIFY(ConfigFile::setValue(QStringLiteral("Server/DownloadUser"), QStringLiteral("u")));
        QVERIFY(ConfigFile::setValue(QStringLiteral("Server/DownloadPassword"), password));
    }
    const QString folder = program.filePath(QStringLiteral("downloads"));
    QVERIFY(QDir().mkpath(folder));

    NetworkManager manager;
    // Both spies are connected before getData, so no signal of the request can be missed.
    QSignalSpy finished(&manager, &NetworkManager::sendReplyFinished);
    QSignalSpy failed(&manager, &NetworkManager::sendReplyError);
    manager.setNetWorkType(2, server.baseUrlText() + path);
    manager.setFileName(folder);
    manager.getData();
    // The end signal is expected on failures too, so one wait serves every row; success is told by
    // the error signal below.
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(server.requestCount(), requests);
    // Exactly one of the two holds: a file was saved, or an error was reported.
    QCOMPARE(failed.isEmpty(), !saved.isEmpty());

    // Hidden and system files are listed too, so a leftover partial file under a dot name would
    // also be found.
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QCOMPARE(left, saved.isEmpty() ? QStringList() : QStringList{saved});
    QVERIFY(!QFile::exists(program.filePath(QStringLiteral("evil.zip"))));
    if (!saved.isEmpty()) {
        QFile file(QDir(folder).filePath(saved));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }
}

QTEST_MAIN(TstPackageDownload)
#include "tst_packagedownload.moc"
