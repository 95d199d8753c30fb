// Judged answers enter the review schedule beside the bank: from practice
// cells, from the favourites, wrong-question and notes pages, and never from
// an answer that is only shown.
#include "BankFixture.h"
#include "BankSchema.h"
#include "CellStore.h"
#include "ChoiceDialog.h"
#include "CollectionWidget.h"
#include "ConfigFile.h"
#include "ErrorQuestionWidget.h"
#include "FullDisk.h"
#include "MainQuestion.h"
#include "MyMessageBox.h"
#include "ReviewBank.h"
#include "ReviewBook.h"
#include "ReviewByHand.h"
#include "StatusAnnouncer.h"
#include "ReviewInstaller.h"
#include "ReviewSchedule.h"
#include "SaveFailureNotice.h"
#include "ScrollAreaCellForm.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "StoreStatement.h"
#include "SubQuestion.h"
#include "TempProgramFolder.h"
#include "TestStore.h"
#include "UserTextWidget.h"

#include <QDir>
#include <QFile>
#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

const QDateTime kNow(QDate(2024, 6, 3), QTime(21, 15));

std::unique_ptr<ReviewListWidget> makePage(const QString& kind)
{
    if (kind == QLatin1String("wrong"))
        return std::make_unique<ErrorQuestionWidget>(*TestStore::shared());
    if (kind == QLatin1String("favourites"))
        return std::make_unique<CollectionWidget>(*TestStore::shared());
    return std::make_unique<UserTextWidget>(*TestStore::shared());
}

// The boxes on the screen of a kind.
template <typename Box>
QList<Box*> shown()
{
    QList<Box*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<Box*>(w); box && box->isVisible())
            out << box;
    }
    return out;
}

QString messageOf(QWidget* box)
{
    return box->findChild<QLabel*>(QStringLiteral("label_message"))->text();
}

// Whether `file` is a whole schedule: quick_check passes and its table reads.
bool sound(const QString& file)
{
    return ReviewSchedule::examine(file).isEmpty();
}

ReviewItem scheduled(int id)
{
    ReviewItem it;
    const std::shared_ptr<ReviewSchedule> schedule = TestStore::shared()->reviewBook().schedule();
    if (schedule)
        schedule->item(id, it);
    return it;
}

} // namespace

class TstReviewEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void practiceAnswers_data();
    void practiceAnswers();
    void reviewPageAnswers_data();
    void reviewPageAnswers();
    void favouriteAddedByHand();
    void missingQuestionsPrunedAndSkipped();
    void removedQuestionsLeaveAtOpening_data();
    void removedQuestionsLeaveAtOpening();
    void pruneOnALargeBank();
    void dueAtLocalMidnight_data();
    void dueAtLocalMidnight();
    void switchedOffWritesNothing();
    void failedWriteKeepsTheAnswer();
    void heldScheduleOutlivesRelease();
    void unusableScheduleIsToldOnce_data();
    void unusableScheduleIsToldOnce();
    void fullDiskLeavesTheScheduleInPlace_data();
    void fullDiskLeavesTheScheduleInPlace();

private:
    std::unique_ptr<TempProgramFolder> m_folder;
};

void TstReviewEntry::initTestCase()
{
    // Before the first store: its banks go through the full disk too.
    QVERIFY(FullDisk::install());
}

void TstReviewEntry::init()
{
    m_folder.reset(new TempProgramFolder);
    QVERIFY(ReviewBank::open(m_folder->path()));
    StoreClock::setFixedNow(kNow);
}

void TstReviewEntry::cleanup()
{
    FullDisk::setFull(false);
    TestStore::shared()->reviewBook().setProblemHandler({});
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<ChoiceDialog*>(w) || qobject_cast<MyMessageBox*>(w))
            w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TestStore::shared()->reviewBook().release();
    TestStore::shared()->closeDB();
    StoreClock::useSystemClock();
    QLocale::setDefault(QLocale::system());
    m_folder.reset();
}

