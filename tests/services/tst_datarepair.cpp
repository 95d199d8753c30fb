#include "BankFixture.h"
#include "BankBackup.h"
#include "BankTool.h"
#include "ConfigDialog.h"
#include "ConfigFile.h"
#include "DataRecoveryWidget.h"
#include "ChineseLocale.h"
#include "DiskFull.h"
#include "DataToUiThreadClass.h"
#include "DownLoadQThread.h"
#include "FileFaults.h"
#include "FullDisk.h"
#include "HttpStandIn.h"
#include "ModalDialogHandler.h"
#include "PackageFixture.h"
#include "PublicData.h"
#include "ReviewBook.h"
#include "ReviewSchedule.h"
#include "SampleBank.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <numeric>

using Reply = HttpStandIn::Reply;
using Step = FileFaults::Step;
// The data tables carry replies as columns, and addColumn and QFETCH need a metatype for that. The
// macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(HttpStandIn::Reply)

namespace {

// The lowest id among the questions not marked deleted. Callers put it in parentheses as a scalar
// subquery, or run it alone to get the id itself.
const char* const kQuestion = "select min(queId) from tQue where IsDel = '0'";

// The user's own records in a bank: an answer, a note and a favourite on
// the first question and a journal row.
QStringList userRecords()
{
    // userStatus 2 is a wrong verdict and 3 a right one, as the cases of
    // correctedKeyJudgesKeptAnswersAgain() show. The note has Chinese text and a tag in it so that
    // a change of encoding or an escaping on the way through the merge would show in the
    // comparison.
    return {
        QStringLiteral("update tQue set userStatus = '2', userAnswer = 'C', userNote = '我的笔记 <b>', userFav = '1' "
                       "where queId = (%1)").arg(QLatin1String(kQuestion)),
        QStringLiteral("insert into tQueLog (queId, type, userStatus, userAnswer, userTime) "
                       "values ((%1), '001', '2', 'C', '2026-12-01 08:00:00:000')").arg(QLatin1String(kQuestion)),
    };
}

// Reads from the file itself, not through the shared store, so it shows what is really on disk.
// The column is pasted into the SQL as a name, and numbers come back as text, which is why callers
// compare with "2" and not 2.
QString firstQuestion(const QString& file, const QString& column)
{
    return PackageFixture::value(file, QStringLiteral("select %1 from tQue where queId = (%2)").arg(column, QLatin1String(kQuestion)))
        .toString();
}

// A bank of 50,000 questions, built once per run.
QString largeBank()
{
    // Being static, the folder stays until the program ends, and the bank in it serves every test
    // that asks.
    static QTemporaryDir cache;
    static QString file;
    static bool tried = false;
    if (tried)
        return file;
    // Set before the build, so a failed build is not repeated: later calls return the empty string
    // at once. Callers therefore check for an empty path first.
    tried = true;
    TempProgramFolder folder;
    // Both of the tool's streams write into this one string, which is shown only when the build
    // fails.
    QString sink;
    QTextStream out(&sink);
    BankTool tool(*TestStore::shared(), out, out);
    const QString path = cache.filePath(QStringLiteral("large.db"));
    if (tool.generate(BankTool::defaultSourceFolder(), path, 50000, true))
        file = path;
    else
        qWarning("large bank not built: %s", qPrintable(sink));
    // The tool worked on the shared store, so it is closed here, before the temporary folder goes.
    // A caller whose bank was open before has to open it again, as both callers do.
    TestStore::shared()->closeDB();
    return file;
}

// What is logged on the window's thread while one is kept.
QStringList* g_windowLog = nullptr;
// The handler that was in place before keepWindowLog. Messages are passed on to it, and it is put
// back when the test ends.
QtMessageHandler g_nextHandler = nullptr;

// Qt calls the handler on whichever thread logs. Only text from the window's thread is kept, so a
// reason the worker logs by itself does not count as told by the window, and the list is appended
// to by a single thread.
void keepWindowLog(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_windowLog && QThread::currentThread() == qApp->thread())
        *g_windowLog << text;
    g_nextHandler(type, context, text);
}

// Another job of the store fails just before each result of a worker
// reaches the window.
class OtherJobFails : public QObject
{
public:
    explicit OtherJobFails(SqliteClass& store) : m_store(store) {}
    // Installed on qApp, the filter sees an event before its receiver does. A signal queued from a
    // worker thread arrives as a MetaCall event, so the failing statement runs between the
    // worker's emit and the slot that takes the result.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall && qobject_cast<DataToUiThreadClass*>(watched))
            m_store.execSql(QStringLiteral("select * from noSuchTable"), &failure);
        // False lets the event go on to its receiver; true would swallow the worker's result and
        // the dialog would wait for ever.
        return false;
    }

    QString failure;   // the other job's own reason

private:
    // The store the dialog works on as well. The failing statement has to run there, since an
    // error left on another store could not be mistaken for the merge's.
    SqliteClass& m_store;
};

// The red "do not close" line.
bool warningShown(const DataRecoveryWidget* dialog)
{
    // isHidden() asks about the label alone. isVisible() would also be false whenever the dialog
    // is not on screen, and the tests do not call show() on it.
    return !dialog->findChild<QLabel*>(QStringLiteral("label_tip"))->isHidden();
}

} // namespace

// Qt Test calls initTestCase() once, then init() and cleanup() around each test function and again
// around each data row, so a row never sees the files or requests of the row before it. The _data
// functions run before init(), when there is no folder or server yet; of the members they can use
// only m_package.
class TstDataRepair : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void wholeRepairKeepsUserRecords();
    void failingStepLeavesBankAndBackup_data();
    void failingStepLeavesBankAndBackup();
    void fullDiskAtAnyStepIsToldAndKeepsBank_data();
    void fullDiskAtAnyStepIsToldAndKeepsBank();
    void packageOnRealFullDiskKeepsReason();
    void failedRequestsOfferRetry_data();
    void failedRequestsOfferRetry();
    void bankUnderAnotherCodeFindsItsSubject_data();
    void bankUnderAnotherCodeFindsItsSubject();
    void stalledPackageShowsWhatArrived();
    void secondPressWhileRequestingIsIgnored();
    void noRetryWithoutBank();
    void downLink_data();
    void downLink();
    void closeDuringMergeOnLargeBank();
    void noteWrittenDuringMergeIsKept_data();
    void noteWrittenDuringMergeIsKept();
    void failedMergeKeepsItsOwnReason();
    void correctedKeyJudgesKeptAnswersAgain();
    void questionRemovedByAnUpdateLeavesTheReview();

