/*
 * Checks the install statistics from the report a program sends to the list an administrator
 * prints. Reports reach the server as the program's own request, as a hand-built query that can be
 * spoiled one value at a time, or straight into the statistics service with a chosen client
 * address. The tests then look at the reply and at the rows in storage, since a refused report
 * must leave none. A report is signed over its goods and ISN, so a test that changes either has to
 * sign again.
 */
#include "InstallStatsReport.h"
#include "ServerCommandRun.h"
#include "ServerContext.h"
#include "ServerFixture.h"
#include "StatsService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QtTest>

namespace {

using Outcome = ServerCommandRun;

// The server and the reports must use the same text, or every signature would differ.
const char kSigningText[] = "TestStatsText123";
const char kMachine[] = "3f2a9c1b0d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8";

// An empty key turns the statistics off, which the first row of refused_data() uses.
ServerSettings statsSettings(const QString& key = QLatin1String(kSigningText))
{
    ServerSettings s = ServerFixture::settings();
    s.statsKey = key;
    return s;
}

// The report's values by name; a null value leaves the name out.
using Values = QList<QPair<QString, QString>>;

// A report the server accepts as it stands. The order matters: tests reach the key at index 0, the
// goods at 4 and the ISN at 5. The machine id is not part of the signature, so another id needs no
// new key.
Values goodReport(const QString& machine = QLatin1String(kMachine))
{
    return {{"key", StatsService::signature(QLatin1String(kSigningText), "Y", "K2027LCYS01K")},
            {"source", "client"},
            {"ID", machine},
            {"type", "0"},
            {"sysTypeGoods", "Y"},
            {"sysTypeISN", "K2027LCYS01K"},
            {"dlsId", "0"}};
}

ServerFixture::Reply send(const ServerFixture& server, const Values& values)
{
    QUrlQuery query;
    for (const auto& v : values) {
        // Null and empty differ here: a null value drops the name from the query, while an empty
        // one is sent as "ID=".
        if (!v.second.isNull())
            query.addQueryItem(v.first, QString::fromLatin1(QUrl::toPercentEncoding(v.second)));
    }
    // Values were percent-encoded above, so an &, + or # inside one arrives as part of it instead
    // of ending it.
    return server.get(InstallStatsReport::path() + QLatin1Char('?') + query.toString(QUrl::FullyEncoded));
}

QList<StoredInstall> kept(ServerFixture& server)
{
    QList<StoredInstall> out;
    // A failed read adds a row of its own, so that a test expecting no rows cannot pass because
    // storage did not answer.
    if (server.context().storage->installs(QString(), out) != Storage::Done)
        out << StoredInstall{QStringLiteral("<storage unavailable>"), {}, {}, 0, 0, {}, {}};
    return out;
}

} // namespace

// The install-statistics route and its list, against the program's own
// request.
class TstServerStats : public QObject
{
    Q_OBJECT

private slots:
    void programReportKeptOnce();
    void refused_data();
    void refused();
    void limitedPerAddress();
    void forgedReportsBounded();
    void listed();
    void saysWhenOff();
};

// The same machine and edition reported twice must stay one row: the second report updates the
// install type and the last time but leaves the first time alone. The request is built by the
// program's code, so this also holds its route and signature to what the server expects.
void TstServerStats::programReportKeptOnce()
{
    ServerFixture server(statsSettings());
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    // This is the program's own structure, not the list of pairs named Values above.
    InstallStatsReport::Values values;
    values.machineId = QLatin1String(kMachine);
    values.installType = 0;
    values.editionCode = QStringLiteral("Y");
    values.editionId = QStringLiteral("K2027LCYS01K");
    values.logoType = 2;
    // Holds values by reference, so each call sends whatever the test has changed since the last
    // one.
    auto report = [&] {
        const QString url = InstallStatsReport::requestUrl(server.baseUrl() + QLatin1Char('/'),
                                                           QLatin1String(kSigningText), values);
        // The fixture takes a path, so the server's address is cut off again; the slash added
        // before stays in front.
        return server.get(url.mid(server.baseUrl().size()));
    };

    const ServerFixture::Reply first = report();
    QCOMPARE(first.status, 200);
    QVERIFY2(InstallStatsReport::isAccepted(QNetworkReply::NoError, InstallStatsReport::replyText(first.body)),
             first.body.constData());
    QList<StoredInstall> rows = kept(server);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).machine, QLatin1String(kMachine));
    // The program's logoType travels as dlsId.
    QCOMPARE(rows.at(0).dlsId, 2);
    QCOMPARE(rows.at(0).firstSeen, rows.at(0).lastSeen);
    const QString firstSeen = rows.at(0).firstSeen;

    // The program marks itself reported and sends again at the next start.
    QTest::qWait(5);   // a later time
    values.installType = 1;
    QCOMPARE(report().body, QByteArray("0"));
    rows = kept(server);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).installType, 1);
    QCOMPARE(rows.at(0).firstSeen, firstSeen);
    // The times are compared as text, so the stored form must sort in time order and be fine
    // enough to show the short wait.
    QVERIFY2(rows.at(0).lastSeen > firstSeen, qPrintable(rows.at(0).lastSeen));

    // Another edition on the same machine is an installation of its own.
    values.editionId = QStringLiteral("K2027LCZL01K");
    QCOMPARE(report().body, QByteArray("0"));
    QCOMPARE(kept(server).size(), 2);
}

