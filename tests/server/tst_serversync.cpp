#include "ConfigFile.h"
#include "DataSynchronizationDialog.h"
#include "JobsBank.h"
#include "PublicData.h"
#include "ReviewBook.h"
#include "ServerContext.h"
#include "ServerFixture.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"

#include <QLabel>
#include <QtTest>

namespace {

const char kQuestions[] = "insert into tQue (queId, cateListId, queText) values (1, 1, 'q1'), (2, 1, 'q2'), (3, 1, 'q3')";

// Machine one's journal: an answer, a note with a percent sign and markup,
// and a favourite.
QStringList answeredBank()
{
    return {
        "insert into sysConfig values ('sysKeMu', '301', '')",
        kQuestions,
        "insert into tQueLog (queId, type, userStatus, userAnswer, userTime, userNote, userFav) values "
        "(1, '001', '3', 'A', '2024-06-01 10:00:00:000', '', '0'), "
        "(2, '004', '', '', '2024-06-01 10:01:00:000', '', ''), "
        "(3, '005', '', '', '2024-06-01 10:02:00:000', '', '')",
        "update tQue set userNote = 'n%41 <x>', userFav = '0' where queId = 2",
        "update tQue set userFav = '1' where queId = 3",
    };
}

QStringList freshBank()
{
    return {"insert into sysConfig values ('sysKeMu', '301', '')", kQuestions};
}

} // namespace

// The program's own synchronisation, dialog and all, against kestrova-server.
class TstServerSync : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void recordsReachAnotherMachine();

private:
    // Opens a bank of `rows` as machine `machine` and synchronises once; the
    // dialog's last status text.
    QString synchronise(const QString& machine, const QStringList& rows);

    TempProgramFolder* m_folder = nullptr;
    ServerFixture* m_server = nullptr;
};

void TstServerSync::init()
{
    m_folder = new TempProgramFolder;
    ServerSettings s = ServerFixture::settings();
    // The program's requests here carry no token.
    s.allowUnauthenticated = true;
    m_server = new ServerFixture(s);
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/RecordUrl"), m_server->baseUrl()));
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), m_server->baseUrl()));
}

void TstServerSync::cleanup()
{
    ReviewBook::release();
    SqliteClass::getInstance()->setDBPath(QString());
    SqliteClass::getInstance()->closeDB();
    delete m_server;
    delete m_folder;
    m_server = nullptr;
    m_folder = nullptr;
}

QString TstServerSync::synchronise(const QString& machine, const QStringList& rows)
{
    SqliteClass::getInstance()->closeDB();
    const QString bank = m_folder->filePath(machine + QStringLiteral(".db"));
    QString error;
    if (!JobsBank::create(bank, rows, &error) || !JobsBank::open(bank))
        return QStringLiteral("no bank: ") + error;
    PublicData* data = PublicData::getPublicData();
    data->keMu = QStringLiteral("301");
    data->machineId = machine;
    data->userMobile = QStringLiteral("13800000000");
    data->logoType = 0;
    data->dataSynchronization.clear();
    DataSynchronizationDialog dialog(nullptr);
    dialog.on_pushButton_startdatasync_clicked();
    QLabel* status = dialog.findChild<QLabel*>(QStringLiteral("label_text_2"));
    if (!QTest::qWaitFor([&dialog] { return !dialog.isBusy(); }, 30000))
        return QStringLiteral("still running: ") + status->text();
    return status->text();
}

void TstServerSync::recordsReachAnotherMachine()
{
    QCOMPARE(synchronise(QStringLiteral("mac-1"), answeredBank()), QStringLiteral("数据同步完成."));
    // A second run of the same machine finds nothing new to send, and the
    // server still holds each row once.
    synchronise(QStringLiteral("mac-1"), answeredBank());
    qint64 account = 0;
    QCOMPARE(m_server->context().accounts->plainAccount(QStringLiteral("13800000000"), QString(), account), AccountService::Ok);
    QList<StoredRecord> kept;
    QCOMPARE(m_server->context().storage->records(account, QStringLiteral("301"), QString(), kept), Storage::Done);
    QCOMPARE(kept.size(), 3);
    QCOMPARE(kept.at(1).userNote, QStringLiteral("n%41 x"));

    // Machine two has answered nothing: it only downloads.
    synchronise(QStringLiteral("mac-2"), freshBank());
    QCOMPARE(JobsBank::one("select userStatus||'|'||userAnswer from tQue where queId=1"), QStringLiteral("3|A"));
    QCOMPARE(JobsBank::one("select userNote from tQue where queId=2"), QStringLiteral("n%41 x"));
    QCOMPARE(JobsBank::one("select userFav from tQue where queId=3"), QStringLiteral("1"));
}

QTEST_MAIN(TstServerSync)
#include "tst_serversync.moc"