void TstReviewEntry::practiceAnswers_data()
{
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<int>("reviews"); // 0: not scheduled
    QTest::addColumn<int>("lapses");

    const int wrong = BankSchema::Wrong;
    const int right = BankSchema::Right;
    const int shown = BankSchema::Shown;
    QTest::newRow("wrong enters") << QList<int>{wrong} << 1 << 1;
    QTest::newRow("wrong twice is one entry") << QList<int>{wrong, wrong} << 2 << 2;
    QTest::newRow("right after wrong is Good") << QList<int>{wrong, right} << 2 << 1;
    QTest::newRow("right alone enters nothing") << QList<int>{right} << 0 << 0;
    QTest::newRow("shown answer is no grade") << QList<int>{shown, 0} << 0 << 0;
}

void TstReviewEntry::practiceAnswers()
{
    QFETCH(QList<int>, statuses);
    QFETCH(int, reviews);
    QFETCH(int, lapses);

    for (int status : statuses)
        QVERIFY(CellStore(*TestStore::shared()).writeAnswer(4, QStringLiteral("A"), status));
    const ReviewItem it = scheduled(4);
    QCOMPARE(it.reviews, reviews);
    QCOMPARE(it.lapses, lapses);
    if (reviews > 0) {
        QCOMPARE(it.lastReview, kNow.date());
        QVERIFY(it.due > kNow.date());
    }
    // Kept beside the bank, in a file of its own.
    QCOMPARE(TestStore::shared()->reviewBook().schedule()->file(),
             QDir(TestStore::shared()->getDBPath()).filePath(QStringLiteral("MedicalDB.review.db")));
}

void TstReviewEntry::reviewPageAnswers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("questionId");
    QTest::addColumn<int>("wrongOption");

    // Question 4 answers B (options A, B, C); question 1 answers A (A, B).
    QTest::newRow("wrong questions") << "wrong" << 1 << 4 << 0;
    QTest::newRow("favourites") << "favourites" << 0 << 1 << 1;
    QTest::newRow("notes") << "notes" << 1 << 4 << 2;
}

void TstReviewEntry::reviewPageAnswers()
{
    QFETCH(QString, kind);
    QFETCH(int, row);
    QFETCH(int, questionId);
    QFETCH(int, wrongOption);

    std::unique_ptr<ReviewListWidget> page = makePage(kind);
    page->show();
    page->reloadQuestions();
    QVERIFY(QTest::qWaitFor([&page] { return !page->isLoading(); }));
    auto* list = page->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    emit list->clicked(list->model()->index(row, 0));
    QCOMPARE(page->questions().at(row)->subQuestions.first()->queId, questionId);
    QVERIFY(!TestStore::shared()->reviewBook().schedule()->contains(questionId));

    auto* view = page->findChild<ScrollAreaCellForm*>(QStringLiteral("widget_cell"));
    QVERIFY(view->currentCell());
    auto* options = view->currentCell()->findChild<QTableWidget*>(QStringLiteral("tableWidget_questions"));
    QVERIFY(options);
    QTest::mouseClick(options->cellWidget(wrongOption, 0)->findChild<QLabel*>(QStringLiteral("label_text")),
                      Qt::LeftButton);
    // A multiple choice (question 1) is judged when handed in; a single
    // choice was judged at its click, and showing its answer adds nothing.
    view->currentCell()->findChild<QPushButton*>(QStringLiteral("pushButton_showanswer"))->click();

    // Stored as a practice answer, and entered once.
    QCOMPARE(ReviewBank::count(QStringLiteral("select count(*) from tQue where queId = ? and userStatus = '2'"),
                               {questionId}),
             1);
    const ReviewItem it = scheduled(questionId);
    QCOMPARE(it.reviews, 1);
    QCOMPARE(it.lastReview, kNow.date());
    QCOMPARE(TestStore::shared()->reviewBook().schedule()->dueCount(kNow.date().addDays(400)), 1);
}

