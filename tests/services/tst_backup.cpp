/*
 * Drives the backup and restore of a question bank, mostly through the settings dialog, and checks
 * the status text, the stored answer and the files left behind. Each test gets a fresh folder and
 * bank whose first answer is 'before'. Many then back it up and change the answer to 'after', so
 * reading it later tells which bank is open. FileFaults makes a chosen file step fail, or watches
 * it. The dialog works on after a slot returns, so a test waits for it to be idle before it looks
 * at the result.
 */
#include "BankFileCheck.h"
#include "BankFixture.h"
#include "BankBackup.h"
#include "ChineseLocale.h"
#include "ChoiceDialog.h"
#include "ConfigDialog.h"
#include "ConfigFile.h"
#include "FileFaults.h"
#include "JobsBank.h"
#include "PublicData.h"
#include "ReviewBook.h"
#include "ReviewSchedule.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "StoreStatement.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QtTest>

namespace {

// The label is found by its object name. findChild gives null for a name the dialog does not have,
// so renaming the label means a change here too.
QString statusText(ConfigDialog* dialog)
{
    return dialog->findChild<QLabel*>(QStringLiteral("label_text"))->text();
}

// Closed dialogs may still be among the top-level widgets, so hidden ones are passed over. Null
// means that no question is on screen, which restoreWithoutBackup relies on.
ChoiceDialog* shownChoice()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* choice = qobject_cast<ChoiceDialog*>(w))
            if (choice->isVisible())
                return choice;
    return nullptr;
}

// A null answer reads as empty text. restoreHoldsTheStoreAcrossTheSwap also calls this from a
// worker thread, to see whether the read has to wait.
QString answerOfFirst()
{
    return JobsBank::one("select ifnull(userAnswer,'') from tQue where queId = 1");
}

} // namespace

class TstBackup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void backupAndRestore();
    void restoreWithoutBackup();
    void tabFollowsWhatIsDrawn();
    void restoreKeepsTheFocusOnItsButton_data();
    void restoreKeepsTheFocusOnItsButton();
    void scheduleTravelsWithTheBank();
    void backupWithoutScheduleKeepsTheCurrentOne();
    void restoreCancelled();
    void failuresKeepFiles_data();
    void failuresKeepFiles();
    void refusedBackupSaysWhy_data();
    void refusedBackupSaysWhy();
    void restoreHoldsTheStoreAcrossTheSwap();
    void restoredBankThatCannotBeOpenedIsNoSuccess();
    void backupFailureSaysWhy_data();
    void backupFailureSaysWhy();
    void backupThatCannotBeWrittenSaysWhy();
    void damagedBackupScheduleIsSkipped_data();
    void damagedBackupScheduleIsSkipped();
    void backupAndRestoreTheStoreHanded();

private:
    QString folder() const { return m_folder->path(); }
    // Runs the event loop until the dialog has finished. A timeout marks the test as failed but
    // returns from this helper alone, so the caller's next lines still run.
    void waitIdle(ConfigDialog* dialog);

    // Owned by hand: made in init() and deleted in cleanup(), so that the folder outlives the
    // store opened in it.
    TempProgramFolder* m_folder = nullptr;
};

// The bank file has to exist before the shared store opens it. Its one question starts with the
// answer 'before', which the tests compare with after a restore.
void TstBackup::init()
{
    m_folder = new TempProgramFolder;
    QString error;
    QVERIFY2(JobsBank::create(BankBackup::bankFile(folder()),
                              {"insert into sysConfig values ('sysKeMu', '301', '')",
                               "insert into tQue (queId, cateListId, queText, userAnswer) values (1, 1, 'q1', 'before')"},
                              &error),
             qPrintable(error));
    QCOMPARE(TestStore::shared()->openDB(folder(), ConfigFile::value(QStringLiteral("Data/DBKey")), 0), 2);
    // The same subject as the sysKeMu row above, so that memory and bank agree when a test begins.
    PublicData::getPublicData()->keMu = QStringLiteral("301");
}

// Qt Test runs this after a failed test as well, so it puts back all that a test may have left:
// open questions, a fixed clock, an open schedule and an open bank.
void TstBackup::cleanup()
{
    // A question left on screen would be found by shownChoice() in the next test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ChoiceDialog*>(w))
            w->close();
    // The schedule and the bank are let go before their folder is deleted below.
    TestStore::shared()->reviewBook().release();
    StoreClock::useSystemClock();
    TestStore::shared()->closeDB();
    delete m_folder;
    m_folder = nullptr;
}

void TstBackup::waitIdle(ConfigDialog* dialog)
{
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isBusy(), 30000);
}

