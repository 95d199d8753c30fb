/*
 * Checks through a real MainWidget that a bank file with overwritten bytes leads to one notice at
 * start-up, and that an intact bank leads to none. The tests install a fresh sample bank into a
 * temporary program folder and damage it, where wanted, before startUp() is called, because the
 * start may already meet the damage. The notice is then looked up among the application's
 * top-level widgets by its title, and a ServiceDialogRecorder tells which dialog a button asked
 * for. The store is one object shared by the tests, so cleanup() closes leftover notices and the
 * open bank before the next case.
 */
#include "BankDamage.h"
#include "BankQuickCheck.h"
#include "MainWidget.h"
#include "SampleBank.h"
#include "ServiceDialogRecorder.h"
#include "SqliteClass.h"
#include "StartProblemNotice.h"
#include "StartUpStep.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

// A damaged bank is told to the user once, with the ways out.
class TestDamageNotice : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void damagedBankIsToldWithItsWaysOut_data();
    void damagedBankIsToldWithItsWaysOut();
    void noticeMovesByItsTitleAndClosesOnEscape();
    void wholeBankStartsWithoutNotice();
    void wholeBankIsReadThroughOncePerChange();
};

namespace {
// As `dd if=/dev/urandom of=<file> bs=1024 seek=<kb> count=<count> conv=notrunc`.
bool spoil(const QString& file, int kb, int count)
{
    // ReadWrite opens the file without truncating it, so the bytes around the noise keep their
    // content. With kb 8 and count 64 the noise covers bytes 8192 to 73727.
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(qint64(kb) * 1024))
        return false;
    QByteArray noise(count * 1024, Qt::Uninitialized);
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    QRandomGenerator generator(7);
    for (char& c : noise)
        c = char(generator.generate());
    return f.write(noise) == noise.size();
}

QList<QDialog*> notices()
{
    QList<QDialog*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        // Hidden dialogs are left out: a closed notice may live on until its deferred deletion and
        // must not count as shown.
        if (dialog && dialog->isVisible() && dialog->windowTitle() == QStringLiteral("题库文件已损坏"))
            shown.append(dialog);
    }
    return shown;
}

// Null when no button bears the text; the case without a backup relies on that.
QPushButton* button(QDialog* dialog, const QString& text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}
}

void TestDamageNotice::initTestCase()
{
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
    // An empty function, so that a quit asked for through this hook does not end the test process.
    StartProblemNotice::setQuit([] {});
    StartUpStep::setUpdaterLauncher([](const QString&, const QStringList&) { return false; });
}

void TestDamageNotice::cleanup()
{
    for (QDialog* dialog : notices())
        dialog->close();
    // No event loop runs between test functions, so widgets closed with deleteLater() would
    // otherwise linger into the next case.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TestStore::shared()->closeDB();
}

void TestDamageNotice::damagedBankIsToldWithItsWaysOut_data()
{
    QTest::addColumn<int>("kb");        // where the noise goes, as dd's seek
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("entry");     // the dialog that opens
    QTest::addColumn<bool>("withBackup");
    // A marker, not an offset: the test turns a negative kb into the last kilobyte of the file,
    // whose size is known only once the bank is installed.
    const int last = -1;
    QTest::newRow("pages the start reads, repair")
        << 8 << 64 << "数据修复" << int(ServiceDialogFactory::DataRepair) << true;
    QTest::newRow("pages the start reads, restore")
        << 8 << 64 << "还原备份" << int(ServiceDialogFactory::Backup) << true;
    QTest::newRow("pages the start reads, another subject")
        << 8 << 64 << "选择其他科目" << int(ServiceDialogFactory::SubjectChooser) << true;
    QTest::newRow("last page, found by the quick check")
        << last << 1 << "数据修复" << int(ServiceDialogFactory::DataRepair) << true;
    // Without a backup there is nothing to restore: neither offered nor named.
    QTest::newRow("no backup")
        << 8 << 64 << "数据修复" << int(ServiceDialogFactory::DataRepair) << false;
}