void TstReviewEntry::favouriteAddedByHand()
{
    CollectionWidget page(*TestStore::shared());
    page.show();
    page.reloadQuestions();
    QVERIFY(QTest::qWaitFor([&page] { return !page.isLoading(); }));
    auto* add = page.findChild<QPushButton*>(QStringLiteral("pushButton_addReview"));
    auto* said = page.findChild<QLabel*>(QStringLiteral("label_review"));
    QVERIFY(add && said);
    QCOMPARE(add->text(), QStringLiteral("加入复习"));
    QVERIFY(add->isVisible());

    // Row 0 is question 1: due today, never reviewed. Pressed by keys, it
    // says so on itself, where the focus is.
    QApplication::setActiveWindow(&page);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    add->setFocus(Qt::TabFocusReason);
    QTest::keyClick(add, Qt::Key_Space);
    QCOMPARE(said->text(), ReviewByHand::message(ReviewByHand::Added));
    QCOMPARE(StatusAnnouncer::toldOn(QApplication::focusWidget()), ReviewByHand::message(ReviewByHand::Added));
    ReviewItem it = scheduled(1);
    QCOMPARE(it.due, kNow.date());
    QCOMPARE(it.reviews, 0);
    QVERIFY(it.memory.isNew());
    QCOMPARE(TestStore::shared()->reviewBook().schedule()->dueCount(kNow.date()), 1);

    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(said->text(), QStringLiteral("这道题已在复习计划中。"));
    QCOMPARE(scheduled(1).due, kNow.date());

    // The list's context menu adds the row it was opened on (question 5).
    auto* list = page.findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    QCOMPARE(list->actions().size(), 1);
    list->setCurrentCell(2, 0);
    list->actions().first()->trigger();
    QCOMPARE(page.shownQuestion()->subQuestions.first()->queId, 5);
    QCOMPARE(scheduled(5).due, kNow.date());

    // Its first judged answer is its first review.
    QVERIFY(CellStore(*TestStore::shared()).writeAnswer(5, QStringLiteral("A"), BankSchema::Right));
    it = scheduled(5);
    QCOMPARE(it.reviews, 1);
    QCOMPARE(it.lapses, 0);
    QVERIFY(it.due > kNow.date());
}

void TstReviewEntry::missingQuestionsPrunedAndSkipped()
{
    const QDate today = kNow.date();
    const QString file = ReviewSchedule::fileBeside(
        QDir(TestStore::shared()->getDBPath()).filePath(QStringLiteral("MedicalDB.db")));
    {
        // Left from an earlier bank: 999 is no question of this one.
        ReviewSchedule earlier(file);
        QVERIFY(earlier.open());
        QVERIFY(earlier.addByHand(4, today.addDays(-1)));
        QVERIFY(earlier.addByHand(999, today.addDays(-2)));
    }
    const std::shared_ptr<ReviewSchedule> schedule = TestStore::shared()->reviewBook().schedule();
    QVERIFY(schedule);
    QVERIFY(schedule->contains(4));
    QVERIFY(!schedule->contains(999));

    // One that goes missing while the schedule is open is skipped, also
    // when it is the most overdue and the list is cut short.
    QVERIFY(schedule->addByHand(998, today.addDays(-5)));
    QCOMPARE(schedule->dueList(today, 1).first().questionId, 998);
    QList<ReviewItem> due = TestStore::shared()->reviewBook().dueList(today, 1);
    QCOMPARE(due.size(), 1);
    QCOMPARE(due.first().questionId, 4);
    due = TestStore::shared()->reviewBook().dueList(today);
    QCOMPARE(due.size(), 1);

    // The next opening drops it.
    TestStore::shared()->reviewBook().release();
    QVERIFY(!TestStore::shared()->reviewBook().schedule()->contains(998));
    QVERIFY(TestStore::shared()->reviewBook().schedule()->contains(4));
}

void TstReviewEntry::removedQuestionsLeaveAtOpening_data()
{
    QTest::addColumn<QVector<int>>("scheduled");
    QTest::addColumn<QVector<int>>("left");
    QTest::addColumn<int>("listed");   // the due list's, of questions the bank holds

    // 2 and 23 are questions an update removed (kept marked deleted, with
    // the answers given to them); 999 is no question of this bank.
    QTest::newRow("one removed by an update") << QVector<int>{2, 4} << QVector<int>{4} << 1;
    QTest::newRow("every one removed") << QVector<int>{2, 23} << QVector<int>{} << 0;
    QTest::newRow("missing and removed") << QVector<int>{23, 30, 999} << QVector<int>{30} << 1;
    // None of them known: another bank's schedule, left as it is.
    QTest::newRow("another bank's") << QVector<int>{997, 998} << QVector<int>{997, 998} << 0;
}