void TstBackup::backupAndRestore()
{
    QScopedPointer<ConfigDialog> dialog(new ConfigDialog(*TestStore::shared(), nullptr));
    QCOMPARE(statusText(dialog.data()), QStringLiteral("您还未备份数据库"));

    // A first backup, then a second one that replaces it.
    for (int i = 0; i < 2; ++i) {
        // The slot is called directly and the backup goes on after it returns, hence the wait
        // before the file is looked at.
        dialog->on_pushButton_databk_clicked();
        waitIdle(dialog.data());
        // Made anew in each round, since a QFileInfo keeps the time it has read and would give the
        // first backup's time in the second round.
        const QFileInfo info(BankBackup::backupFile(folder()));
        QCOMPARE(statusText(dialog.data()),
                 QStringLiteral("您已备份成功! ") + info.lastModified().toString(QStringLiteral("yyyy年M月d日 HH:mm:ss")));
    }
    QVERIFY(BankFileCheck::opensWithKey(BankBackup::backupFile(folder())));
    // Said to be 数据备份's copy, not a repair's.
    QCOMPARE(QScopedPointer<ConfigDialog>(new ConfigDialog(*TestStore::shared(), nullptr))->findChild<QLabel*>("label_text")->text(),
             QStringLiteral("上次数据备份：")
                 + QFileInfo(BankBackup::backupFile(folder())).lastModified().toString(QStringLiteral("yyyy年M月d日 HH:mm:ss")));

    // Made after the backup: gone after the restore.
    SqliteClass* store = TestStore::shared();
    // The bank now differs from its backup in two rows, and the subject in memory follows the
    // changed one. All three must go back.
    QCOMPARE(store->execSql("update tQue set userAnswer = 'after' where queId = 1"), 0);
    QCOMPARE(store->setSysConfig(QStringLiteral("sysKeMu"), QStringLiteral("999")), 0);
    PublicData::getPublicData()->keMu = QStringLiteral("999");

    // The success message names the time of the backup, not of the restore, so it is noted before
    // the restore starts.
    const QString backupTime = QFileInfo(BankBackup::backupFile(folder())).lastModified().toString(QStringLiteral("yyyy年M月d日 HH:mm:ss"));
    // This click just opens the question. The restore starts when pushButton_save is clicked in
    // it.
    dialog->on_pushButton_Reduction_clicked();
    ChoiceDialog* choice = shownChoice();
    QVERIFY(choice);
    QCOMPARE(choice->findChild<QLabel*>(QStringLiteral("label_message"))->text(), QStringLiteral("您确定要把备份还原吗？"));
    choice->findChild<QPushButton*>(QStringLiteral("pushButton_save"))->click();
    waitIdle(dialog.data());
    QCOMPARE(statusText(dialog.data()), QStringLiteral("还原:") + backupTime + QStringLiteral("文件成功."));
    QCOMPARE(answerOfFirst(), QStringLiteral("before"));
    // From 999 back to 301: the restore renews the subject held in memory as well as the file.
    QCOMPARE(PublicData::getPublicData()->keMu, QStringLiteral("301"));
    QCOMPARE(store->getDBPath(), folder());
    // Nothing but the bank, its backup and the bank it replaced is left in
    // the data folder; the replaced one until the next restore.
    const QStringList files = QDir(folder()).entryList({"*.db*"}, QDir::Files, QDir::Name);
    // The pattern *.db* also matches names such as MedicalDB.db.part, so a leftover copy would
    // show up here as an extra name.
    QCOMPARE(files, (QStringList{"BKMedicalDB.db", "MedicalDB.db", "MedicalDB.db.before-restore"}));
    const QString replaced = BankBackup::bankFile(folder()) + QStringLiteral(".before-restore");
    QVERIFY(BankFileCheck::opensWithKey(replaced));
    // The replaced bank still holds 'after' and 999, so its bytes cannot be those of the restored
    // one.
    QVERIFY(JobsBank::fileHash(replaced) != JobsBank::fileHash(BankBackup::bankFile(folder())));
}

void TstBackup::restoreWithoutBackup()
{
    QScopedPointer<ConfigDialog> dialog(new ConfigDialog(*TestStore::shared(), nullptr));
    // Without a backup the slot answers at once: there is no question to accept and no work to
    // wait for.
    dialog->on_pushButton_Reduction_clicked();
    QCOMPARE(statusText(dialog.data()), QStringLiteral("您还没有备份文件"));
    QVERIFY(!shownChoice());
}

// Tab ran 关闭 → 数据还原 → 数据备份, the reverse of what is drawn.
void TstBackup::tabFollowsWhatIsDrawn()
{
    QScopedPointer<ConfigDialog> dialog(new ConfigDialog(*TestStore::shared(), nullptr));
    dialog->show();
    // Keyboard focus belongs to the active window, so without this focusWidget() could be null and
    // Tab would lead nowhere.
    QApplication::setActiveWindow(dialog.data());
    QVERIFY(QTest::qWaitForWindowActive(dialog.data()));
    QStringList order;
    // Each round notes the button with the focus and then presses Tab. Three rounds cover the
    // three buttons, and the third Tab must wrap round to the first, which is checked after the
    // list.
    for (int i = 0; i < 3; ++i) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        order << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(order, (QStringList{QStringLiteral("pushButton_databk"), QStringLiteral("pushButton_Reduction"),
                                 QStringLiteral("pushButton")}));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("pushButton_databk"));
    // Enter backs up; the focus is where it was, not on 关闭 (a second
    // Enter closed the dialog).
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    waitIdle(dialog.data());
    // The status goes on with the time of the backup, so just its first 7 characters are compared:
    // six Chinese ones and the exclamation mark.
    QCOMPARE(statusText(dialog.data()).left(7), QStringLiteral("您已备份成功!"));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("pushButton_databk"));
}