private:
    // Routes both answers of a repair that goes well, for the code LCYS that init() sets. Tests
    // that want another code or a failing answer set the routes themselves.
    void serveRepair(const QByteArray& package);
    // The repair route's answer: the link to this server's package of `code`.
    Reply repairInfo(const QString& code) const;
    // Worked out from m_folder at each call, so bank() and backup() are valid only between init()
    // and cleanup().
    QString bank() const { return m_folder->filePath(QStringLiteral("data/MedicalDB.db")); }
    QString backup() const { return m_folder->filePath(QStringLiteral("data/BKMedicalDB.db")); }

    // Folder and server are created in init() and deleted in cleanup(), once per data row.
    TempProgramFolder* m_folder = nullptr;
    HttpStandIn* m_server = nullptr;
    // Built once in initTestCase() and not changed afterwards. Tests that need other contents
    // build their own package.
    QByteArray m_package;
};

void TstDataRepair::initTestCase()
{
    // Before the first store: the merge's bank goes through the full disk too.
    QVERIFY(FullDisk::install());
    // The fresh package: one question reworded.
    TempProgramFolder folder;
    // The new question text is what tells a repaired bank from the one the user had: the tests
    // look for it, or for the old text, in the bank and in the backup.
    const QString fresh = folder.filePath(QStringLiteral("fresh.db"));
    QVERIFY(QFile::copy(SampleBank::builtFile(), fresh));
    QVERIFY(BankFixture::run(fresh, {QStringLiteral("update tQue set queText = '新的题干' where queId = (%1)")
                                         .arg(QLatin1String(kQuestion))}));
    // The package is kept as bytes, so the temporary folder it was made in can go at the end of
    // this function.
    m_package = PackageFixture::package(fresh);
    QVERIFY(!m_package.isEmpty());
}

void TstDataRepair::init()
{
    m_folder = new TempProgramFolder;
    m_server = new HttpStandIn;
    QVERIFY(m_server->isListening());
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), m_server->baseUrlText()));
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/PackageUrl"), m_server->baseUrlText()));
    QVERIFY(SampleBank::installInto(m_folder->path()));
    QString error;
    QVERIFY2(BankFixture::run(bank(), userRecords(), BankFixture::Keyed, &error), qPrintable(error));
    // An earlier backup that a failed repair must leave alone.
    QVERIFY(QFile::copy(SampleBank::builtFile(), backup()));
    // A process-wide value that outlives a test. It is set again each time because
    // bankUnderAnotherCodeFindsItsSubject() changes it.
    PublicData::getPublicData()->keMu = QStringLiteral("LCYS");

    SqliteClass* store = TestStore::shared();
    // Opened last, after the bank file has been written directly, so that the store starts from
    // the finished file with the user's records in it.
    QCOMPARE(store->openDB(m_folder->filePath(QStringLiteral("data")), ConfigFile::value(QStringLiteral("Data/DBKey")), 0), 2);
}

void TstDataRepair::cleanup()
{
    // cleanup() also runs when a check has ended the test early, so a disk still set to full is
    // released here and does not reach the next test.
    FullDisk::setFull(false);
    // The review book and the bank both have files open in the folder, so they are let go before
    // the folder is deleted. Clearing the path keeps the shared store from pointing at a folder
    // that is gone.
    TestStore::shared()->reviewBook().release();
    TestStore::shared()->closeDB();
    TestStore::shared()->setDBPath(QString());
    delete m_server;
    delete m_folder;
}

void TstDataRepair::serveRepair(const QByteArray& package)
{
    m_server->route("GET", "/mobi/verDb.php", repairInfo(QStringLiteral("LCYS")));
    m_server->route("GET", "/installnew_LCYS.zip", Reply::ok(package));
}

HttpStandIn::Reply TstDataRepair::repairInfo(const QString& code) const
{
    // Both values go in with one arg() call, so a percent sign in the address is not taken for a
    // place marker. For LCYS the link is the server's address followed by /installnew_LCYS.zip,
    // the path serveRepair() routes.
    return Reply::json(QStringLiteral("{\"downlink\":\"%1/installnew_%2.zip\"}").arg(m_server->baseUrlText(), code).toUtf8());
}

void TstDataRepair::wholeRepairKeepsUserRecords()
{
    serveRepair(m_package);
    // A review schedule beside the bank: one question of the bank, one
    // the bank does not hold.
    const int question = PackageFixture::value(bank(), QLatin1String(kQuestion)).toInt();
    {
        // The inner block closes the schedule file before the dialog starts copying and replacing
        // files beside it.
        ReviewSchedule schedule(ReviewSchedule::fileBeside(bank()));
        QVERIFY(schedule.open());
        QVERIFY(schedule.enterWrong(question, QDate(2024, 6, 3)));
        QVERIFY(schedule.addByHand(987654, QDate(2024, 6, 3)));
    }
    const QString oldText = firstQuestion(bank(), QStringLiteral("queText"));
    // A 数据备份 made earlier: the repair's copy takes its place.
    BankBackup::noteOrigin(m_folder->filePath(QStringLiteral("data")), BankBackup::Origin::Backup);
    auto* dialog = new DataRecoveryWidget(*TestStore::shared());
    QVERIFY(!warningShown(dialog));
    // The spy has to be connected before the start, or a signal sent early would not be counted.
    QSignalSpy done(dialog, &DataRecoveryWidget::sendDataRecovery);
    // With true the repair starts at once; with false the dialog waits for its start button, as
    // secondPressWhileRequestingIsIgnored() uses it. The call returns while the requests are still
    // under way, so the warning can be checked before the wait.
    dialog->initDataRecovery(true);
    QVERIFY(warningShown(dialog));
    QVERIFY(done.wait(30000));
    QCOMPARE(dialog->buttonText(), QStringLiteral("关闭"));
    QVERIFY(!warningShown(dialog));

    const HttpStandIn::Request info = m_server->requestsTo(QStringLiteral("/mobi/verDb.php")).first();
    QCOMPARE(info.queryValue(QStringLiteral("dir1")), QStringLiteral("Y"));
    QCOMPARE(info.queryValue(QStringLiteral("dir2")), QStringLiteral("2027LCYS01"));

    QCOMPARE(firstQuestion(bank(), QStringLiteral("queText")), QStringLiteral("新的题干"));
    // Makes sure the check above means something: had the sample bank already held the new text,
    // it would pass without any repair.
    QVERIFY(oldText != QStringLiteral("新的题干"));
    QCOMPARE(firstQuestion(bank(), QStringLiteral("userNote")), QStringLiteral("我的笔记 <b>"));
    QCOMPARE(firstQuestion(bank(), QStringLiteral("userAnswer")), QStringLiteral("C"));
    QCOMPARE(firstQuestion(bank(), QStringLiteral("userStatus")), QStringLiteral("2"));
    QCOMPARE(firstQuestion(bank(), QStringLiteral("userFav")), QStringLiteral("1"));
    // Exactly one: the journal row written by userRecords() is neither lost in the merge nor
    // carried over twice.
    QCOMPARE(PackageFixture::value(bank(), QStringLiteral("select count(*) from tQueLog where type = '001'")).toInt(), 1);
    // The backup is the bank before the repair, records and all, so that
    // a bad repair can be undone.
    QCOMPARE(firstQuestion(backup(), QStringLiteral("queText")), oldText);
    // The backup that init() put there is a copy of the sample bank without userRecords(), so
    // finding the note shows that the file was replaced by the bank as it stood before the repair.
    QCOMPARE(firstQuestion(backup(), QStringLiteral("userNote")), QStringLiteral("我的笔记 <b>"));
    QCOMPARE(firstQuestion(backup(), QStringLiteral("userAnswer")), QStringLiteral("C"));
    // The backup dialog says whose copy 数据还原 would put back.
    {
        // The copy was noted as Origin::Backup above. The text can start with 数据修复前的题库 only if the
        // repair has put its own origin in place of that.
        ConfigDialog backupDialog(*TestStore::shared());
        backupDialog.setBankFolder(m_folder->filePath(QStringLiteral("data")));
        const QString said = backupDialog.findChild<QLabel*>(QStringLiteral("label_text"))->text();
        QVERIFY2(said.startsWith(QStringLiteral("数据修复前的题库")), qPrintable(said));
    }
    QVERIFY(QFileInfo(m_folder->filePath(QStringLiteral("data/images/xindiantu1.png"))).isFile());
    // The work folder holds the downloaded package and the merged copy, and a finished repair
    // leaves neither behind.
    QVERIFY(!QFileInfo::exists(m_folder->filePath(DataRecoveryWidget::workFolder())));
    // The schedule is kept; opened on the repaired bank it drops what the
    // bank does not hold. The backup has the schedule as it was.
    QVERIFY(TestStore::shared()->reviewBook().schedule());
    QVERIFY(TestStore::shared()->reviewBook().schedule()->contains(question));
    QVERIFY(!TestStore::shared()->reviewBook().schedule()->contains(987654));
    // Opened from its file and not through the review book, so that nothing drops the entry for
    // 987654 before it is looked for.
    ReviewSchedule carried(ReviewSchedule::fileBeside(backup()));
    QVERIFY(carried.open());
    QVERIFY(carried.contains(question));
    QVERIFY(carried.contains(987654));
    // The bank is open again for the rebuilt window.
    QString value, memo;
    // Answered through the shared store, which the repair had to close to exchange the file under
    // it.
    QCOMPARE(TestStore::shared()->selectSysConfig(QStringLiteral("sysKeMu"), value, memo), 0);
    QCOMPARE(value, QStringLiteral("LCYS"));
    delete dialog;
}