// Each row replaces one value of a good report, or the server's key, and must be refused.
void TstServerStats::refused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");      // null: left out
    QTest::addColumn<QString>("serverKey");  // empty: statistics off

    const QString key = QLatin1String(kSigningText);
    // The type is the good report's own value, so only the missing server key can cause the
    // refusal.
    QTest::newRow("statistics off") << "type" << "0" << QString();
    QTest::newRow("another signing text") << "key" << StatsService::signature("other", "Y", "K2027LCYS01K") << key;
    // The signature is genuine but covers another ISN than the one sent, so a key cannot be
    // carried over to a different edition.
    QTest::newRow("signed for another edition") << "key" << StatsService::signature(key, "Y", "K2027LCZL01K") << key;
    QTest::newRow("key in capitals") << "key" << StatsService::signature(key, "Y", "K2027LCYS01K").toUpper() << key;
    // Seven rows, one for each name in the report, with a null value so that send() leaves that
    // name out.
    for (const char* name : {"key", "source", "ID", "type", "sysTypeGoods", "sysTypeISN", "dlsId"})
        QTest::newRow(qPrintable(QStringLiteral("no %1").arg(QLatin1String(name)))) << name << QString() << key;
    QTest::newRow("empty machine id") << "ID" << "" << key;
    QTest::newRow("machine id of 129") << "ID" << QString(129, QLatin1Char('a')) << key;
    QTest::newRow("goods of 33") << "sysTypeGoods" << QString(33, QLatin1Char('Y')) << key;
    QTest::newRow("ISN of 65") << "sysTypeISN" << QString(65, QLatin1Char('K')) << key;
    QTest::newRow("SQL in the machine id") << "ID" << "a'); DELETE FROM installs; --" << key;
    QTest::newRow("Chinese machine id") << "ID" << QStringLiteral("机器一") << key;
    QTest::newRow("line end in goods") << "sysTypeGoods" << "Y\n" << key;
    QTest::newRow("space in ISN") << "sysTypeISN" << "K2027 LCYS" << key;
    // The NUL is put in through arg because a plain C string would end at it, and the row would
    // test a shorter ISN.
    QTest::newRow("NUL in ISN") << "sysTypeISN" << QStringLiteral("K2027%1K").arg(QChar(0)) << key;
    QTest::newRow("type not a number") << "type" << "1x" << key;
    QTest::newRow("type negative") << "type" << "-1" << key;
    QTest::newRow("dlsId too long") << "dlsId" << "1234567890" << key;
    QTest::newRow("another source") << "source" << "server" << key;
}

// A refusal is an ordinary reply with status 200 and body "1", which the program's own check must
// not take as accepted, and nothing may be stored.
void TstServerStats::refused()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, serverKey);

    ServerFixture server(statsSettings(serverKey));
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    Values values = goodReport();
    for (auto& v : values) {
        if (v.first == name)
            v.second = value;
    }
    // Signed right for what is sent, unless the key itself is the case:
    // each row fails on its own value.
    const QString goods = values.at(4).second;
    const QString isn = values.at(5).second;
    // Uses the changed goods and ISN. For "goods of 33" the key is signed over all 33 letters, so
    // the length is refused and not the signature. Rows on the key keep the value they put in.
    if (name != QLatin1String("key"))
        values[0].second = StatsService::signature(QLatin1String(kSigningText), goods, isn);
    const ServerFixture::Reply reply = send(server, values);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.body, QByteArray("1"));
    QVERIFY(!InstallStatsReport::isAccepted(QNetworkReply::NoError, InstallStatsReport::replyText(reply.body)));
    QCOMPARE(kept(server).size(), 0);
}