void TestDamageNotice::damagedBankIsToldWithItsWaysOut()
{
    QFETCH(int, kb);
    QFETCH(int, count);
    QFETCH(QString, choice);
    QFETCH(int, entry);
    QFETCH(bool, withBackup);
    TempProgramFolder folder;
    QVERIFY(SampleBank::installInto(folder.path()));
    const QString bank = folder.filePath(QStringLiteral("data/MedicalDB.db"));
    if (withBackup)
        QVERIFY(QFile::copy(bank, folder.filePath(QStringLiteral("data/BKMedicalDB.db"))));
    // For a bank of 300 KB the marker gives 300 - 1 = 299, and a count of 1 then overwrites
    // exactly the last 1024 bytes without making the file longer.
    QVERIFY(spoil(bank, kb >= 0 ? kb : int(QFileInfo(bank).size() / 1024) - 1, count));

    ServiceDialogRecorder dialogs;
    MainWidget window(*TestStore::shared());
    QCOMPARE(window.startUp(), 0);
    QVERIFY(window.isVisible());
    // The notice need not be there when startUp() returns, as damage in the last page is found by
    // the check that runs alongside, hence the long limit.
    QTRY_COMPARE_WITH_TIMEOUT(notices().size(), 1, 20000);
    QDialog* notice = notices().first();
    const QString text = notice->findChild<QLabel*>(QStringLiteral("label_message"))->text();
    QVERIFY2(text.contains(QDir(folder.path()).filePath(QStringLiteral("data/MedicalDB.db"))), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("损坏")), qPrintable(text));
    for (const char* way : {"数据修复", "选择其他科目", "关闭"})
        QVERIFY2(button(notice, way), qPrintable(way));
    // Button and wording must both follow the backup: present with it, absent without it.
    QCOMPARE(button(notice, QStringLiteral("还原备份")) != nullptr, withBackup);
    QCOMPARE(text.contains(QStringLiteral("还原备份")), withBackup);

    // Later failures on the same bank add no second notice.
    TestStore::shared()->selectQueTotalCount();
    // The check may not exist at this point, so null is accepted; a running one is waited for, so
    // that its result falls before the recount.
    if (BankQuickCheck* check = window.findChild<BankQuickCheck*>())
        QVERIFY(check->wait(60000));
    // Runs the event loop briefly, so that whatever the finished check has queued is delivered
    // before the notices are counted again.
    QTest::qWait(50);
    QCOMPARE(notices().size(), 1);

    QTest::mouseClick(button(notice, choice), Qt::LeftButton);
    QTRY_VERIFY(notices().isEmpty());
    // Exactly one request: a click that opened the dialog twice would fail as well.
    QCOMPARE(dialogs.entriesAsked().count(ServiceDialogFactory::Entry(entry)), 1);
}