void TstDataRepair::failingStepLeavesBankAndBackup_data()
{
    // The step travels as an int and is cast back in the test. The path is matched as a part of
    // the full path: data/MedicalDB.db also catches data/MedicalDB.db.part, but not
    // data/BKMedicalDB.db, since the folder name is part of the match.
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("path");
    // Whether the failure comes after the earlier bank became the backup
    // (never: it becomes the backup in the step that puts the repaired
    // bank in place).
    QTest::addColumn<bool>("backedUp");
    QTest::newRow("unpacking") << int(Step::CreateFile) << "DataRecovery/.staging-package" << false;
    QTest::newRow("work copy") << int(Step::CreateFile) << "DataRecovery/BKMedicalDB.db" << false;
    QTest::newRow("images") << int(Step::CreateFile) << "data/images/xindiantu1.png" << false;
    QTest::newRow("backup written") << int(Step::Write) << "data/BKMedicalDB.db" << false;
    QTest::newRow("backup renamed") << int(Step::Rename) << "data/BKMedicalDB.db" << false;
    QTest::newRow("bank written") << int(Step::Write) << "data/MedicalDB.db" << false;
    QTest::newRow("bank renamed") << int(Step::Rename) << "data/MedicalDB.db" << false;
    QTest::newRow("work folder removed") << int(Step::Remove) << "DataRecovery" << false;
}

void TstDataRepair::failingStepLeavesBankAndBackup()
{
    QFETCH(int, step);
    QFETCH(QString, path);
    QFETCH(bool, backedUp);
    serveRepair(m_package);
    // Whole files are compared, not just a few columns, so even a change that leaves the user's
    // records readable would be noticed.
    const QByteArray bankBefore = PackageFixture::fileBytes(bank());
    const QByteArray backupBefore = PackageFixture::fileBytes(backup());
    // Removing an old work folder is tried only when one is there.
    if (Step(step) == Step::Remove)
        QVERIFY(QDir().mkpath(m_folder->filePath(QStringLiteral("DataRecovery/old"))));

    // Fails any operation of the chosen kind on a matching path for as long as `faults` lives,
    // which is to the end of the test. It must exist before the dialog starts, since the first
    // steps follow at once.
    FileFaults::Scope faults([&](Step s, const QString& p) { return int(s) == step && p.contains(path); });
    auto* dialog = new DataRecoveryWidget(*TestStore::shared());
    QSignalSpy done(dialog, &DataRecoveryWidget::sendDataRecovery);
    dialog->initDataRecovery(true);
    // The retry button is the sign that the failure has been told. Waiting for sendDataRecovery
    // would only run into the timeout, as a failed repair does not send it.
    QVERIFY(QTest::qWaitFor([&] { return dialog->buttonText() == QStringLiteral("重新尝试"); }, 30000));
    QCOMPARE(done.count(), 0);
    QCOMPARE(dialog->state(), 0);
    if (path.startsWith(QLatin1String("data/BKMedicalDB")))
        QCOMPARE(dialog->statusText(), DataRecoveryWidget::backupFailedText());

    QCOMPARE(PackageFixture::fileBytes(backup()), backedUp ? bankBefore : backupBefore);
    QCOMPARE(PackageFixture::fileBytes(bank()), bankBefore);
    // The earlier backup is a copy of the sample bank, so equal texts mean the bank still has its
    // old wording and nothing of the package got in.
    QCOMPARE(firstQuestion(bank(), QStringLiteral("queText")), firstQuestion(backup(), QStringLiteral("queText")));
    QCOMPARE(firstQuestion(bank(), QStringLiteral("userNote")), QStringLiteral("我的笔记 <b>"));
    QString value, memo;
    // The store must answer after a failure too, since the user goes on working with the old bank.
    QCOMPARE(TestStore::shared()->selectSysConfig(QStringLiteral("sysKeMu"), value, memo), 0);
    QCOMPARE(value, QStringLiteral("LCYS"));
    delete dialog;
}