void TstReviewEntry::removedQuestionsLeaveAtOpening()
{
    QFETCH(QVector<int>, scheduled);
    QFETCH(QVector<int>, left);
    QFETCH(int, listed);

    const QDate today = kNow.date();
    const QString file = ReviewSchedule::fileBeside(
        QDir(TestStore::shared()->getDBPath()).filePath(QStringLiteral("MedicalDB.db")));
    {
        ReviewSchedule earlier(file);
        QVERIFY(earlier.open());
        for (int id : qAsConst(scheduled))
            QVERIFY(earlier.enterWrong(id, today.addDays(-3)));
    }
    // What today's review and the forecast count is what the bank holds.
    const std::shared_ptr<ReviewSchedule> schedule = TestStore::shared()->reviewBook().schedule();
    QVERIFY(schedule);
    QCOMPARE(schedule->questionIds(), left);
    QCOMPARE(schedule->dueCount(today.addDays(30)), left.size());
    QCOMPARE(TestStore::shared()->reviewBook().dueList(today.addDays(30)).size(), listed);

    // One removed while the schedule is open is not offered either.
    if (left.contains(4)) {
        QCOMPARE(TestStore::shared()->execSql(QStringLiteral("update tQue set IsDel = '1' where queId = 4")), 0);
        QCOMPARE(TestStore::shared()->reviewBook().dueList(today.addDays(30)).size(), 0);
    }
}

void TstReviewEntry::pruneOnALargeBank()
{
    // Questions 10001 to 14500 (copies of question 4): the scheduled ids
    // are looked up a few hundred at a time, and every lookup counts.
    SqliteClass* store = TestStore::shared();
    QStringList columns;
    {
        StoreStatement st(*TestStore::shared(), QStringLiteral("pragma table_info(tQue)"));
        QVERIFY(st.exec());
        while (st.next())
            columns << st.text(1);
    }
    QVERIFY(columns.contains(QStringLiteral("queId")));
    QStringList copied = columns;
    copied.replaceInStrings(QRegularExpression(QStringLiteral("^queId$")), QStringLiteral("n.i"));
    QCOMPARE(store->execSql(QStringLiteral("with recursive n(i) as (select 10001 union all select i + 1 from n "
                                           "where i < 14500) insert into tQue(%1) select %2 from n, tQue "
                                           "where tQue.queId = 4")
                                .arg(columns.join(QLatin1Char(',')), copied.join(QLatin1Char(',')))),
             0);

    const QDate today = kNow.date();
    const QList<int> held{4, 10001, 12000, 12001, 14000, 14001, 14500};
    const QList<int> gone{999, 14501};
    {
        ReviewSchedule earlier(ReviewSchedule::fileBeside(
            QDir(store->getDBPath()).filePath(QStringLiteral("MedicalDB.db"))));
        QVERIFY(earlier.open());
        for (int id : held + gone)
            QVERIFY(earlier.addByHand(id, today));
    }
    TestStore::shared()->reviewBook().release();
    const std::shared_ptr<ReviewSchedule> schedule = TestStore::shared()->reviewBook().schedule();
    QVERIFY(schedule);
    for (int id : held)
        QVERIFY2(schedule->contains(id), qPrintable(QString::number(id)));
    for (int id : gone)
        QVERIFY2(!schedule->contains(id), qPrintable(QString::number(id)));
}

void TstReviewEntry::dueAtLocalMidnight_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China);
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("C") << QLocale::c();
}

