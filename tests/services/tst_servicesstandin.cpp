#include "ConfigFile.h"
#include "DataSynchronizationDialog.h"
#include "InstallStatsReport.h"
#include "JobsBank.h"
#include "LoginBaseClass.h"
#include "PackageFixture.h"
#include "PublicData.h"
#include "SelectSubjectCell.h"
#include "SelectSubjectsDialog.h"
#include "ServicesStandIn.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <openssl/evp.h>

// The local stand-in of the maker's services, as tools/run starts it,
// driven through the subject chooser.
class TstServicesStandIn : public QObject
{
    Q_OBJECT

private slots:
    void chooserInstallsTheSecondSubject();
    void updatePackagesAreSigned();
    void recordsComeBackToTheirUser();
    void feedbackNeedsTheProgramKey();
    void sitePagesAndInstallReport();
};

namespace {

// One synchronisation run of the dialog, to its end.
bool synchronise(const QString& machine, const QString& phone)
{
    // The dialog takes the subject, the computer and the phone number from this shared object, so
    // they are set before it is made.
    PublicData* data = PublicData::getPublicData();
    data->keMu = QStringLiteral("LCYS");
    data->machineId = machine;
    data->userMobile = phone;
    data->logoType = 0;
    DataSynchronizationDialog dialog(*TestStore::shared(), nullptr);
    dialog.on_pushButton_startdatasync_clicked();
    // The dialog works while the event loop runs; false means that it was still busy after 30
    // seconds. What the run achieved is for the caller to check.
    return QTest::qWaitFor([&] { return !dialog.isBusy(); }, 30000);
}

// Status, answer and favourite mark of question 1 as one text, such as 3|A|1. In SQL a NULL in one
// column would make the whole text NULL, so the tests reset the columns to '0' and '' and expect
// 0||0.
QString answerOfFirst()
{
    return JobsBank::one(QStringLiteral("select userStatus||'|'||userAnswer||'|'||userFav from tQue where queId = 1"));
}

} // namespace

// Goes the whole way from the catalogue to an installed bank: list the subjects, press the second
// row's button, wait for the dialog to announce the new folder, then read the installed files
// directly.
void TstServicesStandIn::chooserInstallsTheSecondSubject()
{
    TempProgramFolder folder;
    ServicesStandIn standIn(folder.path(), folder.filePath(QStringLiteral("work")));
    QVERIFY2(standIn.start(), qPrintable(standIn.errorText()));
    QVERIFY(ServicesStandIn::writeServerUrls(folder.path(), standIn.baseUrl()));
    // Without a package address in the settings the rest of this test would have nothing to
    // download from, so the write is checked first.
    QCOMPARE(ConfigFile::value(QStringLiteral("Server/PackageUrl")), standIn.baseUrl());
    PublicData::getPublicData()->agentId = 282;

    auto* dialog = new SelectSubjectsDialog(*TestStore::shared());
    QSignalSpy switched(dialog, &SelectSubjectsDialog::sendCurrentDBPath);
    dialog->startSelectSubjects(QString(), 0);
    // The catalogue arrives over HTTP, so the rows appear only while the event loop runs.
    QVERIFY(QTest::qWaitFor([&] { return dialog->subjectCells().size() == 2; }, 10000));
    SelectSubjectCell* second = dialog->subjectCells().at(1);
    QCOMPARE(second->name(), QStringLiteral("2027 临床助理医师 题库"));
    QCOMPARE(second->folder(), QStringLiteral("data/installnew_LCZL"));
    second->findChild<QPushButton*>(QStringLiteral("pushButton_save"))->click();
    // The signal marks the end of the download and the install together; the files are looked at
    // only after it.
    QVERIFY(switched.wait(30000));
    QCOMPARE(switched.first().first().toString(), QStringLiteral("data/installnew_LCZL"));

    const QString bank = folder.filePath(QStringLiteral("data/installnew_LCZL/MedicalDB.db"));
    // The key column shows that the bank is the chosen subject's own, and not merely that some
    // bank landed in the right folder.
    QCOMPARE(PackageFixture::value(bank, QStringLiteral("select value from sysConfig where key = 'sysKeMu'")).toString(),
             QStringLiteral("LCZL"));
    QCOMPARE(PackageFixture::value(bank, QStringLiteral("select count(*) from tQue")).toInt(), 2000);
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("data/installnew_LCZL/images/xindiantu1.png"))).isFile());

    delete dialog;
    // The store outlives this test and the folder does not: the bank is closed before the folder's
    // destructor runs at the end of the function.
    TestStore::shared()->closeDB();
}