void TstDataRepair::fullDiskAtAnyStepIsToldAndKeepsBank_data()
{
    // A write of a file system helper (the step, -1: the merge's bank
    // through the engine) on a path holding `path` finds no room.
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("path");
    QTest::newRow("package saved") << int(Step::Write) << "DataRecovery/installnew_LCYS.zip";
    QTest::newRow("package unpacked") << int(Step::Write) << "DataRecovery/.staging-package";
    QTest::newRow("package's folder moved in place") << int(Step::Rename) << "DataRecovery/package";
    QTest::newRow("images unpacked") << int(Step::Write) << "DataRecovery/.staging-pictures";
    QTest::newRow("work copy") << int(Step::Write) << "DataRecovery/BKMedicalDB.db";
    QTest::newRow("work copy flushed") << int(Step::Sync) << "DataRecovery/BKMedicalDB.db";
    QTest::newRow("work copy renamed") << int(Step::Rename) << "DataRecovery/BKMedicalDB.db";
    // The engine writes this bank itself and not through the file helpers, so the row uses
    // FullDisk in place of a FileFaults step.
    QTest::newRow("merge") << -1 << "DataRecovery/BKMedicalDB.db";
    QTest::newRow("images copied") << int(Step::Write) << "data/images/";
    QTest::newRow("backup written") << int(Step::Write) << "data/BKMedicalDB.db";
    QTest::newRow("schedule kept") << int(Step::Write) << "data/BKMedicalDB.review.db";
    QTest::newRow("bank written") << int(Step::Write) << "data/MedicalDB.db.part";
    QTest::newRow("bank flushed") << int(Step::Sync) << "data/MedicalDB.db.part";
    QTest::newRow("renames noted") << int(Step::Write) << "data/.kestrova-renames";
}

void TstDataRepair::fullDiskAtAnyStepIsToldAndKeepsBank()
{
    QFETCH(int, step);
    QFETCH(QString, path);
    serveRepair(m_package);
    const QString scheduleFile = ReviewSchedule::fileBeside(bank());
    const int question = PackageFixture::value(bank(), QLatin1String(kQuestion)).toInt();
    {
        // Closed again at the end of the block, so that the review book below opens a finished
        // file.
        ReviewSchedule schedule(scheduleFile);
        QVERIFY(schedule.open());
        QVERIFY(schedule.enterWrong(question, QDate(2024, 6, 3)));
    }
    // Opens the schedule through the store, so the repair meets one that is in use, as in the
    // running program. The checks at the end ask the same review book.
    QVERIFY(TestStore::shared()->reviewBook().schedule());
    const QByteArray bankBefore = PackageFixture::fileBytes(bank());
    const QByteArray backupBefore = PackageFixture::fileBytes(backup());

    // On a Chinese desktop the system names a full disk in Chinese.
    ChineseLocale chinese;
    // A failure and not a skip: with English system messages the row would pass even if a full
    // disk were recognised by its English wording.
    QVERIFY2(chinese.isSet(), "no zh_CN.UTF-8 locale (tools/setup-deps makes it)");
    // With ENOSPC the operation fails as it would on a full disk; failingStepLeavesBankAndBackup()
    // gives no error code. In the merge row the step is -1 and the filter is not what fails the
    // repair.
    FileFaults::Scope faults([&](Step s, const QString& p) { return int(s) == step && p.contains(path); }, ENOSPC);
    if (step == -1)
        FullDisk::setFull(true, path.toUtf8());
    auto* dialog = new DataRecoveryWidget(*TestStore::shared());
    QSignalSpy done(dialog, &DataRecoveryWidget::sendDataRecovery);
    dialog->initDataRecovery(true);
    QVERIFY(QTest::qWaitFor([&] { return dialog->buttonText() == QStringLiteral("重新尝试"); }, 30000));
    // Room is given back before the results are read, so that the checks themselves do not run on
    // a full disk.
    FullDisk::setFull(false);
    QCOMPARE(done.count(), 0);
    // One sentence for all rows: the user is told what to do, whatever step ran out of room, and
    // that the bank is unchanged.
    QCOMPARE(dialog->statusText(), QStringLiteral("数据修复失败：磁盘空间不足，题库没有改动。请释放磁盘空间后重试。"));
    // The package and the merged copy do not hold the room asked for.
    QVERIFY(!QFileInfo::exists(DataRecoveryWidget::workFolder()));

    QCOMPARE(PackageFixture::fileBytes(bank()), bankBefore);
    QCOMPARE(PackageFixture::fileBytes(backup()), backupBefore);
    QCOMPARE(firstQuestion(bank(), QStringLiteral("userNote")), QStringLiteral("我的笔记 <b>"));
    // The schedule is the one in use, and still whole.
    QVERIFY(!QFileInfo::exists(scheduleFile + QStringLiteral(".damaged")));
    QVERIFY(TestStore::shared()->reviewBook().schedule());
    QVERIFY(TestStore::shared()->reviewBook().schedule()->contains(question));
    delete dialog;
}

// A write the system refuses while the package arrives is remembered,
// although the file forgets its error at its next write.
void TstDataRepair::packageOnRealFullDiskKeepsReason()
{
    // Linux has this device: it can be opened for writing, but each write to it fails with ENOSPC.
    // Systems without it skip the test.
    if (!QFileInfo(QStringLiteral("/dev/full")).exists())
        QSKIP("no /dev/full");
    serveRepair(m_package);
    ChineseLocale chinese;
    QVERIFY(chinese.isSet());
    const QString folder = m_folder->filePath(QStringLiteral("full"));
    QVERIFY(QDir().mkpath(folder));
    // The link has the name the download is saved under, so the downloader opens the device in the
    // belief that it is its own file.
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), folder + QStringLiteral("/installnew_LCYS.zip")));
    // Used without the dialog, because the test is about what the downloader itself remembers and
    // sends.
    DownLoadQThread downloader;
    QSignalSpy finished(&downloader, &DownLoadQThread::sendDownFileFinish);
    QSignalSpy networkErrors(&downloader, &DownLoadQThread::sendNetworkError);
    QCOMPARE(downloader.downloadFile(m_server->baseUrlText() + QStringLiteral("/installnew_LCYS.zip"), folder), 0);
    QVERIFY(finished.wait(30000));
    // The finish signal comes on failure as well, with an empty text. The reason has to be taken
    // from fileError().
    QCOMPARE(finished.first().first().toString(), QString());
    QVERIFY2(DiskFull::in(downloader.fileError()), qPrintable(downloader.fileError().words()));
    // Not told as a connection cut short.
    QCOMPARE(networkErrors.count(), 0);
}

void TstDataRepair::failedRequestsOfferRetry_data()
{
    // There is no server yet when this runs, hence the word BASE in the link. m_package is there
    // already, as initTestCase() comes before any data function.
    QTest::addColumn<Reply>("info");
    QTest::addColumn<Reply>("package");
    QTest::addColumn<QString>("status");
    // The link to this server's package is filled in by the test.
    const Reply info = Reply::json("{\"downlink\":\"BASE/installnew_LCYS.zip\"}");
    const QString timedOut = QStringLiteral("连接服务器超时，请检查网络后再试。");
    QTest::newRow("no information") << Reply::empty(200) << Reply::ok(m_package) << QStringLiteral("没有获取到Json文件信息.");
    QTest::newRow("information 500") << Reply::empty(500) << Reply::ok(m_package)
                                     << QStringLiteral("服务器暂时出现故障，请稍后再试。");
    QTest::newRow("information stalls") << Reply::stall() << Reply::ok(m_package) << timedOut;
    QTest::newRow("404 package") << info << Reply::empty(404) << QStringLiteral("服务器上没有找到所需的文件，请稍后再试。");
    QTest::newRow("truncated package") << info << Reply::truncated(m_package)
                                       << QStringLiteral("连接中途断开，数据没有收全，请重试。");
    QTest::newRow("package stalls") << info << Reply::stall() << timedOut;
    // Headers and two bytes of a large package, then nothing.
    QTest::newRow("package stalls after two bytes")
        << info << Reply::stallAfter("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\nPK") << timedOut;
    QTest::newRow("not a zip") << info << Reply::ok("<html/>") << QStringLiteral("数据包无法解压.");
    QTest::newRow("bank without key") << info << Reply::ok(PackageFixture::zip({{QStringLiteral("MedicalDB.db"), "junk"}}))
                                      << QStringLiteral("数据包中的题库无法打开.");
    // From DataRecovery/.staging-package two levels up is the program folder, which is where the
    // test looks for a file named `escaped`. The whole package has to be refused, not just this
    // entry.
    QTest::newRow("hostile entry") << info << Reply::ok(PackageFixture::zip({{QStringLiteral("../../escaped"), "x"}}))
                                   << QStringLiteral("数据包无法解压.");
}