void TstReviewEntry::dueAtLocalMidnight()
{
    QFETCH(QLocale, locale);
    QLocale::setDefault(locale);

    // Answered wrong half a minute before midnight: due from the first
    // minute of the next day, not before.
    const QDate day(2024, 12, 31);
    StoreClock::setFixedNow(QDateTime(day, QTime(23, 59, 30)));
    QVERIFY(CellStore(*TestStore::shared()).writeAnswer(4, QStringLiteral("A"), BankSchema::Wrong));
    QVERIFY(ReviewByHand::add(TestStore::shared()->reviewBook(), 1) == ReviewByHand::Added);
    QCOMPARE(ReviewBook::today(), day);
    QList<ReviewItem> due = TestStore::shared()->reviewBook().dueList(ReviewBook::today());
    QCOMPARE(due.size(), 1);
    QCOMPARE(due.first().questionId, 1);

    StoreClock::setFixedNow(QDateTime(day.addDays(1), QTime(0, 0, 30)));
    QCOMPARE(ReviewBook::today(), QDate(2025, 1, 1));
    due = TestStore::shared()->reviewBook().dueList(ReviewBook::today());
    QCOMPARE(due.size(), 2);
    // Most overdue first: the one added by hand was due a day earlier.
    QCOMPARE(due.at(0).questionId, 1);
    QCOMPARE(due.at(1).questionId, 4);
    QCOMPARE(TestStore::shared()->reviewBook().schedule()->dueCount(ReviewBook::today()), 2);
    QCOMPARE(TestStore::shared()->reviewBook().schedule()->dueCounts(ReviewBook::today(), 30).first(), 2);
}

void TstReviewEntry::switchedOffWritesNothing()
{
    QVERIFY(ConfigFile::setValue(QStringLiteral("Review/Enabled"), QStringLiteral("0")));
    QVERIFY(!TestStore::shared()->reviewBook().schedule());
    QCOMPARE(ReviewByHand::add(TestStore::shared()->reviewBook(), 4), ReviewByHand::ReviewOff);
    QVERIFY(CellStore(*TestStore::shared()).writeAnswer(4, QStringLiteral("A"), BankSchema::Wrong));
    QVERIFY(!QFile::exists(ReviewSchedule::fileBeside(
        QDir(TestStore::shared()->getDBPath()).filePath(QStringLiteral("MedicalDB.db")))));
}

void TstReviewEntry::failedWriteKeepsTheAnswer()
{
    // The schedule file is spoilt under the open schedule: the practice
    // answer is kept, and the failure is logged with the id only.
    const std::shared_ptr<ReviewSchedule> schedule = TestStore::shared()->reviewBook().schedule();
    QVERIFY(schedule);
    {
        QFile spoilt(schedule->file());
        QVERIFY(spoilt.open(QIODevice::ReadWrite));
        spoilt.write(QByteArray(4096, 'x'));
    }
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^review schedule not written for question 4 : ")));
    QVERIFY(CellStore(*TestStore::shared()).writeAnswer(4, QStringLiteral("A"), BankSchema::Wrong));
    QCOMPARE(ReviewBank::count(QStringLiteral("select count(*) from tQue where queId = 4 and userAnswer = 'A'")), 1);
}

void TstReviewEntry::heldScheduleOutlivesRelease()
{
    // A page reading the schedule while a restore lets it go keeps a
    // working copy; the next reader opens the file again.
    const std::shared_ptr<ReviewSchedule> held = TestStore::shared()->reviewBook().schedule();
    QVERIFY(held);
    QVERIFY(CellStore(*TestStore::shared()).writeAnswer(4, QStringLiteral("A"), BankSchema::Wrong));
    TestStore::shared()->reviewBook().release();
    QVERIFY(held->contains(4));
    QCOMPARE(held->dueCount(kNow.date().addDays(400)), 1);
    const std::shared_ptr<ReviewSchedule> reopened = TestStore::shared()->reviewBook().schedule();
    QVERIFY(reopened && reopened != held);
    QVERIFY(reopened->contains(4));
}