void TstBackup::restoreKeepsTheFocusOnItsButton_data()
{
    QTest::addColumn<int>("errorNumber");   // of the restore's copy; 0: none
    // Left empty where the text is not compared, as a successful restore names a time that is not
    // known here.
    QTest::addColumn<QString>("status");
    QTest::newRow("restored") << 0 << QString();
    QTest::newRow("the disk is full") << ENOSPC
                                      << QStringLiteral("还原失败：磁盘空间不足，题库没有改动。请释放磁盘空间后重试。");
}

// 数据还原 by keys, through its question: the focus comes back to it, not
// to 关闭, where the next Enter would close the dialog.
void TstBackup::restoreKeepsTheFocusOnItsButton()
{
    QFETCH(int, errorNumber);
    QFETCH(QString, status);
    QScopedPointer<ConfigDialog> dialog(new ConfigDialog(*TestStore::shared(), nullptr));
    // A backup must exist, or the restore button would show a message instead of its question.
    dialog->on_pushButton_databk_clicked();
    waitIdle(dialog.data());
    dialog->show();
    QApplication::setActiveWindow(dialog.data());
    QVERIFY(QTest::qWaitForWindowActive(dialog.data()));
    auto* restore = dialog->findChild<QPushButton*>(QStringLiteral("pushButton_Reduction"));
    // The focus is put on the button as Tab would do it, so that the Return key below starts the
    // restore from there.
    restore->setFocus(Qt::TabFocusReason);
    QTest::keyClick(restore, Qt::Key_Return);
    ChoiceDialog* choice = nullptr;
    // The assignment inside the macro is meant: it is tried again until a question is on screen,
    // and the pointer is kept for the steps below.
    QTRY_VERIFY((choice = shownChoice()));
    QApplication::setActiveWindow(choice);
    {
        // With errorNumber 0 the condition is false for every file, so the "restored" row runs the
        // same code without a fault. Otherwise writing the bank's copy fails with that error. The
        // scope has to last until the dialog is idle, because the copy is made after the click.
        FileFaults::Scope faults([&](FileFaults::Step s, const QString& path) {
            return errorNumber && s == FileFaults::Step::Write && QFileInfo(path).fileName() == "MedicalDB.db.part";
        }, errorNumber);
        choice->findChild<QPushButton*>(QStringLiteral("pushButton_save"))->click();
        QTRY_VERIFY(!shownChoice());
        QApplication::setActiveWindow(dialog.data());
        waitIdle(dialog.data());
    }
    if (!status.isEmpty())
        QCOMPARE(statusText(dialog.data()), status);
    // As the window system gives the dialog the keys again.
    QApplication::setActiveWindow(dialog.data());
    QVERIFY(QTest::qWaitForWindowActive(dialog.data()));
    // Compared by pointer: the very button that started the restore has the focus again, after
    // success as after failure.
    QCOMPARE(QApplication::focusWidget(), restore);
}

namespace {

// Gives 0 both when there is no schedule and when question 1 is not in it. The shared pointer
// keeps the schedule alive while it is read.
int reviewsOfFirst()
{
    ReviewItem it;
    const std::shared_ptr<ReviewSchedule> schedule = TestStore::shared()->reviewBook().schedule();
    return schedule && schedule->item(1, it) ? it.reviews : 0;
}

} // namespace