void TstDataRepair::failedRequestsOfferRetry()
{
    QFETCH(Reply, info);
    QFETCH(Reply, package);
    // The text also decides about the last check: those with 数据包 belong to the three rows whose
    // package arrived whole, and for them the saved file is not looked at.
    QFETCH(QString, status);
    // QFETCH gives the test its own copy, so the table's reply stays as it is. Replies without
    // BASE in the body are left unchanged.
    info.body.replace("BASE", m_server->baseUrlText().toUtf8());
    m_server->route("GET", "/mobi/verDb.php", info);
    m_server->route("GET", "/installnew_LCYS.zip", package);
    const QByteArray bankBefore = PackageFixture::fileBytes(bank());
    auto* dialog = new DataRecoveryWidget(*TestStore::shared());
    // Half a second in place of the usual waiting time, so that the stalling rows end quickly. It
    // has to be set before the first request goes out.
    dialog->setStallMs(500);
    dialog->initDataRecovery(true);
    QVERIFY(QTest::qWaitFor([&] { return dialog->buttonText() == QStringLiteral("重新尝试"); }, 30000));
    QCOMPARE(dialog->statusText(), status);
    // No busy or half-full bar stays over the failure.
    const auto* bar = dialog->findChild<QProgressBar*>(QStringLiteral("progressBar"));
    // QProgressBar shows its moving busy bar while minimum and maximum are both 0, so a maximum of
    // 100 with the value 0 is an empty bar at rest.
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(bar->value(), 0);
    QVERIFY(!warningShown(dialog));
    QCOMPARE(PackageFixture::fileBytes(bank()), bankBefore);
    QVERIFY(!QFileInfo::exists(m_folder->filePath(QStringLiteral("escaped"))));
    // A partial download is gone.
    if (!status.contains(QStringLiteral("数据包")))
        QVERIFY(!QFileInfo::exists(m_folder->filePath(QStringLiteral("DataRecovery/installnew_LCYS.zip"))));
    delete dialog;
}

void TstDataRepair::bankUnderAnotherCodeFindsItsSubject_data()
{
    QTest::addColumn<QByteArray>("info");      // BASE: this server
    QTest::addColumn<QString>("code");         // the bank's own code
    QTest::addColumn<QString>("package");      // the package asked for; empty: none
    QTest::newRow("the server's link to another code")
        << QByteArray("{\"downlink\":\"BASE/installnew_T1.zip\"}") << "YAOLI" << "/installnew_T1.zip";
    // The link names install_T1.zip but installnew_T1.zip is asked for: getDownLink() changes the
    // prefix, as downLink_data() shows on its own.
    QTest::newRow("the server's install_ link")
        << QByteArray("{\"downlink\":\"BASE/install_T1.zip\"}") << "YAOLI" << "/installnew_T1.zip";
    QTest::newRow("no link: the bank's own code") << QByteArray("{}") << "LCYS" << "/installnew_LCYS.zip";
    // With neither a link nor a code there is no package name to ask for, so the repair ends after
    // the first request with a message of its own.
    QTest::newRow("no link, no code") << QByteArray("{}") << "" << "";
}

// The repair asks the server for this bank's subject by the code the bank
// carries, and downloads the package the server names: a bank imported
// under another code than its subject's finds it only so.
void TstDataRepair::bankUnderAnotherCodeFindsItsSubject()
{
    QFETCH(QByteArray, info);
    QFETCH(QString, code);
    QFETCH(QString, package);
    info.replace("BASE", m_server->baseUrlText().toUtf8());
    m_server->route("GET", "/mobi/verDb.php", Reply::json(info));
    // All three packages are the same bytes and all are there, so a repair with the wrong one
    // would succeed too. Only the list of requested paths tells which was taken.
    for (const char* path : {"/installnew_T1.zip", "/installnew_LCYS.zip", "/installnew_YAOLI.zip"})
        m_server->route("GET", QString::fromLatin1(path), Reply::ok(m_package));
    PublicData::getPublicData()->keMu = code;
    auto* dialog = new DataRecoveryWidget(*TestStore::shared());
    QSignalSpy done(dialog, &DataRecoveryWidget::sendDataRecovery);
    dialog->initDataRecovery(true);
    // Waits for either end, so that a row that ends the wrong way fails at once at the checks
    // below and not after the full timeout.
    QVERIFY(QTest::qWaitFor([&] { return done.count() > 0 || dialog->buttonText() == QStringLiteral("重新尝试"); }, 30000));
    QStringList asked;
    for (const HttpStandIn::Request& request : m_server->requests())
        asked << request.path;
    if (package.isEmpty()) {
        QCOMPARE(done.count(), 0);
        QCOMPARE(dialog->statusText(), QStringLiteral("服务器没有给出本科目的数据包地址,无法修复."));
        QCOMPARE(asked, QStringList{QStringLiteral("/mobi/verDb.php")});
    } else {
        QCOMPARE(done.count(), 1);
        // The order counts as well: first the information, then the package, and nothing asked
        // twice. The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(asked, (QStringList{QStringLiteral("/mobi/verDb.php"), package}));
        QCOMPARE(firstQuestion(bank(), QStringLiteral("queText")), QStringLiteral("新的题干"));
    }
    delete dialog;
}

// While a large package stalls after its first bytes, the bar shows what
// arrived, not the full bar of the reply before it.
void TstDataRepair::stalledPackageShowsWhatArrived()
{
    m_server->route("GET", "/mobi/verDb.php", repairInfo(QStringLiteral("LCYS")));
    m_server->route("GET", "/installnew_LCYS.zip",
                    Reply::stallAfter("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\nPK"));
    auto* dialog = new DataRecoveryWidget(*TestStore::shared());
    // Long enough that the stall does not end the download while the bar is being looked at.
    dialog->setStallMs(20000);
    dialog->initDataRecovery(true);
    // Two requests means that the information was answered and the package has been asked for, so
    // the bar belongs to the package from here on.
    QTRY_COMPARE(m_server->requestCount(), 2);
    const auto* bar = dialog->findChild<QProgressBar*>(QStringLiteral("progressBar"));
    QVERIFY(bar->maximum() > 0);
    // True below one percent: 2 of 1000000 gives 200 < 1000000, while a full bar of 100 of 100
    // gives 10000 < 100 and fails. The factor is a long long so that a large byte count does not
    // overflow int.
    QVERIFY2(bar->value() * 100LL < bar->maximum(), qPrintable(QStringLiteral("%1 of %2").arg(bar->value()).arg(bar->maximum())));
    delete dialog;
}