// Follows an offered update from the version answer to the package and its signature, and checks
// the signature with OpenSSL itself, so that a mistake shared by the program's signer and verifier
// cannot hide.
void TstServicesStandIn::updatePackagesAreSigned()
{
    TempProgramFolder folder;
    const QString work = folder.filePath(QStringLiteral("work"));
    ServicesStandIn standIn(folder.path(), work);
    QVERIFY2(standIn.start(), qPrintable(standIn.errorText()));
    QVERIFY(ServicesStandIn::writeServerUrls(folder.path(), standIn.baseUrl(), standIn.updatePublicKey()));
    QCOMPARE(ConfigFile::value(QStringLiteral("Server/UpdatePublicKey")), standIn.updatePublicKey());
    // The key is kept, owner-only, for the next start on the same work folder.
    const QFileInfo keyFile(work + QStringLiteral("/update-signing-key"));
    // Masking with the four group and other bits must leave nothing; the owner's bits are left out
    // of the comparison.
    QCOMPARE(keyFile.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    {
        ServicesStandIn again(folder.path(), work);
        QVERIFY2(again.start(), qPrintable(again.errorText()));
        QCOMPARE(again.updatePublicKey(), standIn.updatePublicKey());
    }
    // With 1.004 installed, the version offered next is expected to be 1.005, as the answers below
    // show.
    ConfigFile::setValue(QStringLiteral("Version/DATABASE"), QStringLiteral("1.004"));
    standIn.offerDatabaseUpdate();

    QNetworkAccessManager manager;
    // Waits for one request and returns its body. A failed request gives an empty or unexpected
    // body, which the comparisons at the callers catch. The spy is made before the event loop runs
    // again, so the end of the request cannot be missed.
    auto fetch = [&](const QString& path) {
        QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(standIn.baseUrl() + path)));
        QSignalSpy done(reply, &QNetworkReply::finished);
        done.wait(10000);
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    };
    QCOMPARE(fetch(QStringLiteral("/client/verDll.php")), QByteArray("1.005"));
    const QByteArray package = fetch(QStringLiteral("/client/dll/v1.005.zip"));
    QVERIFY(package.startsWith("PK"));
    const QByteArray signature = QByteArray::fromBase64(fetch(QStringLiteral("/client/dll/v1.005.zip.sig")).trimmed());
    // An Ed25519 signature is 64 bytes long; a failed fetch or broken Base64 would show here and
    // not as a puzzling failure to verify.
    QCOMPARE(signature.size(), 64);
    const QByteArray raw = QByteArray::fromBase64(standIn.updatePublicKey().toLatin1());
    EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                reinterpret_cast<const unsigned char*>(raw.constData()), size_t(raw.size()));
    QVERIFY(key);
    // Each call takes a fresh context, since one is set up for a single verification. The digest
    // is null because Ed25519 does its own hashing, and for the same reason the message goes in
    // with one call instead of in pieces.
    auto verifies = [&](const QByteArray& bytes) {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        const bool ok = EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key) > 0
            && EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.constData()), size_t(signature.size()),
                                reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size())) == 1;
        EVP_MD_CTX_free(context);
        return ok;
    };
    // Signed as the database package 1.005 and as nothing else.
    QVERIFY(verifies(QByteArray("kestrova-package 1\nkind: database\nversion: 1.005\nsha256: ")
                     + QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex() + '\n'));
    // Wrong version, wrong kind and the bare package bytes each have to fail: a signature must not
    // carry over to another statement about the same package.
    QVERIFY(!verifies(PackageSigner::statement("database", "1.004", package)));
    QVERIFY(!verifies(PackageSigner::statement("program", "1.005", package)));
    QVERIFY(!verifies(package));
    // The lambda above uses the key by reference, so it is freed after the last verification.
    EVP_PKEY_free(key);
    // The program is not offered anew.
    QCOMPARE(fetch(QStringLiteral("/client/verProgram.php")), ConfigFile::value(QStringLiteral("Version/PROGRAM"), QStringLiteral("1.000")).toLatin1());
}