// A schedule that cannot be used never switches the review off in silence:
// the user is asked once whether to start a new plan, the old file kept.
void TstReviewEntry::unusableScheduleIsToldOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("keptBefore");   // what an earlier fault left as "<file>.damaged"
    QTest::addColumn<bool>("fullAtOk");        // the disk is full when the user says yes
    QTest::newRow("garbage") << "garbage" << "" << false;
    QTest::newRow("a folder") << "folder" << "" << false;
    QTest::newRow("a table of another shape") << "shape" << "" << false;
    // An earlier kept file stays; this one is kept beside it.
    QTest::newRow("garbage, a file kept before") << "garbage" << "file" << false;
    QTest::newRow("garbage, a folder kept before") << "garbage" << "folder" << false;
    // No new plan can be made: it is not said to have started.
    QTest::newRow("garbage, the disk full") << "garbage" << "" << true;
}

void TstReviewEntry::unusableScheduleIsToldOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, keptBefore);
    QFETCH(bool, fullAtOk);
    ReviewInstaller::install(*TestStore::shared());
    TestStore::shared()->reviewBook().release();
    const QString file = ReviewSchedule::fileBeside(TestStore::shared()->bankFile());
    QFile::remove(file);
    const QString earlier = file + QStringLiteral(".damaged");
    if (keptBefore == QLatin1String("file")) {
        QFile old(earlier);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("kept before");
    } else if (keptBefore == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(earlier));
    }
    const QString kept = keptBefore.isEmpty() ? earlier : file + QStringLiteral(".damaged2");
    if (kind == QLatin1String("garbage")) {
        QFile spoilt(file);
        QVERIFY(spoilt.open(QIODevice::WriteOnly));
        spoilt.write(QByteArray(30000, 'x'));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(file + QStringLiteral("/inside")));
    } else {
        QVERIFY(BankFixture::run(file, {"create table schedule (id integer)"}, BankFixture::Plain));
    }
    auto shownBox = []() -> MyMessageBox* {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<MyMessageBox*>(w); box && box->isVisible())
                return box;
        }
        return nullptr;
    };
    auto shownChoices = [] {
        QList<ChoiceDialog*> shown;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* c = qobject_cast<ChoiceDialog*>(w); c && c->isVisible())
                shown << c;
        }
        return shown;
    };

    QVERIFY(!TestStore::shared()->reviewBook().schedule());
    // The answer itself is kept.
    QVERIFY(CellStore(*TestStore::shared()).writeAnswer(4, QStringLiteral("A"), BankSchema::Wrong));
    QTRY_COMPARE(shownChoices().size(), 1);
    ChoiceDialog* choice = shownChoices().first();
    const QLabel* message = choice->findChild<QLabel*>(QStringLiteral("label_message"));
    QVERIFY(message->text().contains(file));
    // Shown whole, the name the old file is kept under included.
    QVERIFY(message->text().contains(QFileInfo(kept).fileName()));
    QVERIFY(message->heightForWidth(message->width()) <= message->height());
    const QPushButton* ok = choice->findChild<QPushButton*>(QStringLiteral("pushButton_save"));
    QVERIFY(ok->geometry().top() >= message->geometry().bottom());
    QVERIFY(choice->rect().contains(ok->geometry()));
    // Met again: not asked again.
    QVERIFY(!TestStore::shared()->reviewBook().schedule());
    QCoreApplication::processEvents();
    QCOMPARE(shownChoices().size(), 1);

    if (fullAtOk)
        FullDisk::setFull(true);
    choice->findChild<QPushButton*>(QStringLiteral("pushButton_save"))->click();
    QVERIFY(QFileInfo::exists(kept));
    if (keptBefore == QLatin1String("file")) {
        QFile old(earlier);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("kept before"));
    }
    // The user is told what came of it.
    MyMessageBox* told = nullptr;
    QTRY_VERIFY((told = shownBox()) != nullptr);
    const QString outcome = told->findChild<QLabel*>(QStringLiteral("label_message"))->text();
    QVERIFY2(outcome.contains(QFileInfo(kept).fileName()), qPrintable(outcome));
    if (fullAtOk) {
        QVERIFY2(outcome.contains(QStringLiteral("磁盘空间不足")) && !outcome.contains(QStringLiteral("已开始")),
                 qPrintable(outcome));
        told->close();
        // Still full: the failures that follow are no new offer.
        QVERIFY(!TestStore::shared()->reviewBook().noteAnswer(4, false));
        QCoreApplication::processEvents();
        QCOMPARE(shownChoices().size(), 0);
        // Room again: the new plan is made at its first use.
        FullDisk::setFull(false);
        if (SaveFailureNotice::current())
            SaveFailureNotice::current()->close();
    } else {
        QVERIFY2(outcome.contains(QStringLiteral("新的复习计划已开始")), qPrintable(outcome));
        told->close();
    }
    QVERIFY(TestStore::shared()->reviewBook().noteAnswer(4, false));
    QVERIFY(scheduled(4).questionId == 4);
    QCoreApplication::processEvents();
    QCOMPARE(shownChoices().size(), 0);
}

