// A paper handed in that cannot be stored (a full disk, a bank that takes no
// writes) is told as such and stays in the room, answers and all: the room
// asks before it closes on it, and 交卷 again stores it once there is room,
// as the record a first hand-in stores, for the learning report to read.
#include "ExamGrading.h"
#include "ExamRoomFixture.h"
#include "ExamRecordRow.h"
#include "FullDisk.h"
#include "MainQuestion.h"
#include "MyMessageBox.h"
#include "NewTalkExamCell.h"
#include "NewTalkExamForm.h"
#include "PaperPart.h"
#include "QuestionOption.h"
#include "QuestionTypeTipDialog3.h"
#include "QuestionTypeTipDialog4.h"
#include "QuestionTypeTipDialog5.h"
#include "ReviewBook.h"
#include "ReviewInstaller.h"
#include "ReviewSchedule.h"
#include "SampleBank.h"
#include "SaveFailureNotice.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "SubQuestion.h"
#include "TempProgramFolder.h"
#include "TestStore.h"
#include "ViewReport.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace ExamRoomFixture;

namespace {

const QDate kToday(2024, 6, 3);

int optionRow(const MainQuestion* group, bool right)
{
    const SubQuestion* q = group->subQuestions.first();
    for (int i = 0; i < q->options.size(); ++i) {
        if ((q->options.at(i)->optName == q->answer) == right)
            return i;
    }
    return -1;
}

void press(QWidget* dialog, const char* name)
{
    QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

QString content(QWidget* dialog)
{
    return dialog->findChild<QLabel*>(QStringLiteral("content"))->text();
}

// Each question's answer and status as the room holds them.
QStringList answersOf(const NewTalkExamForm* room)
{
    QStringList answers;
    for (const PaperPart* part : room->keptParts()) {
        for (const MainQuestion* group : part->groups) {
            const SubQuestion* q = group->subQuestions.first();
            answers << QStringLiteral("%1:%2").arg(q->userAnswer).arg(q->userStatus);
        }
    }
    return answers;
}

// What the learning report lists for `kind`, and the reports it opens.
QStringList storedReports(int kind, QString* counts = nullptr)
{
    SqliteClass* store = TestStore::shared();
    QList<ExamRecordRow> rows;
    if (store->selectExamRecords(rows, kind) != 0)
        return {QStringLiteral("unreadable")};
    QStringList reports;
    for (const ExamRecordRow& row : rows) {
        QString report;
        QString stored;
        if (store->selectExamRecord(row.number.toInt(), report, stored) != 0)
            return {QStringLiteral("unreadable")};
        reports << report;
        if (counts)
            *counts = stored;
    }
    return reports;
}

// 交卷 by the button or by the clock, and 确定 on the question it asks.
void handIn(NewTalkExamForm* room, bool byClock)
{
    if (byClock) {
        while (room->isClockRunning())
            room->receiveTimeOut();
    } else {
        room->on_btn_submit_clicked();
    }
    const QList<QuestionTypeTipDialog3*> asked = shown<QuestionTypeTipDialog3>();
    QVERIFY(!asked.isEmpty());
    press(asked.last(), "btn_confirm");
}

} // namespace

class TstHandInFailure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void paperStaysUntilStored_data();
    void paperStaysUntilStored();

private:
    void setFault(const QString& fault, bool on);

    std::unique_ptr<TempProgramFolder> m_folder;
};

void TstHandInFailure::initTestCase()
{
    // Before the first store: the bank goes through the full disk too.
    QVERIFY(FullDisk::install());
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

void TstHandInFailure::init()
{
    m_folder.reset(new TempProgramFolder);
    QVERIFY(openSampleBank(*m_folder));
    StoreClock::setFixedNow(QDateTime(kToday, QTime(9, 0)));
    // The schedule's failures are told as in the program.
    ReviewInstaller::install(*TestStore::shared());
}

void TstHandInFailure::cleanup()
{
    FullDisk::setFull(false);
    TestStore::shared()->execSql(QStringLiteral("PRAGMA query_only = 0"));
    TestStore::shared()->reviewBook().setProblemHandler({});
    closeEverything();
    TestStore::shared()->reviewBook().release();
    StoreClock::useSystemClock();
    TestStore::shared()->closeDB();
    m_folder.reset();
}

void TstHandInFailure::setFault(const QString& fault, bool on)
{
    if (fault == QLatin1String("full disk"))
        FullDisk::setFull(on);
    else
        QCOMPARE(TestStore::shared()->execSql(QStringLiteral("PRAGMA query_only = %1").arg(on ? 1 : 0)), 0);
}

void TstHandInFailure::paperStaysUntilStored_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("byClock");
    QTest::addColumn<QString>("told");
    const QString full = QStringLiteral("交卷失败：磁盘空间不足，试卷还在，释放空间后请再次交卷。");
    QTest::newRow("mock exam, 交卷") << 1 << "full disk" << false << full;
    QTest::newRow("mock exam, time up") << 1 << "full disk" << true << full;
    QTest::newRow("dialogue exam, 交卷") << 0 << "full disk" << false << full;
    QTest::newRow("dialogue exam, time up") << 0 << "full disk" << true << full;
    QTest::newRow("mock exam, bank read-only")
        << 1 << "read-only" << false
        << QStringLiteral("交卷失败：题库文件只读，无法写入。试卷还在，问题排除后请再次交卷。");
    // A predicted paper keeps no record and tells the schedule nothing:
    // there is nothing to lose, and it is in at once.
    QTest::newRow("predicted paper") << 2 << "full disk" << false << QString();
}