// Sends one answer up from a first computer and fetches it on a second. The second computer is the
// same bank with its answers wiped, and the two runs there differ only in the phone number, so the
// number alone decides whose records come back.
void TstServicesStandIn::recordsComeBackToTheirUser()
{
    TempProgramFolder folder;
    ServicesStandIn standIn(folder.path(), folder.filePath(QStringLiteral("work")));
    QVERIFY2(standIn.start(), qPrintable(standIn.errorText()));
    QVERIFY(ServicesStandIn::writeServerUrls(folder.path(), standIn.baseUrl()));
    const QString bank = folder.filePath(QStringLiteral("MedicalDB.db"));
    QString error;
    // Question 1 is answered A and marked as a favourite, both in the question table and as a log
    // entry with a time.
    QVERIFY2(JobsBank::create(bank,
                              {"insert into sysConfig values ('sysKeMu', 'LCYS', '')",
                               "insert into tQue (queId, cateListId, queText) values (1, 1, 'q1')",
                               "update tQue set userStatus = '3', userAnswer = 'A', userFav = '1' where queId = 1",
                               "insert into tQueLog (queId, type, userStatus, userAnswer, userTime, userNote, userFav) "
                               "values (1, '001', '3', 'A', '2024-06-01 10:00:00:000', '', '1')"},
                              &error),
             qPrintable(error));
    QVERIFY(JobsBank::open(bank));
    // An empty value stands for a bank never synchronised. A run fills it, so it is emptied again
    // before each of the later runs.
    PublicData::getPublicData()->dataSynchronization.clear();
    QVERIFY(synchronise(QStringLiteral("mac-1"), QStringLiteral("13800000000")));
    QVERIFY(!PublicData::getPublicData()->dataSynchronization.isEmpty());
    // The answer must have left in exactly one upload; without this a failure further down could
    // not be told from a failed download.
    QCOMPARE(standIn.server().requestsTo(QStringLiteral("/recInput.php")).size(), 1);

    // Another computer, its bank without that answer and never synchronised.
    SqliteClass* store = TestStore::shared();
    // execSql gives 0 on success. The bank is changed through the open store, not through a second
    // connection.
    QCOMPARE(store->execSql("update tQue set userStatus = '0', userAnswer = '', userFav = '0'"), 0);
    QCOMPARE(store->execSql("delete from tQueLog"), 0);
    PublicData::getPublicData()->dataSynchronization.clear();
    QVERIFY(synchronise(QStringLiteral("mac-2"), QStringLiteral("13900000000")));
    QCOMPARE(answerOfFirst(), QStringLiteral("0||0"));   // someone else's records stay theirs
    PublicData::getPublicData()->dataSynchronization.clear();
    QVERIFY(synchronise(QStringLiteral("mac-2"), QStringLiteral("13800000000")));
    QCOMPARE(answerOfFirst(), QStringLiteral("3|A|1"));
    store->closeDB();
}