void TstBackup::scheduleTravelsWithTheBank()
{
    // A fixed time makes the reviews independent of the day the test is run. cleanup() sets the
    // system clock again.
    StoreClock::setFixedNow(QDateTime(QDate(2024, 6, 3), QTime(10, 0)));
    // One review goes into the backup. The second, noted after it, exists in the current schedule
    // alone, so the counts 1 and 2 tell the two files apart.
    QVERIFY(TestStore::shared()->reviewBook().noteAnswer(1, false));
    QVERIFY(BankBackup::backup(*TestStore::shared(), folder()));
    QVERIFY(QFileInfo(BankBackup::backupScheduleFile(folder())).isFile());

    // Reviewed again after the backup: the restore goes back to one review.
    QVERIFY(TestStore::shared()->reviewBook().noteAnswer(1, false));
    QCOMPARE(reviewsOfFirst(), 2);
    QVERIFY(BankBackup::restore(*TestStore::shared(), folder()));
    QCOMPARE(reviewsOfFirst(), 1);
    const QStringList files = QDir(folder()).entryList({"*.db*"}, QDir::Files, QDir::Name);
    // Bank and schedule are handled alike: each has its current file, its backup and the one the
    // restore replaced.
    QCOMPARE(files, (QStringList{"BKMedicalDB.db", "BKMedicalDB.review.db", "MedicalDB.db",
                                 "MedicalDB.db.before-restore", "MedicalDB.review.db",
                                 "MedicalDB.review.db.before-restore"}));
    // What the restore replaced stays beside it.
    ReviewSchedule before(BankBackup::scheduleFile(folder()) + QStringLiteral(".before-restore"));
    ReviewItem replaced;
    QVERIFY(before.item(1, replaced));
    // Two reviews had been noted when the restore began, so this is the schedule it put aside.
    QCOMPARE(replaced.reviews, 2);

    // Still the file beside the bank, written to after the restore.
    QVERIFY(TestStore::shared()->reviewBook().noteAnswer(1, true));
    // Read from disk through an object of its own, not through the review book, so an answer that
    // was kept in memory or written to a replaced file would be missed.
    ReviewSchedule again(BankBackup::scheduleFile(folder()));
    ReviewItem it;
    QVERIFY(again.item(1, it));
    // The one review that came back with the backup and the one noted after the restore.
    QCOMPARE(it.reviews, 2);
}

void TstBackup::backupWithoutScheduleKeepsTheCurrentOne()
{
    // A schedule left beside an older backup goes with that backup.
    QVERIFY(QFile::copy(QFINDTESTDATA("tst_backup.cpp"), BankBackup::backupScheduleFile(folder())));
    // No answer has been noted yet in this test, so the bank has no schedule to back up, and the
    // file standing at that place must go. Its content does not matter here, just that it is
    // there.
    QVERIFY(BankBackup::backup(*TestStore::shared(), folder()));
    QVERIFY(!QFileInfo::exists(BankBackup::backupScheduleFile(folder())));

    // Users expect a restore not to forget what they review when the backup
    // holds no schedule: the current one stays.
    StoreClock::setFixedNow(QDateTime(QDate(2024, 6, 3), QTime(10, 0)));
    // Noted after the backup, so no copy of this review exists beside it.
    QVERIFY(TestStore::shared()->reviewBook().noteAnswer(1, false));
    QVERIFY(BankBackup::restore(*TestStore::shared(), folder()));
    // The review is still there, though the bank itself was replaced.
    QCOMPARE(reviewsOfFirst(), 1);
}

void TstBackup::restoreCancelled()
{
    QScopedPointer<ConfigDialog> dialog(new ConfigDialog(*TestStore::shared(), nullptr));
    dialog->on_pushButton_databk_clicked();
    waitIdle(dialog.data());
    // Tells a restore that ran after all from one that did not: it would bring back 'before'.
    QCOMPARE(TestStore::shared()->execSql("update tQue set userAnswer = 'after' where queId = 1"), 0);
    dialog->on_pushButton_Reduction_clicked();
    ChoiceDialog* choice = shownChoice();
    QVERIFY(choice);
    // The second button of the question declines it.
    choice->findChild<QPushButton*>(QStringLiteral("pushButton_save_2"))->click();
    // Runs the event loop for a moment, so that a restore started by a queued signal would show
    // before the checks.
    QTest::qWait(20);
    QVERIFY(!dialog->isBusy());
    QCOMPARE(answerOfFirst(), QStringLiteral("after"));
}

void TstBackup::failuresKeepFiles_data()
{
    QTest::addColumn<bool>("restore");
    // A FileFaults::Step stored as an int. The fault condition turns the step it is given into an
    // int for the comparison.
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("errorNumber");

    // Copy, write and flush faults are aimed at the .part file and rename faults at the final
    // name. The same file name under another step would not match, and the row would then see a
    // success.
    QTest::newRow("backup copy fails") << false << int(FileFaults::Step::Copy) << "BKMedicalDB.db.part" << "备份失败!" << EIO;
    QTest::newRow("backup rename fails") << false << int(FileFaults::Step::Rename) << "BKMedicalDB.db" << "备份失败!" << EIO;
    QTest::newRow("restore copy fails") << true << int(FileFaults::Step::Copy) << "MedicalDB.db.part" << "还原失败：无法复制备份文件。" << EIO;
    QTest::newRow("restore rename fails") << true << int(FileFaults::Step::Rename) << "MedicalDB.db" << "还原失败：无法替换题库文件。" << EIO;
    // A full disk is told as one whatever language the system speaks.
    const QString full = QStringLiteral("还原失败：磁盘空间不足，题库没有改动。请释放磁盘空间后重试。");
    QTest::newRow("restore copy finds the disk full") << true << int(FileFaults::Step::Write) << "MedicalDB.db.part" << full << ENOSPC;
    QTest::newRow("restore copy's flush finds the disk full") << true << int(FileFaults::Step::Sync) << "MedicalDB.db.part" << full << ENOSPC;
    // Here the copy of the bank is not touched: the fault hits the journal of the renames, and the
    // user must still read the same message.
    QTest::newRow("restore's journal finds the disk full") << true << int(FileFaults::Step::Write) << ".kestrova-renames" << full << ENOSPC;
}