void TstDataRepair::secondPressWhileRequestingIsIgnored()
{
    // The reply never comes, so the dialog stays in its requesting state for as long as the test
    // needs it.
    m_server->route("GET", "/mobi/verDb.php", Reply::stall());
    auto* dialog = new DataRecoveryWidget(*TestStore::shared());
    dialog->initDataRecovery(false);
    auto* start = dialog->findChild<QPushButton*>(QStringLiteral("pushButton_startdatarecovery"));
    QVERIFY(!warningShown(dialog));
    start->click();
    QTRY_COMPARE(m_server->requestCount(), 1);
    QVERIFY(warningShown(dialog));
    start->click();
    // A second request would need a moment to reach the server. Without the pause the count would
    // still be 1 even if the press had been taken.
    QTest::qWait(200);
    QCOMPARE(m_server->requestCount(), 1);
    QCOMPARE(dialog->state(), 0);
    delete dialog;
}

void TstDataRepair::noRetryWithoutBank()
{
    serveRepair(m_package);
    // The store lets go of the file before it is removed, as an open file cannot be deleted on
    // every system.
    TestStore::shared()->closeDB();
    QVERIFY(QFile::remove(bank()));
    auto* dialog = new DataRecoveryWidget(*TestStore::shared());
    dialog->initDataRecovery(true);
    // Checked without running the event loop: the bank is looked for within initDataRecovery()
    // itself, before any request. The pause below gives a stray request time to show up.
    QVERIFY(dialog->statusText().startsWith(QStringLiteral("缺少[")));
    QTest::qWait(100);
    QCOMPARE(m_server->requestCount(), 0);
    delete dialog;
}

void TstDataRepair::downLink_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("link");
    QTest::newRow("install_ changed") << QByteArray("{\"downlink\":\"http://h/install_a.zip\"}") << "http://h/installnew_a.zip";
    QTest::newRow("kept") << QByteArray("{\"downlink\":\"http://h/installnew_a.zip\"}") << "http://h/installnew_a.zip";
    // An answer that is not a JSON object with a text under `downlink` gives an empty link and no
    // error. The caller then goes by the bank's own code.
    QTest::newRow("not a string") << QByteArray("{\"downlink\":5}") << "";
    QTest::newRow("array") << QByteArray("[\"downlink\"]") << "";
    QTest::newRow("not JSON") << QByteArray("downlink") << "";
}

void TstDataRepair::downLink()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, link);
    // No request is made here: getDownLink() works on the bytes it is given, so the dialog can
    // live on the stack and needs no start.
    DataRecoveryWidget dialog(*TestStore::shared());
    QCOMPARE(dialog.getDownLink(reply), link);
}

void TstDataRepair::closeDuringMergeOnLargeBank()
{
    const QString large = largeBank();
    QVERIFY(!large.isEmpty());
    SqliteClass* store = TestStore::shared();
    // The small bank from init() is exchanged for the large one. The store has to be closed
    // meanwhile, and the new file gets the sysKeMu entry that the end of the test reads back.
    store->closeDB();
    QVERIFY(QFile::remove(bank()));
    QVERIFY(QFile::copy(large, bank()));
    QVERIFY(BankFixture::run(bank(), {QStringLiteral("insert into sysConfig (key, value) values ('sysKeMu', 'LCYS')")}));
    QCOMPARE(store->openDB(m_folder->filePath(QStringLiteral("data")), ConfigFile::value(QStringLiteral("Data/DBKey")), 0), 2);
    // The package holds the same large bank, so the merge has 50,000 questions to go through and
    // is still running when the dialog is closed.
    serveRepair(PackageFixture::package(large, {}));
    const QByteArray before = PackageFixture::fileBytes(bank());

    auto* dialog = new DataRecoveryWidget(*TestStore::shared());
    QPointer<DataRecoveryWidget> alive(dialog);
    QSignalSpy done(dialog, &DataRecoveryWidget::sendDataRecovery);
    dialog->initDataRecovery(true);
    QVERIFY(QTest::qWaitFor([&] { return dialog->statusText() == QStringLiteral("开始对比数据库表."); }, 60000));
    dialog->close();
    // close() leaves the deletion to a posted event, which a running event loop would handle
    // later. Sending it here destroys the dialog now, so the test needs no delete of its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The QPointer is null once the dialog is destroyed. Its worker must have stopped touching the
    // bank by then, as the file is compared right after.
    QVERIFY(!alive);
    QCOMPARE(done.count(), 0);
    QCOMPARE(PackageFixture::fileBytes(bank()), before);
    QString value, memo;
    QCOMPARE(store->selectSysConfig(QStringLiteral("sysKeMu"), value, memo), 0);
    QCOMPARE(value, QStringLiteral("LCYS"));
}

// The bank in use stays open while its copy is merged: a note written
// meanwhile is in the repaired bank, whenever it lands.
void TstDataRepair::noteWrittenDuringMergeIsKept_data()
{
    // With 5 the note comes into the fifth merge too, and the dialog is expected to give up there.
    // A sixth merge would find nobody writing and would succeed.
    QTest::addColumn<int>("rounds");  // merges written to
    QTest::addColumn<bool>("repaired");

    QTest::newRow("written during one merge: merged again") << 1 << true;
    // Never merged for ever: the bank is left as it is, and told.
    QTest::newRow("written during every merge: left alone") << 5 << false;
}