// With two reports a minute allowed, the third gets status 429. Each names a different machine, so
// what they share is the address they come from. The body is still "1", as for a refused report,
// and the third machine is not stored.
void TstServerStats::limitedPerAddress()
{
    ServerSettings s = statsSettings();
    s.statsPerMinute = 2;
    ServerFixture server(s);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    QCOMPARE(send(server, goodReport(QStringLiteral("machine1"))).body, QByteArray("0"));
    QCOMPARE(send(server, goodReport(QStringLiteral("machine2"))).body, QByteArray("0"));
    const ServerFixture::Reply third = send(server, goodReport(QStringLiteral("machine3")));
    QCOMPARE(third.status, 429);
    QCOMPARE(third.body, QByteArray("1"));
    QCOMPARE(kept(server).size(), 2);
}

// Every program holds the signing text, so anyone can sign reports with
// made-up machine ids: each address adds only so many machines a day, and
// each machine sends only so many reports an hour, while computers already
// counted go on reporting.
void TstServerStats::forgedReportsBounded()
{
    ServerSettings s = statsSettings();
    // Far above the 1,204 reports submitted below, so that only the daily and hourly limits can
    // turn one away.
    s.statsPerMinute = 100000;
    s.statsNewPerAddressPerDay = 5;
    s.statsPerMachinePerHour = 3;
    ServerFixture server(s);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    // The service is called directly because the test must choose the address; requests over the
    // network would all come from this computer.
    StatsService& stats = *server.context().stats;
    auto submit = [&](const QString& machine, const QString& address) {
        QHash<QString, QString> v;
        for (const auto& value : goodReport(machine))
            v.insert(value.first, value.second);
        // The fields are filled by position, so their order must follow the Report structure.
        const StatsService::Report r{v["key"], v["source"], v["ID"], v["type"], v["sysTypeGoods"], v["sysTypeISN"],
                                     v["dlsId"]};
        return stats.submit(r, address);
    };

    // 1,200 machine ids from 20 addresses.
    int accepted = 0;
    for (int a = 0; a < 20; ++a) {
        // Each address offers 60 new machines and may add 5, so 55 of them are turned away: 20
        // addresses make 100 accepted.
        for (int m = 0; m < 60; ++m)
            accepted += submit(QStringLiteral("forged%1x%2").arg(a).arg(m), QStringLiteral("10.0.0.%1").arg(a))
                == StatsService::Accepted;
    }
    QCOMPARE(accepted, 20 * 5);
    QCOMPARE(kept(server).size(), 20 * 5);
    // A machine counted already still reports from its address, up to its
    // own limit an hour from whatever addresses.
    QCOMPARE(submit(QStringLiteral("forged0x0"), QStringLiteral("10.0.0.0")), StatsService::Accepted);
    // The loop sent this machine's first report and the line above its second, so this is the
    // third and last of its hour, although the address is new.
    QCOMPARE(submit(QStringLiteral("forged0x0"), QStringLiteral("10.0.1.1")), StatsService::Accepted);
    // The fourth within the hour is limited even from an address not used before, so changing
    // addresses does not help.
    QCOMPARE(submit(QStringLiteral("forged0x0"), QStringLiteral("10.0.1.2")), StatsService::Limited);
    // Another address still adds its own.
    QCOMPARE(submit(QStringLiteral("real-one"), QStringLiteral("10.0.2.1")), StatsService::Accepted);
    // The repeated reports of a known machine added no rows; only the new one did.
    QCOMPARE(kept(server).size(), 20 * 5 + 1);
}