void TstBackup::failuresKeepFiles()
{
    QFETCH(bool, restore);
    QFETCH(int, step);
    QFETCH(QString, file);
    QFETCH(QString, status);
    QFETCH(int, errorNumber);

    QScopedPointer<ConfigDialog> dialog(new ConfigDialog(*TestStore::shared(), nullptr));
    // A good backup comes first, so that a failing one has something to spoil and a failing
    // restore has something to read.
    dialog->on_pushButton_databk_clicked();
    waitIdle(dialog.data());
    SqliteClass* store = TestStore::shared();
    QCOMPARE(store->execSql("update tQue set userAnswer = 'after' where queId = 1"), 0);
    // Taken after the good backup and compared at the end: a failed attempt must leave every byte
    // of it.
    const QByteArray backupBefore = JobsBank::fileHash(BankBackup::backupFile(folder()));

    {
        // System error texts may come in Chinese while this lives, so a full disk recognised by
        // English words would not be found.
        ChineseLocale chinese;
        QVERIFY2(chinese.isSet(), "no zh_CN.UTF-8 locale (tools/setup-deps makes it)");
        // Set up after the first backup, which would otherwise fail too, and kept until the dialog
        // is idle.
        FileFaults::Scope faults([&](FileFaults::Step s, const QString& path) {
            return int(s) == step && QFileInfo(path).fileName() == file;
        }, errorNumber);
        if (restore) {
            // Starts the restore as an accepted question does, without showing one.
            dialog->receiveChoiceDialog();
        } else {
            dialog->on_pushButton_databk_clicked();
        }
        waitIdle(dialog.data());
    }
    QCOMPARE(statusText(dialog.data()), status);
    // The bank is open as it was, the old backup untouched, nothing half made left.
    QCOMPARE(answerOfFirst(), QStringLiteral("after"));
    QCOMPARE(JobsBank::fileHash(BankBackup::backupFile(folder())), backupBefore);
    const QStringList files = QDir(folder()).entryList({"*.db*"}, QDir::Files, QDir::Name);
    // There is no .part file and no .before-restore either, so a failed rename has been taken back
    // in full.
    QCOMPARE(files, (QStringList{"BKMedicalDB.db", "MedicalDB.db"}));
}

void TstBackup::refusedBackupSaysWhy_data()
{
    // Chooses the branch that builds the backup file in refusedBackupSaysWhy. "tables" is named in
    // none of them and takes the last one.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("status");
    QTest::newRow("cut short") << "cut" << "还原失败：备份文件已损坏或不完整。";
    QTest::newRow("cut at a page") << "page cut" << "还原失败：备份文件已损坏或不完整。";
    QTest::newRow("not enciphered") << "plain" << "还原失败：备份文件是未加密的 SQLite 数据库，不是题库。";
    QTest::newRow("another key") << "key" << "还原失败：备份文件与配置文件中的题库密码（DBKey）不符，或文件的第一页已损坏。";
    QTest::newRow("a link") << "link" << "还原失败：备份文件是链接，不能用来还原。";
    QTest::newRow("not a bank") << "text" << "还原失败：备份文件不是题库文件。";
    QTest::newRow("no question table") << "tables" << "还原失败：备份文件不是题库文件。";
    // Opens with the key, and only a look over every page finds it.
    QTest::newRow("last page damaged") << "last page" << "还原失败：备份文件已损坏，未通过完整性检查（";
}