void TstDataRepair::noteWrittenDuringMergeIsKept()
{
    QFETCH(int, rounds);
    QFETCH(bool, repaired);
    const QString large = largeBank();
    QVERIFY(!large.isEmpty());
    SqliteClass* store = TestStore::shared();
    store->closeDB();
    QVERIFY(QFile::remove(bank()));
    QVERIFY(QFile::copy(large, bank()));
    QVERIFY(BankFixture::run(bank(), {QStringLiteral("insert into sysConfig (key, value) values ('sysKeMu', 'LCYS')")}));
    QCOMPARE(store->openDB(m_folder->filePath(QStringLiteral("data")), ConfigFile::value(QStringLiteral("Data/DBKey")), 0), 2);
    serveRepair(PackageFixture::package(large, {}));
    const int question = PackageFixture::value(bank(), QLatin1String(kQuestion)).toInt();
    QVERIFY(question > 0);

    auto* dialog = new DataRecoveryWidget(*store);
    QSignalSpy done(dialog, &DataRecoveryWidget::sendDataRecovery);
    dialog->initDataRecovery(true);
    const QString merging = QStringLiteral("开始对比数据库表.");
    QString note;
    for (int round = 0; round < rounds; ++round) {
        // This text is set as a merge begins, and waiting for it makes sure that the note lands
        // after the copy was taken from the bank. Seeing it again in a later round means the
        // dialog has started another merge.
        QVERIFY(QTest::qWaitFor([&] { return dialog->statusText() == merging; }, 60000));
        // A new text each time: after one round it is 合并时写的笔记0, after five 合并时写的笔记4. The last one
        // is what the bank must hold, so an older merged copy would be noticed.
        note = QStringLiteral("合并时写的笔记%1").arg(round);
        // Goes through the store in use, just as a note typed in the program would.
        QCOMPARE(store->updateQueNote(question, note), 0);
        // On to the merge's tables before the next round is looked for.
        QVERIFY(QTest::qWaitFor([&] { return dialog->statusText() != merging; }, 60000));
    }
    if (repaired) {
        QVERIFY(done.wait(120000));
        QVERIFY(QFileInfo::exists(backup()));
    } else {
        QVERIFY(QTest::qWaitFor([&] { return dialog->statusText().startsWith(QStringLiteral("数据修复没有完成")); },
                                120000));
        QCOMPARE(done.count(), 0);
    }
    // Holds for both rows: either the later merge took the note over, or the bank was left alone
    // with the note in it.
    QCOMPARE(PackageFixture::value(bank(), QStringLiteral("select userNote from tQue where queId = %1").arg(question)).toString(),
             note);
    delete dialog;
}

// The merge's reason comes with its result: another job that fails before
// the window takes the result cannot put its reason in place.
void TstDataRepair::failedMergeKeepsItsOwnReason()
{
    serveRepair(m_package);
    SqliteClass& store = *TestStore::shared();
    store.closeDB();
    // The work copy is made from this bank and takes the trigger along, so the merge's first
    // insert into tQueOpt is aborted with a text the test can recognise. The store is closed while
    // the trigger is added.
    QVERIFY(BankFixture::run(bank(), {QStringLiteral("create trigger boom before insert on tQueOpt "
                                                     "begin select raise(abort, 'refused by the bank'); end")}));
    QCOMPARE(store.openDB(m_folder->filePath(QStringLiteral("data")), ConfigFile::value(QStringLiteral("Data/DBKey")), 0), 2);
    const QByteArray before = PackageFixture::fileBytes(bank());

    QStringList log;
    // The list is in place before the handler that writes to it, and it is unhooked below before
    // the function ends.
    g_windowLog = &log;
    g_nextHandler = qInstallMessageHandler(keepWindowLog);
    OtherJobFails otherJob(store);
    qApp->installEventFilter(&otherJob);
    auto* dialog = new DataRecoveryWidget(store);
    dialog->initDataRecovery(true);
    // Kept in a variable, because a QVERIFY here would leave the function at once, with the
    // handler still installed and g_windowLog pointing at a list that no longer exists.
    const bool ended = QTest::qWaitFor([&] { return dialog->buttonText() == QStringLiteral("重新尝试"); }, 30000);
    qApp->removeEventFilter(&otherJob);
    qInstallMessageHandler(g_nextHandler);
    g_windowLog = nullptr;
    QVERIFY(ended);
    // Told as a failure, not left on the last progress text.
    QCOMPARE(dialog->statusText(), QStringLiteral("数据修复失败：题库合并没有完成，题库没有改动。"));

    // Shows that the other job really ran and failed in between; without that the checks on the
    // log would prove nothing.
    QVERIFY2(otherJob.failure.contains(QStringLiteral("noSuchTable")), qPrintable(otherJob.failure));
    // Exactly once: the window reports the merge's own reason and does not repeat it.
    QVERIFY2(log.filter(QStringLiteral("refused by the bank")).size() == 1, qPrintable(log.join(QLatin1Char('\n'))));
    QVERIFY2(log.filter(QStringLiteral("noSuchTable")).isEmpty(), qPrintable(log.join(QLatin1Char('\n'))));
    QCOMPARE(PackageFixture::fileBytes(bank()), before);
    delete dialog;
}

