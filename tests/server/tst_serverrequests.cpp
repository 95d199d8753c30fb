/*
 * Sends feedback and question error reports through the program's own client to a server started
 * in the test, then reads them back from the server's storage. Each data row gives the key both
 * sides share and the fields the stored entry must hold. The server must be running before its
 * address goes into the program's config, and the question bank must exist before the store that
 * the client works on is opened.
 */
#include "BankFixture.h"
#include "ConfigFile.h"
#include "JobsBank.h"
#include "LoginBaseClass.h"
#include "PublicData.h"
#include "ServerContext.h"
#include "ServerFixture.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

// The program's feedback and error report, as the server reads and keeps
// them: both sides name the route, the fields and the key alike.
class TstServerRequests : public QObject
{
    Q_OBJECT

private slots:
    void programRequestsAreKept_data();
    void programRequestsAreKept();
};

void TstServerRequests::programRequestsAreKept_data()
{
    QTest::addColumn<bool>("errorReport");
    QTest::addColumn<QString>("appKey");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QJsonObject>("detail");

    // The title, goods and ISN come from the sysConfig rows of the test's bank, the title being
    // the third column of the ISN row; conType and queId are the 1 and 42 passed to the client,
    // kept as text.
    const QJsonObject report{{"title", "内科 title"}, {"sysTypeGoods", "H"},    {"sysTypeISN", "ISN-7"},
                             {"conType", "1"},       {"queId", "42"},         {"queText", "题干?x=1&y"},
                             {"userTel", "13800000000"}};
    const QJsonObject feedback{{"userTel", "13800000000"}, {"addTime", "2024-06-01 10:00:00"}};
    QTest::newRow("feedback") << false << "k3y-of-the-school" << "feedback" << feedback;
    QTest::newRow("error report") << true << "k3y-of-the-school" << "error" << report;
    // Unless the client encodes this key, characters such as & and # would cut it short or split
    // it on the way.
    QTest::newRow("feedback, a key of URL characters") << false << "k&y+/=?%#@" << "feedback" << feedback;
}

void TstServerRequests::programRequestsAreKept()
{
    QFETCH(bool, errorReport);
    QFETCH(QString, appKey);
    QFETCH(QString, kind);
    QFETCH(QJsonObject, detail);

    ServerSettings settings = ServerFixture::settings();
    settings.feedbackAppKey = appKey;
    ServerFixture server(settings);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));

    TempProgramFolder folder;
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), server.baseUrl()));
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/AppKey"), appKey));
    const QString bank = folder.filePath(QStringLiteral("MedicalDB.db"));
    QVERIFY2(JobsBank::create(bank,
                              {"insert into sysConfig values ('sysTypeGoods', 'H', 'goods memo'), "
                               "('sysTypeISN', 'ISN-7', '内科 title')"},
                              &error),
             qPrintable(error));
    const std::unique_ptr<SqliteClass> store = BankFixture::openStore(folder.path(), &error);
    QVERIFY2(store, qPrintable(error));
    PublicData::getPublicData()->userMobile = QStringLiteral("13800000000");

    LoginBaseClass client(*store);
    // Both spies are made before the call, so no signal can be missed.
    QSignalSpy finished(&client, &LoginBaseClass::sendUserFinish);
    QSignalSpy offline(&client, &LoginBaseClass::sendoffline);
    const QString text = QStringLiteral("a&b=c+d #e 50% 中文");
    // A return of 0 is only the call's own result; the server's answer comes later, with the
    // finish signal.
    QCOMPARE(errorReport ? client.reportQuestionError(text, 1, 42, QStringLiteral("题干?x=1&y"))
                         : client.submitFeedBack(text, QStringLiteral("2024-06-01 10:00:00")),
             0);
    // The wait counts only signals sent after it begins, so the reply has to arrive through the
    // event loop.
    QVERIFY(finished.wait(10000));
    QCOMPARE(offline.count(), 0);
    QCOMPARE(finished.first().at(0).toInt(), 0);

    QList<StoredFeedback> kept;
    QCOMPARE(server.context().storage->feedbackEntries(kind, QString(), kept), Storage::Done);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().content, text);
    // Compared as JSON objects: the order of fields is free, but a field missing, added or changed
    // fails.
    QCOMPARE(QJsonDocument::fromJson(kept.first().detail.toUtf8()).object(), detail);
}

QTEST_MAIN(TstServerRequests)
#include "tst_serverrequests.moc"