void TstBackup::refusedBackupSaysWhy()
{
    QFETCH(QString, kind);
    QFETCH(QString, status);
    const QString backup = BankBackup::backupFile(folder());
    const QString other = QDir(folder()).filePath(QStringLiteral("other.db"));
    // A sound bank, used for the "cut" and "link" kinds. Its answer 'linked' would be read at the
    // end if a link were followed and restored.
    QVERIFY(JobsBank::create(other, {"insert into tQue (queId, cateListId, queText, userAnswer) values (1, 1, 'q1', 'linked')"}));
    if (kind == QLatin1String("cut")) {
        QVERIFY(QFile::copy(other, backup));
        QFile file(backup);
        // A whole number of pages less 100 bytes leaves the last page incomplete, unlike the next
        // kind.
        QVERIFY(file.resize(file.size() - 100));
    } else if (kind == QLatin1String("page cut")) {
        // 64 KiB off the end: whole pages, the header and the schema intact.
        QVERIFY(JobsBank::create(backup, {"insert into tQue (queId, cateListId, queText) with recursive n(i) as "
                                          "(select 2 union all select i + 1 from n where i < 400) "
                                          "select i, 1, hex(randomblob(200)) from n"}));
        // The query above adds rows 2 to 400, that is 399 rows of 400 hex characters each, about
        // 160 KB. The file is thus large enough to lose 65536 bytes and keep its beginning.
        QFile file(backup);
        QVERIFY(file.resize(file.size() - 65536));
    } else if (kind == QLatin1String("last page")) {
        QVERIFY(JobsBank::create(backup, {"insert into tQue (queId, cateListId, queText) with recursive n(i) as "
                                          "(select 2 union all select i + 1 from n where i < 400) "
                                          "select i, 1, hex(randomblob(200)) from n"}));
        QFile file(backup);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The size stays as it was and the beginning is intact, so neither the length nor opening
        // the file gives the damage away.
        QVERIFY(file.seek(file.size() - 1024));
        QByteArray noise(1024, '\0');
        // A fixed pattern instead of random bytes, so each run damages the file in the same way:
        // 7, 138, 13 and so on, from 7, 138 and 269 cut to eight bits.
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 131 + 7) & 0xff);
        QCOMPARE(file.write(noise), qint64(noise.size()));
    } else if (kind == QLatin1String("plain")) {
        QVERIFY(BankFixture::run(backup, {"create table tQue (queId integer)"}, BankFixture::Plain));
    } else if (kind == QLatin1String("key")) {
        const QString key = ConfigFile::value(QStringLiteral("Data/DBKey"));
        // The other key is in the configuration just while the backup is created. The result is
        // kept in `made` and checked after the key is put back, since a failing check leaves the
        // function at once.
        QVERIFY(ConfigFile::setValue(QStringLiteral("Data/DBKey"), key + QStringLiteral("-other")));
        const bool made = JobsBank::create(backup, {});
        QVERIFY(ConfigFile::setValue(QStringLiteral("Data/DBKey"), key));
        QVERIFY(made);
    } else if (kind == QLatin1String("link")) {
        QVERIFY(QFile::link(other, backup));
    } else if (kind == QLatin1String("text")) {
        QFile garbage(backup);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(8192, 'x'));
    } else {
        // A database with a table, but without the tQue table that holds the questions.
        QVERIFY(BankFixture::run(backup, {"create table other (id integer)"}));
    }
    // Taken before the dialog touches anything, to show later that a refused backup changed no
    // byte of the bank.
    const QByteArray bankBefore = JobsBank::fileHash(BankBackup::bankFile(folder()));

    QScopedPointer<ConfigDialog> dialog(new ConfigDialog(*TestStore::shared(), nullptr));
    dialog->receiveChoiceDialog();
    waitIdle(dialog.data());
    if (status.endsWith(QStringLiteral("（")))
        QVERIFY2(statusText(dialog.data()).startsWith(status), qPrintable(statusText(dialog.data())));
    else
        QCOMPARE(statusText(dialog.data()), status);
    // The whole reason is on the dialog, not cut at its ends.
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("label_text"));
    // heightForWidth gives the height the wrapped text needs at the label's present width. If that
    // were more than the label has, lines would be cut off.
    QVERIFY(label->heightForWidth(label->width()) <= label->height());
    QVERIFY(label->geometry().bottom() < dialog->height());
    QCOMPARE(answerOfFirst(), QStringLiteral("before"));
    QCOMPARE(JobsBank::fileHash(BankBackup::bankFile(folder())), bankBefore);
    // The old bank is put aside under this name in a restore, so its absence shows that the
    // refusal came before any swap.
    QVERIFY(!QFileInfo::exists(BankBackup::bankFile(folder()) + QStringLiteral(".before-restore")));
}

void TstBackup::restoreHoldsTheStoreAcrossTheSwap()
{
    QCOMPARE(BankBackup::backup(*TestStore::shared(), folder()), true);
    SqliteClass* store = TestStore::shared();
    QCOMPARE(store->execSql("update tQue set userAnswer = 'after' where queId = 1"), 0);

    // A page's worker asks for the answer while the bank is being renamed.
    QString seen;
    // Created here but not started: the fault condition below starts it at the moment of the
    // rename. It writes `seen`, which is read after the thread has ended.
    QScopedPointer<QThread> worker(QThread::create([&seen] { seen = answerOfFirst(); }));
    bool lockedDuringRename = false;
    {
        // Used as a hook, not as a fault: the condition returns false for every step, so nothing
        // fails, but it is called when the bank is about to be renamed.
        FileFaults::Scope watch([&](FileFaults::Step step, const QString& path) {
            if (step == FileFaults::Step::Rename && QFileInfo(path).fileName() == QLatin1String("MedicalDB.db")) {
                // wait(300) returns false while the thread still runs. So `lockedDuringRename`
                // becomes true if the read has not come back after 300 ms.
                worker->start();
                // It waits for the store; without the lock it would read the closed bank now.
                lockedDuringRename = !worker->wait(300);
            }
            return false;
        });
        QVERIFY(BankBackup::restore(*TestStore::shared(), folder()));
    }
    // With the restore over, the store is free and the worker can finish. It must have ended
    // before `seen` is read and before the QThread is destroyed.
    QVERIFY(worker->wait(30000));
    QVERIFY(lockedDuringRename);
    // The waiting read got the restored bank, not the 'after' of the one that was replaced.
    QCOMPARE(seen, QStringLiteral("before"));
}