void TstServicesStandIn::feedbackNeedsTheProgramKey()
{
    TempProgramFolder folder;
    ServicesStandIn standIn(folder.path(), folder.filePath(QStringLiteral("work")));
    QVERIFY2(standIn.start(), qPrintable(standIn.errorText()));
    QVERIFY(ServicesStandIn::writeServerUrls(folder.path(), standIn.baseUrl()));
    QVERIFY(JobsBank::create(folder.filePath(QStringLiteral("MedicalDB.db")), {}));
    QVERIFY(JobsBank::open(folder.filePath(QStringLiteral("MedicalDB.db"))));

    auto answer = [](const std::function<void(LoginBaseClass&)>& send) {
        LoginBaseClass client(*TestStore::shared());
        QSignalSpy finished(&client, &LoginBaseClass::sendUserFinish);
        send(client);
        finished.wait(10000);
        return finished.isEmpty() ? QStringLiteral("<none>")
                                  : finished.first().at(0).toString() + QLatin1Char(' ') + finished.first().at(1).toString();
    };
    QCOMPARE(answer([](LoginBaseClass& c) { c.submitFeedBack(QStringLiteral("题目很好"), QStringLiteral("2024-06-01 10:00:00")); }),
             QStringLiteral("0 提交成功"));
    QCOMPARE(answer([](LoginBaseClass& c) { c.reportQuestionError(QStringLiteral("答案有误"), 1, 7, QStringLiteral("q7")); }),
             QStringLiteral("0 提交成功"));
    // Sent while the key is still right, so the refusal is about the empty content and not about
    // the key.
    QCOMPARE(answer([](LoginBaseClass& c) { c.submitFeedBack(QString(), QString()); }), QStringLiteral("1 内容不能为空"));
    // A program with another key is refused.
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/AppKey"), QStringLiteral("another")));
    QCOMPARE(answer([](LoginBaseClass& c) { c.submitFeedBack(QStringLiteral("题目很好"), QString()); }),
             QStringLiteral("1 校验失败"));
    TestStore::shared()->closeDB();
}

void TstServicesStandIn::sitePagesAndInstallReport()
{
    TempProgramFolder folder;
    ServicesStandIn standIn(folder.path(), folder.filePath(QStringLiteral("work")));
    QVERIFY2(standIn.start(), qPrintable(standIn.errorText()));
    QVERIFY(ServicesStandIn::writeServerUrls(folder.path(), standIn.baseUrl()));
    QCOMPARE(ConfigFile::value(QStringLiteral("Server/SiteUrl")), standIn.baseUrl());

    QNetworkAccessManager manager;
    // The status is optional and is written before the reply is released; the body is read as
    // UTF-8 because the pages are Chinese.
    auto fetch = [&](const QString& address, int* status = nullptr) {
        QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(address)));
        QSignalSpy done(reply, &QNetworkReply::finished);
        done.wait(10000);
        if (status)
            *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return QString::fromUtf8(body);
    };
    // Each page the program links to answers with a page of its own.
    const QList<QPair<QString, QString>> pages{{"/app", "手机版下载"}, {"/chanpin", "更多辅导产品"}, {"/gift.html", "领取活动礼包"}};
    for (const auto& page : pages) {
        int status = 0;
        const QString body = fetch(standIn.baseUrl() + page.first, &status);
        // The status is checked apart from the heading, since an error page could carry text of
        // its own.
        QCOMPARE(status, 200);
        QVERIFY2(body.contains(QStringLiteral("<h1>") + page.second + QStringLiteral("</h1>")), qPrintable(page.first));
    }

    // The install report: accepted when signed with the folder's signing text.
    InstallStatsReport::Values values;
    values.machineId = QStringLiteral("mac-1");
    values.editionCode = QStringLiteral("Y");
    values.editionId = QStringLiteral("K2027LCYS01K");
    const QString statsKey = ConfigFile::value(QStringLiteral("Server/StatsKey"));
    QCOMPARE(fetch(InstallStatsReport::requestUrl(standIn.baseUrl(), statsKey, values)), QStringLiteral("0"));
    // One character added to the signing text turns the answer from 0 to 1, with the same values
    // otherwise.
    QCOMPARE(fetch(InstallStatsReport::requestUrl(standIn.baseUrl(), statsKey + QStringLiteral("x"), values)), QStringLiteral("1"));
}

QTEST_MAIN(TstServicesStandIn)
#include "tst_servicesstandin.moc"