// A package whose answer keys were corrected: the kept answers of those
// questions are judged against the new key, in the bank and in the review
// schedule; every other verdict stands.
void TstDataRepair::correctedKeyJudgesKeptAnswersAgain()
{
    // One question per case: how it stands before the repair and what is expected after it. The
    // position in the list ties a case to its question id.
    struct Case
    {
        const char* name;
        // Compared with tCateList.queTypeId to find a question of that type in the sample bank.
        int type;
        QString answer;
        QString status;   // as judged against the old key
        QString oldKey;
        QString newKey;
        bool scheduled;   // entered by its wrong verdict
        QString judged;   // the status after the repair
        bool scheduledAfter;
    };
    // In the first case C was wrong against A (2) and is right against C (3), so it leaves the
    // schedule. The second goes the other way and enters it. In the third " A B" counts as AB, so
    // spaces do not matter. In the last the answer equals the new key, yet the verdict stays, as a
    // fill-in text is not judged by letters.
    const QList<Case> cases{
        {"A1 right against the corrected key", 1, "C", "2", "A", "C", true, "3", false},
        {"A1 wrong against the corrected key", 1, "A", "3", "A", "C", false, "2", true},
        {"X, every letter now right", 6, " A B", "2", "A", "AB", true, "3", false},
        {"true/false now right", 11, "B", "2", "A", "B", true, "3", false},
        {"the key unchanged", 1, "B", "2", "A", "A", true, "2", true},
        {"fill-in: no letters to judge", 10, "甲", "2", "乙", "甲", true, "2", true},
    };
    QStringList studentRows, packageRows;
    // Starts with the question userRecords() wrote to, so that none of the cases picks it: its
    // journal row would spoil the comparison of the journal below.
    QList<int> ids{PackageFixture::value(bank(), QLatin1String(kQuestion)).toInt()};
    for (const Case& c : cases) {
        QStringList used;
        for (int id : qAsConst(ids))
            used << QString::number(id);
        const int id = PackageFixture::value(bank(), QStringLiteral("select min(a.queId) from tQue a join tCateList b on "
                                                                    "b.cateListId = a.cateListId where b.queTypeId = %1 and "
                                                                    "a.IsDel = '0' and a.queId not in (%2)")
                                                         .arg(c.type)
                                                         .arg(used.join(',')))
                           .toInt();
        // With no question of that type left the query gives null, which toInt() turns into 0.
        QVERIFY2(id > 0, c.name);
        ids << id;
        studentRows << QStringLiteral("update tQue set answer = '%1', userAnswer = '%2', userStatus = '%3', "
                                      "userTime = '2026-12-01 08:00:00:000' where queId = %4")
                           .arg(c.oldKey, c.answer, c.status)
                           .arg(id);
        // The package gets the new key alone. Answer and verdict exist only in the user's bank, so
        // whatever is found after the repair was carried over from there.
        packageRows << QStringLiteral("update tQue set answer = '%1' where queId = %2").arg(c.newKey).arg(id);
    }
    // The first entry has served to keep that question out. From here on ids.at(i) belongs to
    // cases.at(i).
    ids.removeFirst();
    QString error;
    QVERIFY2(BankFixture::run(bank(), studentRows, BankFixture::Keyed, &error), qPrintable(error));
    const QString fresh = m_folder->filePath(QStringLiteral("corrected.db"));
    QVERIFY(QFile::copy(SampleBank::builtFile(), fresh));
    QVERIFY2(BankFixture::run(fresh, packageRows, BankFixture::Keyed, &error), qPrintable(error));
    serveRepair(PackageFixture::package(fresh));
    {
        ReviewSchedule schedule(ReviewSchedule::fileBeside(bank()));
        QVERIFY(schedule.open());
        for (int i = 0; i < cases.size(); ++i) {
            // Three days back, so that an entry which survives the repair is already due when the
            // list is read.
            if (cases.at(i).scheduled)
                QVERIFY(schedule.enterWrong(ids.at(i), ReviewBook::today().addDays(-3)));
        }
    }

    auto* dialog = new DataRecoveryWidget(*TestStore::shared());
    QSignalSpy done(dialog, &DataRecoveryWidget::sendDataRecovery);
    dialog->initDataRecovery(true);
    QVERIFY(done.wait(30000));
    delete dialog;

    const std::shared_ptr<ReviewSchedule> schedule = TestStore::shared()->reviewBook().schedule();
    QVERIFY(schedule);
    QList<int> due;
    // Asked for tomorrow and not for today, so that the question the repair itself enters has to
    // be in the list as well.
    for (const ReviewItem& item : schedule->dueList(ReviewBook::today().addDays(1)))
        due << item.questionId;
    for (int i = 0; i < cases.size(); ++i) {
        const Case& c = cases.at(i);
        // The id fills %1 and leaves %2 for the column name, so one text serves the three lookups
        // below.
        const QString row = QStringLiteral("select %2 from tQue where queId = %1").arg(ids.at(i));
        QCOMPARE(PackageFixture::value(bank(), row.arg(QStringLiteral("answer"))).toString(), c.newKey);
        QVERIFY2(PackageFixture::value(bank(), row.arg(QStringLiteral("userStatus"))).toString() == c.judged, c.name);
        QVERIFY2(PackageFixture::value(bank(), row.arg(QStringLiteral("userAnswer"))).toString() == c.answer, c.name);
        QVERIFY2(schedule->contains(ids.at(i)) == c.scheduledAfter, c.name);
        QVERIFY2(due.contains(ids.at(i)) == c.scheduledAfter, c.name);
        // A new verdict is journalled as the answer it is, at the time it
        // was given, for the next synchronisation to carry.
        const QString journal = PackageFixture::value(bank(), QStringLiteral("select group_concat(type || '|' || userStatus "
                                                                             "|| '|' || userAnswer || '|' || userTime) from "
                                                                             "tQueLog where queId = %1").arg(ids.at(i)))
                                    .toString();
        // For the first case this is 001|3|C|2026-12-01 08:00:00:000. Where the verdict stands,
        // there is no journal row, group_concat gives null and the text is empty. A second row
        // would be joined on with a comma and fail the comparison.
        const QString expected = c.judged == c.status
                                     ? QString()
                                     : QStringLiteral("001|%1|%2|2026-12-01 08:00:00:000").arg(c.judged, c.answer);
        QVERIFY2(journal == expected, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name), journal)));
    }
    // The backup keeps the verdicts as they were.
    QCOMPARE(PackageFixture::value(backup(), QStringLiteral("select userStatus from tQue where queId = %1").arg(ids.first()))
                 .toString(),
             QStringLiteral("2"));
}

// An update removed a question answered wrong: after 数据修复 it is kept
// in the bank marked deleted with its answer, and no longer due in today's
// review nor counted by the forecast.
void TstDataRepair::questionRemovedByAnUpdateLeavesTheReview()
{
    const int kept = PackageFixture::value(bank(), QLatin1String(kQuestion)).toInt();
    // The highest id, so that it is a different question from the lowest one; the check below
    // fails if the bank holds just one.
    const int removed = PackageFixture::value(bank(), QStringLiteral("select max(queId) from tQue where IsDel = '0'")).toInt();
    QVERIFY(removed > kept);
    QString error;
    QVERIFY2(BankFixture::run(bank(), {QStringLiteral("update tQue set userStatus = '2', userAnswer = 'E' where queId = %1")
                                           .arg(removed)},
                              BankFixture::Keyed, &error),
             qPrintable(error));
    const QString fresh = m_folder->filePath(QStringLiteral("updated.db"));
    QVERIFY(QFile::copy(SampleBank::builtFile(), fresh));
    // The row is deleted outright in the package. That the bank keeps it with a mark is the
    // merge's doing.
    QVERIFY2(BankFixture::run(fresh, {QStringLiteral("delete from tQue where queId = %1").arg(removed)}, BankFixture::Keyed,
                              &error),
             qPrintable(error));
    serveRepair(PackageFixture::package(fresh));
    const QDate today = ReviewBook::today();
    {
        ReviewSchedule schedule(ReviewSchedule::fileBeside(bank()));
        QVERIFY(schedule.open());
        // Both questions are entered on the same day, so the only difference between them
        // afterwards is that one was removed by the update.
        QVERIFY(schedule.enterWrong(kept, today.addDays(-3)));
        QVERIFY(schedule.enterWrong(removed, today.addDays(-3)));
    }

    auto* dialog = new DataRecoveryWidget(*TestStore::shared());
    QSignalSpy done(dialog, &DataRecoveryWidget::sendDataRecovery);
    dialog->initDataRecovery(true);
    QVERIFY(done.wait(30000));
    delete dialog;

    // The two columns are joined as text: 1 for IsDel and 2 for userStatus give 12. Had the row
    // been dropped, the result would be empty.
    QCOMPARE(PackageFixture::value(bank(), QStringLiteral("select IsDel || userStatus from tQue where queId = %1").arg(removed))
                 .toString(),
             QStringLiteral("12"));
    const std::shared_ptr<ReviewSchedule> schedule = TestStore::shared()->reviewBook().schedule();
    QVERIFY(schedule);
    // Read through the review book on the repaired bank, which leaves out questions marked deleted
    // and not just those with no row.
    QCOMPARE(schedule->questionIds(), QVector<int>{kept});
    QCOMPARE(schedule->dueCount(today.addDays(30)), 1);
    const QVector<int> forecast = schedule->dueCounts(today, 30);
    // The sum over all 30 days is 1: the kept question, overdue since before today, is counted
    // once, and the removed one adds nothing on any day.
    QCOMPARE(std::accumulate(forecast.begin(), forecast.end(), 0), 1);
}

// Makes a main() with a QApplication, which the dialogs need. The moc output is included after it
// because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(TstDataRepair)
#include "tst_datarepair.moc"