// The backup took the bank's place but the bank cannot be opened again:
// the student is told, not shown a success over a closed bank.
void TstBackup::restoredBankThatCannotBeOpenedIsNoSuccess()
{
    QScopedPointer<ConfigDialog> dialog(new ConfigDialog(*TestStore::shared(), nullptr));
    dialog->on_pushButton_databk_clicked();
    waitIdle(dialog.data());
    QCOMPARE(TestStore::shared()->execSql("update tQue set userAnswer = 'after' where queId = 1"), 0);
    // Watches the signal that reports a finished restore. It must not be sent in this case,
    // whatever the status says.
    QSignalSpy restored(dialog.data(), &ConfigDialog::sendRestored);
    {
        // Opening fails for the final name but not for MedicalDB.db.part, so the copy and the swap
        // go through and the trouble comes when the bank is opened again.
        FileFaults::Scope faults([](FileFaults::Step step, const QString& path) {
            return step == FileFaults::Step::Open && QFileInfo(path).fileName() == QLatin1String("MedicalDB.db");
        });
        dialog->receiveChoiceDialog();
        waitIdle(dialog.data());
    }
    QVERIFY2(statusText(dialog.data()).startsWith(QStringLiteral("还原失败：题库已换成备份，但无法打开")),
             qPrintable(statusText(dialog.data())));
    QVERIFY(statusText(dialog.data()).contains(QStringLiteral("请重新启动程序")));
    QCOMPARE(restored.count(), 0);
    // Opened again, it is the backup.
    QCOMPARE(TestStore::shared()->openDB(folder(), ConfigFile::value(QStringLiteral("Data/DBKey")), 0), 2);
    QCOMPARE(answerOfFirst(), QStringLiteral("before"));
}

void TstBackup::backupFailureSaysWhy_data()
{
    // The reasons are plain texts handed to the function directly, so no row needs a disk that is
    // really full or read-only.
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("status");
    QTest::newRow("full disk") << "copyOpenDBTo:database or disk is full" << "备份失败：磁盘空间不足。";
    QTest::newRow("read-only") << "copyOpenDBTo:attempt to write a readonly database"
                               << "备份失败：无法在题库文件夹中写入备份文件。";
    QTest::newRow("cannot create") << "copyOpenDBTo:无法创建[/x/BKMedicalDB.db.part]"
                                   << "备份失败：无法在题库文件夹中写入备份文件。";
    // A reason that is not recognised gives the short message without a cause, so the raw text
    // does not reach the user.
    QTest::newRow("anything else") << "copyOpenDBTo:disk I/O error" << "备份失败!";
}

// What the user reads is taken from the backup's own reason.
void TstBackup::backupFailureSaysWhy()
{
    QFETCH(QString, reason);
    QFETCH(QString, status);
    // Called on the class, without a dialog or a backup: the status depends on the reason alone.
    QCOMPARE(ConfigDialog::backupFailure(reason), status);
}

void TstBackup::backupThatCannotBeWrittenSaysWhy()
{
    QScopedPointer<ConfigDialog> dialog(new ConfigDialog(*TestStore::shared(), nullptr));
    dialog->on_pushButton_databk_clicked();
    waitIdle(dialog.data());
    const QByteArray backupBefore = JobsBank::fileHash(BankBackup::backupFile(folder()));
    // A folder where the copy is made: the engine cannot create the file.
    const QString part = BankBackup::backupFile(folder()) + QStringLiteral(".part");
    // mkpath makes the .part path a folder with another folder inside. A folder that is not empty
    // cannot be removed like a file, so it stays in the way of the copy.
    QVERIFY(QDir().mkpath(part + QStringLiteral("/in-the-way")));

    dialog->on_pushButton_databk_clicked();
    waitIdle(dialog.data());
    QCOMPARE(statusText(dialog.data()), QStringLiteral("备份失败：无法在题库文件夹中写入备份文件。"));
    // The earlier backup is kept, since the new one was to be written beside it first.
    QCOMPARE(JobsBank::fileHash(BankBackup::backupFile(folder())), backupBefore);
    QCOMPARE(answerOfFirst(), QStringLiteral("before"));
}

// A schedule beside the backup that is not a whole schedule is never copied
// over the current one: the bank is restored and the message says so.
void TstBackup::damagedBackupScheduleIsSkipped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("random bytes") << "random";
    QTest::newRow("another table") << "table";
    QTest::newRow("a link to a schedule elsewhere") << "link";
}