// Frameless as it is, the notice is moved by its title area and Esc is its
// 关闭: no way out is taken.
void TestDamageNotice::noticeMovesByItsTitleAndClosesOnEscape()
{
    TempProgramFolder folder;
    QVERIFY(SampleBank::installInto(folder.path()));
    QVERIFY(spoil(folder.filePath(QStringLiteral("data/MedicalDB.db")), 8, 64));
    ServiceDialogRecorder dialogs;
    MainWidget window(*TestStore::shared());
    QCOMPARE(window.startUp(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(notices().size(), 1, 20000);
    QDialog* notice = notices().first();
    // With the check finished, its result cannot arrive in the middle of the drags below.
    if (BankQuickCheck* check = window.findChild<BankQuickCheck*>())
        QVERIFY(check->wait(60000));

    // Sends press, move and release straight to the notice, independent of the real pointer. The
    // move carries NoButton as its cause and LeftButton as held, as Qt reports a drag.
    const auto drag = [notice](const QPoint& from, const QPoint& by) {
        const QPoint global = notice->mapToGlobal(from);
        QMouseEvent press(QEvent::MouseButtonPress, from, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(notice, &press);
        QMouseEvent move(QEvent::MouseMove, from + by, global + by, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(notice, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, from + by, global + by, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(notice, &release);
    };
    const QPoint start = notice->pos();
    auto* title = notice->findChild<QLabel*>(QStringLiteral("label_title"));
    // Starts 20 pixels from the right edge at the height of the title's middle. A notice at (300,
    // 200) has to end at (260, 230).
    drag(QPoint(notice->width() - 20, title->geometry().center().y()), QPoint(-40, 30));
    QCOMPARE(notice->pos(), start + QPoint(-40, 30));
    // Below the title the notice stays where it is.
    auto* message = notice->findChild<QLabel*>(QStringLiteral("label_message"));
    drag(QPoint(notice->width() - 10, message->geometry().bottom() + 4), QPoint(50, 50));
    QCOMPARE(notice->pos(), start + QPoint(-40, 30));

    // Esc from the widget that has the focus when the notice opens.
    const int asked = dialogs.entriesAsked().size();
    // The window's own focus widget is set even when the window system has not made the notice
    // active.
    QWidget* focus = notice->focusWidget();
    QVERIFY(focus);
    QCOMPARE(qobject_cast<QPushButton*>(focus), button(notice, QStringLiteral("关闭")));
    QTest::keyClick(focus, Qt::Key_Escape);
    QTRY_VERIFY(notices().isEmpty());
    QCOMPARE(dialogs.entriesAsked().size(), asked);
}

void TestDamageNotice::wholeBankStartsWithoutNotice()
{
    TempProgramFolder folder;
    QVERIFY(SampleBank::installInto(folder.path()));
    ServiceDialogRecorder dialogs;
    MainWidget window(*TestStore::shared());
    QCOMPARE(window.startUp(), 0);
    QVERIFY(window.isVisible());
    // A whole bank has to start a check; without this wait the test could pass before anything was
    // examined.
    QTRY_VERIFY(window.findChild<BankQuickCheck*>());
    QVERIFY(window.findChild<BankQuickCheck*>()->wait(60000));
    QTest::qWait(50);
    QVERIFY(notices().isEmpty());
}

void TestDamageNotice::wholeBankIsReadThroughOncePerChange()
{
    TempProgramFolder folder;
    QVERIFY(SampleBank::installInto(folder.path()));
    const QString bank = folder.filePath(QStringLiteral("data/MedicalDB.db"));
    // A bank left alone for a while, as at most starts.
    auto settle = [&bank](int secondsAgo) {
        QFile file(bank);
        return file.open(QIODevice::ReadWrite)
               && file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
    };
    QVERIFY(settle(60));
    ServiceDialogRecorder dialogs;
    // One complete start and close, as the window is local to the lambda. Gives 1 if a check was
    // started, 0 if none was, and -1 if the start failed or the check did not finish.
    auto checkOfAStart = [] {
        MainWidget window(*TestStore::shared());
        if (window.startUp() != 0)
            return -1;
        // Past the first paint and what it set off.
        QTest::qWait(300);
        BankQuickCheck* check = window.findChild<BankQuickCheck*>();
        if (check && !check->wait(60000))
            return -1;
        QCoreApplication::processEvents();
        return check ? 1 : 0;
    };
    QCOMPARE(checkOfAStart(), 1);
    // The same file, unchanged: found whole before, not read through again.
    QCOMPARE(checkOfAStart(), 0);
    // Changed since (an answer, a repair): checked again.
    QVERIFY(settle(30));
    // settle() alters only the modification time, from 60 to 30 seconds ago; the bytes are the
    // same, yet the file counts as changed.
    QCOMPARE(checkOfAStart(), 1);
    QVERIFY(notices().isEmpty());
}

QTEST_MAIN(TestDamageNotice)
#include "tst_damagenotice.moc"