void TstHandInFailure::paperStaysUntilStored()
{
    QFETCH(int, mode);
    QFETCH(QString, fault);
    QFETCH(bool, byClock);
    QFETCH(QString, told);
    QList<PaperPart*> rows = mockRows({{1, 3}});
    NewTalkExamForm* room = readyRoom(mode, rows);
    freeRows(rows);
    QVERIFY(room);
    const QList<MainQuestion*>& groups = room->keptParts().first()->groups;
    QVERIFY(groups.size() >= 3);
    // The first answered right, the second wrong, the third not.
    pickOption(room, optionRow(groups.at(0), true));
    room->cardParts().first()->clickLabel(1);
    pickOption(room, optionRow(groups.at(1), false));
    room->cardParts().first()->clickLabel(2);
    const QStringList answers = answersOf(room);
    const int first = groups.at(0)->subQuestions.first()->queId;
    const int second = groups.at(1)->subQuestions.first()->queId;

    setFault(fault, true);
    handIn(room, byClock);
    // The schedule's word comes queued: it is in by now.
    QCoreApplication::processEvents();
    if (told.isEmpty()) {
        QVERIFY(room->isSubmitted());
        QVERIFY(takeNotice().isEmpty());
        QVERIFY(!SaveFailureNotice::current());
        setFault(fault, false);
        QVERIFY(storedReports(0).isEmpty() && storedReports(1).isEmpty());
        return;
    }

    // Told why, and nothing says the paper is in: no result, no word from
    // the review schedule, nothing stored.
    QVERIFY(!room->isSubmitted());
    QVERIFY(shown<QuestionTypeTipDialog4>().isEmpty());
    QVERIFY2(!SaveFailureNotice::current() || !SaveFailureNotice::current()->isVisible(),
             qPrintable(SaveFailureNotice::current() ? SaveFailureNotice::current()->findChild<QLabel*>(
                                                           QStringLiteral("label_message"))->text()
                                                     : QString()));
    QCOMPARE(takeNotice(), told);
    QCOMPARE(answersOf(room), answers);
    // A further try on the same disk is told again, in one notice.
    handIn(room, false);
    QVERIFY(!room->isSubmitted());
    QCOMPARE(shown<QuestionTypeTipDialog5>().size(), 1);
    QCOMPARE(takeNotice(), told);

    // The room asks before it goes with the paper; 取消 keeps it.
    QPointer<NewTalkExamForm> watched = room;
    room->close();
    QVERIFY(watched && room->isVisible());
    const QList<QuestionTypeTipDialog3*> leave = shown<QuestionTypeTipDialog3>();
    QCOMPARE(leave.size(), 1);
    QCOMPARE(leave.first()->windowTitle(), QStringLiteral("退出考试"));
    press(leave.first(), "btn_cancel");
    QVERIFY(watched && room->isVisible());

    // Room again: nothing was stored or scheduled meanwhile, and 交卷 stores
    // the paper with its answers.
    setFault(fault, false);
    QVERIFY(storedReports(mode).isEmpty());
    const std::shared_ptr<ReviewSchedule> schedule = TestStore::shared()->reviewBook().schedule();
    QVERIFY(schedule);
    QVERIFY(!schedule->contains(first) && !schedule->contains(second));
    handIn(room, false);
    QVERIFY(room->isSubmitted());
    QVERIFY(takeNotice().isEmpty());
    const QList<QuestionTypeTipDialog4*> result = shown<QuestionTypeTipDialog4>();
    QCOMPARE(result.size(), 1);
    QCOMPARE(content(result.first()), ExamGrading::resultText(ExamGrading::grade(room->keptParts())));
    QCOMPARE(answersOf(room), answers);

    // One record, read back as a first hand-in's would be: the same report,
    // written once, with the paper's counts.
    QString counts;
    const QStringList stored = storedReports(mode, &counts);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(counts, QStringLiteral("%1/1/%2").arg(room->totalCount()).arg(room->totalCount() - 2));
    QCOMPARE(stored.first().count(QStringLiteral("正确答案：")), room->totalCount());
    {
        ViewReport reference(*TestStore::shared());
        QCOMPARE(reference.showTalkExamReport(room->keptParts(), mode), 0);
    }
    const QStringList both = storedReports(mode);
    QCOMPARE(both.size(), 2);
    QCOMPARE(both.at(0), both.at(1));

    // The schedule hears of the paper once, now that it is in.
    // (A right answer enters only a question already there.)
    QVERIFY(!schedule->contains(first));
    ReviewItem it;
    QVERIFY(schedule->item(second, it));
    QCOMPARE(it.reviews, 1);
    QCOMPARE(it.lastReview, kToday);
}

QTEST_MAIN(TstHandInFailure)
#include "tst_handinfailure.moc"