// A write that fails on a full disk says nothing against the schedule: it
// is told as a full disk, the file stays where it is, whole, and it goes on
// once there is room again.
void TstReviewEntry::fullDiskLeavesTheScheduleInPlace_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("existing");   // a schedule with its history, or none yet
    QTest::newRow("an answer") << "answer" << true;
    QTest::newRow("a graded paper") << "graded" << true;
    QTest::newRow("synchronised answers") << "synced" << true;
    QTest::newRow("answers cleared") << "forget" << true;
    QTest::newRow("the first answer, no schedule yet") << "answer" << false;
}

void TstReviewEntry::fullDiskLeavesTheScheduleInPlace()
{
    QFETCH(QString, write);
    QFETCH(bool, existing);
    ReviewInstaller::install(*TestStore::shared());
    ReviewBook& book = TestStore::shared()->reviewBook();
    const QString file = ReviewSchedule::fileBeside(TestStore::shared()->bankFile());
    if (existing) {
        QVERIFY(book.noteAnswer(1, false));
        QVERIFY(book.noteAnswer(5, false));
    } else {
        book.release();
        QFile::remove(file);
    }

    auto fail = [&] {
        if (write == QLatin1String("graded"))
            return book.noteGraded({{4, false}, {5, true}}) < 0;
        if (write == QLatin1String("synced")) {
            SyncedAnswer answer;
            answer.questionId = 4;
            answer.given = answer.sent = QDateTime(kNow.date(), QTime(9, 0)).toMSecsSinceEpoch();
            return book.noteSynced({answer}) < 0;
        }
        if (write == QLatin1String("forget"))
            return book.forget({1}) < 0;
        return !book.noteAnswer(4, false);
    };
    {
        FullDisk::Scope full;
        QVERIFY(fail());
        QTRY_VERIFY(SaveFailureNotice::current() && SaveFailureNotice::current()->isVisible());
        const QString told = messageOf(SaveFailureNotice::current());
        QVERIFY2(told.contains(QStringLiteral("磁盘空间不足")) && told.contains(QStringLiteral("复习计划")), qPrintable(told));
        QVERIFY2(!told.contains(QStringLiteral("无法读取")), qPrintable(told));
        // Met again: no offer to set the file aside, then or later.
        QVERIFY(fail());
        QCoreApplication::processEvents();
        QCOMPARE(shown<ChoiceDialog>().size(), 0);
        QVERIFY(!QFileInfo::exists(file + QStringLiteral(".damaged")));
        if (existing)
            QVERIFY(sound(file));
    }
    SaveFailureNotice::current()->close();

    // Room again: the schedule in use is the old one, history and all.
    QVERIFY(book.noteAnswer(4, false));
    QVERIFY(scheduled(4).questionId == 4);
    if (existing) {
        QCOMPARE(scheduled(5).lapses, 1);
        QVERIFY(scheduled(1).questionId == 1);
    }
    QVERIFY(sound(file));
    QVERIFY(!QFileInfo::exists(file + QStringLiteral(".damaged")));
    QCoreApplication::processEvents();
    QCOMPARE(shown<ChoiceDialog>().size(), 0);
}

QTEST_MAIN(TstReviewEntry)
#include "tst_reviewentry.moc"