// Two machines report the published subject and the second also an unpublished one, which gives 2
// machines and 3 installs. The list command must show these as text and as JSON, shorten machine
// ids in both, and respect the date given.
void TstServerStats::listed()
{
    ServerFixture server(statsSettings());
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    PublishedSubject subject;
    subject.code = QStringLiteral("LCYS");
    subject.category = QStringLiteral("医师资格");
    subject.subCategory = QStringLiteral("临床类别");
    subject.name = QStringLiteral("临床执业医师");
    subject.goods = QStringLiteral("Y");
    subject.isn = QStringLiteral("K2027LCYS01K");
    QCOMPARE(server.context().storage->addSubject(subject), Storage::Done);
    const QString second = QStringLiteral("77aa88bb99cc00dd11ee22ff");
    QCOMPARE(send(server, goodReport()).body, QByteArray("0"));
    QCOMPARE(send(server, goodReport(second)).body, QByteArray("0"));
    Values unpublished = goodReport(second);
    // The ISN is part of what is signed, so the key is made again for the new one; the old key
    // would be refused.
    unpublished[0].second = StatsService::signature(QLatin1String(kSigningText), "Y", "KOTHERK");
    unpublished[5].second = QStringLiteral("KOTHERK");
    QCOMPARE(send(server, unpublished).body, QByteArray("0"));
    // The command works on the data folder of the server, which is still running.
    const QString data = server.dataDir();

    const Outcome text = ServerCommandRun::of({"--data", data, "installs", "list"});
    QCOMPARE(text.code, 0);
    // Joined so that a failed check prints the whole list.
    const QString all = text.out.join(QLatin1Char('\n'));
    // Most machines first, with the published subject's name.
    QVERIFY2(text.out.value(1).contains(QRegularExpression(QStringLiteral("^ +2  Y / K2027LCYS01K  临床执业医师（LCYS）$"))),
             qPrintable(all));
    QVERIFY2(text.out.value(2).contains(QRegularExpression(QStringLiteral("^ +1  Y / KOTHERK$"))), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("合计：2 台机器，3 个科目安装")), qPrintable(all));
    // A computer's identifier by its first characters only.
    QVERIFY(all.contains(QStringLiteral("3f2a9c1b ")));
    // The id goes on with a 0 after its first eight characters, so this fails as soon as a ninth
    // is shown.
    QVERIFY(!all.contains(QStringLiteral("3f2a9c1b0")));
    QVERIFY(!all.contains(second));

    const Outcome json = ServerCommandRun::of({"--data", data, "installs", "list", "--json"});
    QCOMPARE(json.code, 0);
    const QJsonObject o = QJsonDocument::fromJson(json.out.join(QLatin1Char('\n')).toUtf8()).object();
    QCOMPARE(o.value("machines").toInt(), 2);
    QCOMPARE(o.value("installs").toInt(), 3);
    // The first subject is again the one with most machines, as in the text list.
    const QJsonObject top = o.value("subjects").toArray().at(0).toObject();
    QCOMPARE(top.value("code").toString(), QStringLiteral("LCYS"));
    QCOMPARE(top.value("machines").toInt(), 2);
    QCOMPARE(o.value("seen").toArray().size(), 3);
    // The JSON form shortens ids to eight characters too.
    for (const QJsonValue& seen : o.value("seen").toArray())
        QCOMPARE(seen.toObject().value("machine").toString().size(), 8);

    // Two days ahead, so a report just stored is earlier even if its time was written in a zone
    // where the next day has begun.
    const QString tomorrow = QDate::currentDate().addDays(2).toString(Qt::ISODate);
    const Outcome none = ServerCommandRun::of({"--data", data, "installs", "list", "--since", tomorrow});
    QCOMPARE(none.code, 0);
    QVERIFY2(none.out.join("").contains(QStringLiteral("没有安装报告")), qPrintable(none.out.join("")));
    const Outcome early = ServerCommandRun::of({"--data", data, "installs", "list", "--since", "2000-01-01", "--json"});
    QCOMPARE(QJsonDocument::fromJson(early.out.join(QLatin1Char('\n')).toUtf8()).object().value("installs").toInt(), 3);
    // A date that cannot be read, like an unknown action below, ends with code 2 instead of an
    // empty list.
    QCOMPARE(ServerCommandRun::of({"--data", data, "installs", "list", "--since", "yesterday"}).code, 2);
    QCOMPARE(ServerCommandRun::of({"--data", data, "installs", "show"}).code, 2);
}

// The check command must mention the statistics in its first line while no key is set, and stay
// silent about them once the config has one. Both runs end with code 0, so having them off is a
// notice and not an error.
void TstServerStats::saysWhenOff()
{
    QTemporaryDir dir;
    const Outcome off = ServerCommandRun::of({"--data", dir.path(), "check"});
    QCOMPARE(off.code, 0);
    QVERIFY2(off.out.value(0).contains(QStringLiteral("安装统计未开启")), qPrintable(off.out.value(0)));
    QFile ini(dir.filePath(QStringLiteral("server.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Stats]\nKey=TestStatsText123\n");
    // Closing writes the text out before the command reads the file.
    ini.close();
    const Outcome on = ServerCommandRun::of({"--config", ini.fileName(), "--data", dir.path(), "check"});
    QCOMPARE(on.code, 0);
    QVERIFY2(!on.out.value(0).contains(QStringLiteral("安装统计")), qPrintable(on.out.value(0)));
}

QTEST_MAIN(TstServerStats)
#include "tst_serverstats.moc"