void TstBackup::damagedBackupScheduleIsSkipped()
{
    QFETCH(QString, kind);
    // Made before any answer is noted, so the backup has no schedule and each kind below puts its
    // own file in that place.
    QVERIFY(BankBackup::backup(*TestStore::shared(), folder()));
    QCOMPARE(TestStore::shared()->execSql("update tQue set userAnswer = 'after' where queId = 1"), 0);
    // The current schedule gets one review after the backup. That is the file which must survive
    // the restore.
    StoreClock::setFixedNow(QDateTime(QDate(2024, 6, 3), QTime(10, 0)));
    QVERIFY(TestStore::shared()->reviewBook().noteAnswer(1, false));
    // The book lets go of its schedule before the file is hashed and, for the link, copied.
    TestStore::shared()->reviewBook().release();
    const QString current = BankBackup::scheduleFile(folder());
    const QByteArray scheduleBefore = JobsBank::fileHash(current);
    const QString backupSchedule = BankBackup::backupScheduleFile(folder());
    if (kind == QLatin1String("random")) {
        QFile file(backupSchedule);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray noise(30000, '\0');
        // A fixed pattern, the same in each run: i = 0 gives 13 >> 3 = 1, and i = 1 gives 7932 >>
        // 3 = 991, kept as its low byte 223.
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) >> 3);
        file.write(noise);
    } else if (kind == QLatin1String("table")) {
        // A proper database with a table called schedule, but with a single column. Being able to
        // open it must not be enough.
        QVERIFY(BankFixture::run(backupSchedule, {"create table schedule (id integer)"}, BankFixture::Plain));
    } else {
        const QString elsewhere = QDir(folder()).filePath(QStringLiteral("elsewhere.review.db"));
        // The target is a copy of the good schedule, so nothing but the link itself can be the
        // reason for skipping it.
        QVERIFY(QFile::copy(current, elsewhere));
        QVERIFY(QFile::link(elsewhere, backupSchedule));
    }

    QScopedPointer<ConfigDialog> dialog(new ConfigDialog(*TestStore::shared(), nullptr));
    dialog->receiveChoiceDialog();
    waitIdle(dialog.data());
    // Searched for inside the text, because the message also has to report on the bank, which was
    // restored.
    QVERIFY2(statusText(dialog.data()).contains(QStringLiteral("备份中的复习计划已损坏，未还原")),
             qPrintable(statusText(dialog.data())));
    QCOMPARE(answerOfFirst(), QStringLiteral("before"));
    // The same bytes as before the restore, and the count of 1 below shows that the schedule can
    // still be read through the store.
    QCOMPARE(JobsBank::fileHash(current), scheduleBefore);
    QCOMPARE(reviewsOfFirst(), 1);
}

// The dialog backs up and restores the bank of the store it is handed, in
// that bank's folder; the program's bank and folder stay as they are.
void TstBackup::backupAndRestoreTheStoreHanded()
{
    // Lies inside the test's own folder but is a bank folder of its own, so a mix-up of the two
    // paths would put the backup in the wrong one.
    const QString other = QDir(folder()).filePath(QStringLiteral("other"));
    QVERIFY(QDir().mkpath(other));
    QString error;
    QVERIFY2(JobsBank::create(BankBackup::bankFile(other),
                              {"insert into tQue (queId, cateListId, queText, userAnswer) values (1, 1, 'q1', 'other')"},
                              &error),
             qPrintable(error));
    // Declared before the dialog, which refers to the store, so that the dialog is destroyed first
    // at the end of the test.
    const auto store = BankFixture::openStore(other, &error);
    QVERIFY2(store, qPrintable(error));
    // Reads from the store that was handed over, while answerOfFirst() is used for the program's
    // bank. If the query fails it gives a text that no check expects, so the comparison fails too.
    auto answer = [&store] {
        StoreStatement st(*store, QStringLiteral("select userAnswer from tQue where queId = 1"));
        return st.exec() && st.next() ? st.text(0) : QStringLiteral("<unread>");
    };

    QScopedPointer<ConfigDialog> dialog(new ConfigDialog(*store, nullptr));
    dialog->on_pushButton_databk_clicked();
    waitIdle(dialog.data());
    QVERIFY2(statusText(dialog.data()).startsWith(QStringLiteral("您已备份成功!")), qPrintable(statusText(dialog.data())));
    QVERIFY(QFileInfo(BankBackup::backupFile(other)).isFile());
    // The dialog must take the folder from its store: a backup here would have come from the
    // program's bank.
    QVERIFY(!QFileInfo::exists(BankBackup::backupFile(folder())));

    QCOMPARE(store->execSql("update tQue set userAnswer = 'changed' where queId = 1"), 0);
    dialog->receiveChoiceDialog();
    waitIdle(dialog.data());
    QVERIFY2(statusText(dialog.data()).startsWith(QStringLiteral("还原:")), qPrintable(statusText(dialog.data())));
    // The handed bank is back at its own first answer, and the two lines below show that the
    // program's bank and its folder were left alone.
    QCOMPARE(answer(), QStringLiteral("other"));
    QCOMPARE(answerOfFirst(), QStringLiteral("before"));
    QCOMPARE(TestStore::shared()->getDBPath(), folder());
}

// Creates a QApplication, which the dialogs and the focus checks need. The guiless main would not
// do.
QTEST_MAIN(TstBackup)
#include "tst_backup.moc"
