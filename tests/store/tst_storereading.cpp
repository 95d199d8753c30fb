/*
 * Tests what the store's read calls return: section figures, sibling walks, practice pages, whole
 * groups, review lists, search, the exam outline, and the reasons they give on failure. One bank
 * is written for the whole run and reopened before each test row, so a test may open another file
 * or close the connection, but must leave the bank's rows as it found them. Results come back
 * through a return code and out parameters, or through signals caught by a QSignalSpy. Question
 * records arrive as plain pointers, and the test that receives them has to delete them.
 */
#include "BankFixture.h"
#include "ConfigFile.h"
#include "QuestionOption.h"
#include "QuestionType.h"
#include "SqliteClass.h"
#include "StoreStatement.h"
#include "SubQuestion.h"
#include "TempProgramFolder.h"
#include "TestStore.h"
#include "UserStateBank.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <limits>

#include <memory>

using IdList = QList<int>;

namespace {

// The first question id of each group, in order; frees the groups.
IdList takeQuestionIds(QList<MainQuestion*>& groups)
{
    // A group without questions is entered as 0, so it shows up in the comparison instead of
    // shifting the ids after it.
    IdList ids;
    for (MainQuestion* g : qAsConst(groups))
        ids << (g->subQuestions.isEmpty() ? 0 : g->subQuestions.first()->queId);
    // Takes over the groups: they are deleted and the list is emptied, so a caller must read
    // whatever else it needs beforehand.
    qDeleteAll(groups);
    groups.clear();
    return ids;
}

// Keeps the order of the rows, so that one comparison checks the selection and the sorting
// together.
IdList paperIds(const QList<PredictedPaperRow>& papers)
{
    IdList ids;
    for (const PredictedPaperRow& paper : papers)
        ids << paper.cateId;
    return ids;
}

IdList cateIds(const QList<SectionRow>& rows)
{
    IdList ids;
    for (const SectionRow& row : rows)
        ids << row.cateId;
    return ids;
}

} // namespace

// Holds the store, the folder and the bank for the whole run. The private slots are the tests;
// QtTest calls initTestCase once at the start, init before each row of each test, and
// cleanupTestCase once at the end.
class TstStoreReading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void queTypeOrder_data();
    void queTypeOrder();
    void typeQueries();

    void sectionFigures_data();
    void sectionFigures();
    void bankFigures();
    void bankFiguresInSlices_data();
    void bankFiguresInSlices();
    void siblingWalks_data();
    void siblingWalks();
    void childLists();
    void recentSections();
    void examRecordsAndPapers();

    void practicePage_data();
    void practicePage();
    void practicePageRecords();
    void wholeGroups();
    void singleGroupReads();

    void reviewLists_data();
    void reviewLists();
    void reviewListRecords();

    void search_data();
    void search();
    void questionState();
    void outline();

    void failuresAndCancelling();
    void readsGiveTheirOwnReason_data();
    void readsGiveTheirOwnReason();

private:
    // Borrowed from TestStore: the test closes it at the end but does not delete it.
    SqliteClass* store = nullptr;
    // A pointer, so that the folder can be made in initTestCase and removed in cleanupTestCase,
    // after the connection is closed.
    std::unique_ptr<TempProgramFolder> folder;
    QString dataFolder;
    // Reads one practice page and returns the groups sent by signal; the caller owns them. An
    // empty list also stands for a missing signal or one with other arguments, so the return code
    // goes to result separately.
    QList<MainQuestion*> page(int cateId, int start, int count, int* result = nullptr);
    void reopen();
};

void TstStoreReading::initTestCase()
{
    folder.reset(new TempProgramFolder);
    dataFolder = folder->filePath(QStringLiteral("data"));
    // The bank is written once. Its question, section and group ids are the numbers that the
    // expected values in the tables below refer to.
    QVERIFY(UserStateBank::create(dataFolder));
    store = TestStore::shared();
}

// Every case starts on the fixture bank, also after one that left another
// file open or the connection closed.
void TstStoreReading::init()
{
    reopen();
}

void TstStoreReading::reopen()
{
    // A result of 2 means the bank was found and could be read. Anything else fails here, before a
    // test could report misleading figures from a bank that did not open.
    QCOMPARE(store->openDB(dataFolder, ConfigFile::value(QStringLiteral("Data/DBKey")), 0), 2);
    // The map is filled again from the file just opened, since the groups read later take their
    // type record from it.
    QCOMPARE(store->loadQueTypes(), 0);
}

void TstStoreReading::cleanupTestCase()
{
    // Closed first, because on Windows a file that is still open cannot be deleted with its
    // folder.
    store->closeDB();
    folder.reset();
}

QList<MainQuestion*> TstStoreReading::page(int cateId, int start, int count, int* result)
{
    // Attached before the call, since the signal is sent while the call runs.
    QSignalSpy spy(store, &SqliteClass::sendQuestionBycateIdBycount);
    const int r = store->selectQuestionsByCateIdByCount(cateId, start, count);
    // Stored before the early returns below, so a caller sees the code even when the signal did
    // not come.
    if (result)
        *result = r;
    if (spy.count() != 1)
        return {};
    const QList<QVariant> args = spy.takeFirst();
    // The signal must repeat start and count exactly as asked. For a start of -3 it carries -3,
    // although the page begins at the first question.
    if (args.at(1).toInt() != start || args.at(2).toInt() != count)
        return {};
    return args.at(0).value<QList<MainQuestion*>>();
}

// The rule behind the rows: a type with a shared stem goes to the end of the list. With both 3 and
// 4 present just 3 moves, so 1, 2, 3, 4, 6, 7 becomes 1, 2, 4, 6, 7, 3; without 3 it is 4 that
// moves.
void TstStoreReading::queTypeOrder_data()
{
    QTest::addColumn<IdList>("present");
    QTest::addColumn<IdList>("expected");
    QTest::newRow("3 and 4: only 3 moves") << IdList{1, 2, 3, 4, 6, 7} << IdList{1, 2, 4, 6, 7, 3};
    QTest::newRow("4 alone moves") << IdList{1, 4, 6} << IdList{1, 6, 4};
    QTest::newRow("no shared stem") << IdList{1, 2} << IdList{1, 2};
    QTest::newRow("type without a type row") << IdList{1, 9, 3} << IdList{1, 3};
}

void TstStoreReading::queTypeOrder()
{
    QFETCH(IdList, present);
    QFETCH(IdList, expected);
    TempProgramFolder own;
    QStringList bank = UserStateBank::schema();
    // There is no type row for 9. The last case relies on this to show that a group of such a type
    // adds nothing to the list.
    bank << QStringLiteral("insert into tQueType (queTypeId, queTypeName) values (1,'A1'),(2,'A2'),(3,'A3'),(4,'A4'),(6,'X'),(7,'B1')");
    // Makes one group for each listed type. The marker %1 occurs twice and is filled with the same
    // number both times: the third entry of the first case gives values (3, 1, 3, '', 3).
    for (int i = 0; i < present.size(); ++i)
        bank << QStringLiteral("insert into tCateList values (%1, 1, %2, '', %1)").arg(i + 1).arg(present.at(i));
    QVERIFY(BankFixture::run(own.filePath("MedicalDB.db"), bank));
    QCOMPARE(TestStore::shared()->openDBWithKey(own.filePath("MedicalDB.db")), 2);
    IdList types{99};   // the list is appended to, not emptied
    QCOMPARE(store->selectQueTypes(types), 0);
    QCOMPARE(types, IdList{99} + expected);
}

void TstStoreReading::typeQueries()
{
    // Types 3, 4 and 7 are the group types. The second loop covers values next to and between
    // them, 0 and a negative number, which must not be taken for one.
    for (int t : {3, 4, 7})
        QVERIFY(store->isGroupQueType(t));
    for (int t : {0, 1, 2, 6, 10, 11, 16, 17, -3})
        QVERIFY(!store->isGroupQueType(t));

    QString memo = QStringLiteral("kept");
    // No memo is found for type 5, which is no error: the call returns 0 and leaves the caller's
    // text alone.
    QCOMPARE(store->selectQueTypeMemo(memo, 5), 0);
    QCOMPARE(memo, QStringLiteral("kept"));
    QCOMPARE(store->selectQueTypeMemo(memo, 3), 0);
    QCOMPARE(memo, QStringLiteral("病例组型"));

    QVERIFY(store->isQueTypeUsed(4));
    QVERIFY(!store->isQueTypeUsed(12));
    QCOMPARE(store->selectCateListCountByType(1), 4);
    QCOMPARE(store->selectCateListCountByType(12), 0);
}

// For each section the number of questions, how many were answered rightly, how many were answered
// at all, and the time of the last answer. Both the single reads and the combined read are held
// against these rows.
void TstStoreReading::sectionFigures_data()
{
    QTest::addColumn<int>("cateId");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("done");
    QTest::addColumn<QString>("latest");

    // Deleted questions count nowhere, also when answered later than the rest.
    QTest::newRow("mixed statuses, deleted answered") << 101 << 7 << 2 << 5 << "2024-03-03 07:00:00";
    QTest::newRow("deleted question answered last") << 100 << 3 << 1 << 1 << "2024-04-01 12:00:00";
    QTest::newRow("section without questions") << 102 << 0 << 0 << 0 << QString();
    QTest::newRow("other chapter") << 110 << 2 << 0 << 1 << "2023-12-01 00:00:00";
    // Chapter 10 is the parent of sections 100 and 101, which do have questions. Its own figures
    // are 0 all the same, because a read counts the groups of the given id and does not add up its
    // children.
    QTest::newRow("chapter owns no group") << 10 << 0 << 0 << 0 << QString();
}

void TstStoreReading::sectionFigures()
{
    QFETCH(int, cateId);
    QFETCH(int, total);
    QFETCH(int, right);
    QFETCH(int, done);
    QFETCH(QString, latest);
    // An empty text gives an invalid time, which is what a section without answers must return.
    const QDateTime latestTime = QDateTime::fromString(latest, "yyyy-MM-dd hh:mm:ss");

    QCOMPARE(store->selectQueCountByCateId(cateId), total);
    QCOMPARE(store->selectRightCountByCateId(cateId), right);
    QCOMPARE(store->selectDoneCountByCateId(cateId), done);
    // Starts as a valid time on purpose: for a section without answers the read has to reset it,
    // and a variable left untouched would fail the comparison.
    QDateTime time = QDateTime::currentDateTime();
    QCOMPARE(store->selectLastTimeByCateId(time, cateId), 0);
    QCOMPARE(time, latestTime);

    SectionRow row;
    // Returns the number of rows found, here 1. The figures must agree with the four single reads
    // above, so a change to the counting rule in one place shows up against the other.
    QCOMPARE(store->selectCateStatistics(row, cateId), 1);
    QCOMPARE(row.cateId, cateId);
    QVERIFY(!row.name.isEmpty());
    QCOMPARE(row.questions, total);
    QCOMPARE(row.right, right);
    QCOMPARE(row.answered, done);
    QCOMPARE(row.lastAnswered, latestTime);
}

// Checks the figures for the whole bank, first one by one and then read together. Every answered
// question is right, wrong or viewed, so the parts add up: 3 + 3 + 1 = 7 of 12 questions.
void TstStoreReading::bankFigures()
{
    QCOMPARE(store->selectQueTotalCount(), 12);
    QCOMPARE(store->selectQueRowCount(), 12);
    QCOMPARE(store->selectDoneCount(), 7);
    QCOMPARE(store->selectRightCount(), 3);
    QCOMPARE(store->selectErrorCount(), 3);
    QCOMPARE(store->selectViewedCount(), 1);
    // Filled with -1, which no count can be, so a figure that is not written is noticed.
    int figures[5] = {-1, -1, -1, -1, -1};
    QCOMPARE(store->selectBankFigures(figures[0], figures[1], figures[2], figures[3], figures[4]), 0);
    QCOMPARE(QVector<int>(figures, figures + 5), (QVector<int>{12, 7, 3, 3, 1}));
    QCOMPARE(store->selectQueCountByCateIdAndType(101, 1), 2);
    QCOMPARE(store->selectQueCountByCateIdAndType(101, 3), 2);

    SectionRow row;
    row.name = QStringLiteral("kept");
    // An unknown id gives 0 rows and leaves the record as it was; the name kept here shows that.
    // selectCateName also returns 0 in that case and keeps the text.
    QCOMPARE(store->selectCateStatistics(row, 999), 0);
    QCOMPARE(row.name, QStringLiteral("kept"));
    QString name = QStringLiteral("kept");
    QCOMPARE(store->selectCateName(name, 999), 0);
    QCOMPARE(name, QStringLiteral("kept"));
    QCOMPARE(store->selectCateName(name, 110), 0);
    QCOMPARE(name, QStringLiteral("第一节 肺炎"));
    QString text;
    QCOMPARE(store->selectQueText(text, 4), 0);
    QCOMPARE(text, QStringLiteral("高血压危象的处理"));
}

// The slice sizes lie around the number of rows, where a pass in slices most easily drops or
// repeats one: 14, 15 and 16 for a table of 15 rows, and 17 once two rows are added.
void TstStoreReading::bankFiguresInSlices_data()
{
    QTest::addColumn<int>("rowsPerSlice");
    QTest::addColumn<bool>("idsAtTheEnds");
    QTest::newRow("one row") << 1 << false;
    QTest::newRow("five rows") << 5 << false;
    // Fifteen rows, three of them deleted.
    QTest::newRow("every row but the last") << 14 << false;
    QTest::newRow("exactly every row") << 15 << false;
    QTest::newRow("more than every row") << 16 << false;
    QTest::newRow("ids at both ends of the range, one row") << 1 << true;
    QTest::newRow("ids at both ends of the range, all rows") << 17 << true;
}

// However the pass is cut up, every row counts once.
void TstStoreReading::bankFiguresInSlices()
{
    QFETCH(int, rowsPerSlice);
    QFETCH(bool, idsAtTheEnds);
    // The smallest and the largest 64-bit id. A pass that walks by id must neither skip the first
    // nor overflow when it steps beyond the last.
    const QVariantList ends{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    // Removes the two rows again however the test ends, also when a check returns early. Later
    // tests share the bank and would otherwise count them. For the cases without added rows the
    // deletes find nothing.
    auto cleanup = qScopeGuard([&] {
        for (const QVariant& id : ends)
            StoreStatement(*TestStore::shared(), QStringLiteral("delete from tQue where queId = ?"), {id}).exec();
    });
    if (idsAtTheEnds) {
        for (const QVariant& id : ends) {
            // Each added row is not deleted and has status 3, so it counts as a question, as
            // answered and as right. Two of them turn 12, 7 and 3 into 14, 9 and 5, while the
            // wrong and viewed figures stay at 3 and 1.
            QVERIFY(StoreStatement(*TestStore::shared(), QStringLiteral("insert into tQue (queId, cateListId, IsDel, userStatus) "
                                                  "values (?, 999, '0', '3')"),
                                   {id})
                        .exec());
        }
    }
    int figures[5] = {-1, -1, -1, -1, -1};
    QCOMPARE(store->selectBankFigures(figures[0], figures[1], figures[2], figures[3], figures[4], rowsPerSlice), 0);
    QCOMPARE(QVector<int>(figures, figures + 5),
             idsAtTheEnds ? (QVector<int>{14, 9, 5, 3, 1}) : (QVector<int>{12, 7, 3, 3, 1}));
}

// The sections of chapter 10 stand in the order 101, 100, 102, which differs from the order of
// their ids. A walk that went by id would give 101 after 100 and fail.
void TstStoreReading::siblingWalks_data()
{
    QTest::addColumn<int>("cateId");
    QTest::addColumn<int>("lastSibling");
    QTest::addColumn<int>("next");

    QTest::newRow("first section") << 101 << 102 << 100;
    QTest::newRow("middle section") << 100 << 102 << 102;
    // There is no step past the end: the last section is its own next one, and so is the only
    // section of a chapter.
    QTest::newRow("last section stays") << 102 << 102 << 102;
    QTest::newRow("only section") << 110 << 110 << 110;
    // An id that does not exist is not refused. Both walks then end at 2, the last category of the
    // top level.
    QTest::newRow("no such category: last top level") << 999 << 2 << 2;
}

void TstStoreReading::siblingWalks()
{
    QFETCH(int, cateId);
    QFETCH(int, lastSibling);
    QFETCH(int, next);
    QCOMPARE(store->selectLastSiblingCateId(cateId), lastSibling);

    SectionRow row;
    // A leftover figure that the call must overwrite, also when the walk stays where it is.
    row.questions = -7;   // stale
    QCOMPARE(store->selectNextCateInfo(cateId, row), 0);
    QCOMPARE(row.cateId, next);
    // The figures of the next section are compared with the single reads for the same id instead
    // of fixed numbers; sectionFigures has already held those reads against the table.
    QCOMPARE(row.questions, store->selectQueCountByCateId(next));
    QCOMPARE(row.answered, store->selectDoneCountByCateId(next));
    QCOMPARE(row.right, store->selectRightCountByCateId(next));
    QString name;
    store->selectCateName(name, next);
    QCOMPARE(row.name, name);
    QDateTime time;
    store->selectLastTimeByCateId(time, next);
    QCOMPARE(row.lastAnswered, time);
}

// Reads the children of a chapter in four ways: names alone, with the stored choice, with figures,
// and as one signal for each section. The three reads of chapter 10 must agree on the order 101,
// 100, 102.
void TstStoreReading::childLists()
{
    QList<SectionRow> rows;
    QCOMPARE(store->selectChildCate(rows, 10), 0);
    QCOMPARE(cateIds(rows), (IdList{101, 100, 102}));
    QCOMPARE(rows.at(0).name, QStringLiteral("第一节 高血压"));
    rows.clear();

    QCOMPARE(store->selectChildCateChoose(rows, 1), 0);
    QCOMPARE(cateIds(rows), (IdList{10, 11}));
    QCOMPARE(rows.at(0).choose, 2);
    rows.clear();

    QCOMPARE(store->selectChildCateStatistics(rows, 10), 0);
    QCOMPARE(cateIds(rows), (IdList{101, 100, 102}));
    QCOMPARE(rows.at(0).choose, 1);
    // The same figures that sectionFigures expects for section 101. Here they are read for all
    // children in one call.
    QCOMPARE(rows.at(0).questions, 7);
    QCOMPARE(rows.at(0).right, 2);
    QCOMPARE(rows.at(0).answered, 5);
    QCOMPARE(rows.at(0).lastAnswered, QDateTime::fromString("2024-03-03 07:00:00", "yyyy-MM-dd hh:mm:ss"));
    // Section 102 has no answers, so its time must be null and not the time of the section before
    // it.
    QVERIFY(rows.at(2).lastAnswered.isNull());

    // Attached late, so it catches the three signals of this one call, one for each section and in
    // the order of the list.
    QSignalSpy spy(store, &SqliteClass::sendQuickQuestionBycateId);
    QCOMPARE(store->selectQuickBackCate(10), 0);
    QCOMPARE(spy.count(), 3);
    IdList emitted;
    for (const QList<QVariant>& args : qAsConst(spy))
        emitted << args.at(0).value<QuickSectionRow>().cateId;
    QCOMPARE(emitted, (IdList{101, 100, 102}));
    QVERIFY(!spy.first().at(0).value<QuickSectionRow>().cateName.isEmpty());
}

// Sections come with the latest answer first: 100 from April 2024, 101 from March 2024, 110 from
// December 2023. Section 102 was never answered and is missing from the list.
void TstStoreReading::recentSections()
{
    QList<RecentSectionRow> list;
    QCOMPARE(store->selectRecentCate(list), 0);
    IdList sections, questions, chapters;
    for (const RecentSectionRow& row : qAsConst(list)) {
        sections << row.cateId;
        questions << row.queId;
        chapters << row.faId;
    }
    QCOMPARE(sections, (IdList{100, 101, 110}));
    QCOMPARE(questions, (IdList{20, 6, 30}));   // the question answered last
    // The parent of each section, entry by entry: 100 and 101 belong to chapter 10, 110 belongs to
    // chapter 11.
    QCOMPARE(chapters, (IdList{10, 10, 11}));
    QCOMPARE(list.at(0).cateName, QStringLiteral("第二节 冠心病"));
    QCOMPARE(list.at(0).time, QDateTime::fromString("2024-04-01 12:00:00", "yyyy-MM-dd hh:mm:ss"));
}

void TstStoreReading::examRecordsAndPapers()
{
    auto numbers = [](const QList<ExamRecordRow>& rows) {
        QStringList numbers;
        for (const ExamRecordRow& row : rows)
            numbers << row.number;
        return numbers;
    };
    QList<ExamRecordRow> records;
    // The number passed in selects the kind of record. Kind 1 gives records 3 and 1 in that order,
    // kind 0 gives record 2.
    QCOMPARE(store->selectExamRecords(records, 1), 0);
    QCOMPARE(numbers(records), (QStringList{"3", "1"}));
    QCOMPARE(records.at(0).kind, QStringLiteral("1"));
    QCOMPARE(records.at(0).storedAt, QDateTime::fromString("2024-03-01 10:00:00", "yyyy-MM-dd hh:mm:ss"));
    // Emptied between the calls so that the second comparison sees the rows of the second call
    // alone.
    records.clear();
    QCOMPARE(store->selectExamRecords(records, 0), 0);
    QCOMPARE(numbers(records), QStringList{"2"});

    QList<PredictedPaperRow> papers;
    QCOMPARE(store->selectYtCate(papers, 0, 0), 0);
    QCOMPARE(paperIds(papers), (IdList{2, 1, 3}));
    papers.clear();
    // With 1 as the last argument paper 2 drops out; the other two keep their order.
    QCOMPARE(store->selectYtCate(papers, 0, 1), 0);
    QCOMPARE(paperIds(papers), (IdList{1, 3}));
    QCOMPARE(papers.at(0).name, QStringLiteral("预测卷一"));
}

// start counts questions, not groups, and begins at 0. Section 101 gives 5, 4, 3, 1, 6, 7, 8, so
// start 2 with count 2 gives 3 and 1, two questions of one group that a page may also split.
void TstStoreReading::practicePage_data()
{
    QTest::addColumn<int>("cateId");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<IdList>("expected");

    // Type first, then group id, then position; deleted questions leave no gap.
    QTest::newRow("whole section") << 101 << 0 << 100 << IdList{5, 4, 3, 1, 6, 7, 8};
    QTest::newRow("first page") << 101 << 0 << 2 << IdList{5, 4};
    QTest::newRow("second page") << 101 << 2 << 2 << IdList{3, 1};
    QTest::newRow("one question") << 101 << 4 << 1 << IdList{6};
    QTest::newRow("start below 0") << 101 << -3 << 2 << IdList{5, 4};
    // A negative count means no limit: from place 5 on, the rest of the section follows, which is
    // 7 and 8. A count of 0 in contrast gives an empty page.
    QTest::newRow("count below 0") << 101 << 5 << -1 << IdList{7, 8};
    QTest::newRow("count 0") << 101 << 0 << 0 << IdList{};
    QTest::newRow("start past the end") << 101 << 7 << 5 << IdList{};
    QTest::newRow("group types 4 and 6") << 100 << 0 << 10 << IdList{20, 21, 22};
    QTest::newRow("chapter: own groups only") << 10 << 0 << 10 << IdList{};
}

void TstStoreReading::practicePage()
{
    QFETCH(int, cateId);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(IdList, expected);
    // A value that differs from the expected 0, so it shows if page does not store a code.
    int result = -2;
    QList<MainQuestion*> groups = page(cateId, start, count, &result);
    QCOMPARE(result, 0);
    // A page carries one question in each record, even where several belong to the same group.
    // That is why its length can be counted in questions.
    for (MainQuestion* g : qAsConst(groups)) {
        QCOMPARE(g->subQuestions.size(), 1);
        QCOMPARE(g->cateId, cateId);
    }
    QCOMPARE(takeQuestionIds(groups), expected);
}

void TstStoreReading::practicePageRecords()
{
    QList<MainQuestion*> groups = page(101, 0, 100);
    // The records stand in the order of the page table, so index 1 is question 4, indexes 2 and 3
    // are questions 3 and 1, and index 6 is question 8.
    QCOMPARE(groups.size(), 7);
    // Questions 3 and 1 of one type-3 group: two records, one stem.
    MainQuestion* a3 = groups.at(2);
    MainQuestion* a3b = groups.at(3);
    QCOMPARE(a3->groupId, 1001);
    QCOMPARE(a3b->groupId, 1001);
    QCOMPARE(a3->publicQueText, QStringLiteral("共用题干：患者，男，60岁。"));
    QCOMPARE(a3b->publicQueText, a3->publicQueText);
    QCOMPARE(a3->queTypeId, 3);
    QCOMPARE(a3->answerMode, 1);
    QVERIFY(a3->queType);
    QCOMPARE(a3->queType->queTypeName, QStringLiteral("A3型题"));

    SubQuestion* q4 = groups.at(1)->subQuestions.first();
    QCOMPARE(q4->queText, QStringLiteral("高血压危象的处理"));
    QCOMPARE(q4->answer, QStringLiteral("B"));
    QCOMPARE(q4->prompt, QStringLiteral("解析四"));
    QCOMPARE(q4->userAnswer, QStringLiteral("C"));
    QCOMPARE(q4->userStatus, 2);
    QCOMPARE(q4->userNote, QStringLiteral("笔记四"));
    QVERIFY(!q4->userFav);
    QVERIFY(q4->userTime.isNull());   // the page form carries no time
    QCOMPARE(q4->options.size(), 3);
    QCOMPARE(q4->options.at(2)->optName, QStringLiteral("C"));
    QCOMPARE(q4->options.at(2)->optText, QStringLiteral("观察"));
    // An option carries the id of its question as well as its own, here 4 and 43.
    QCOMPARE(q4->options.at(2)->queId, 4);
    QCOMPARE(q4->options.at(2)->optId, 43);
    // The stored answer is C, yet option C is not marked: the read delivers the answer as text and
    // leaves the marks on the options unset.
    QVERIFY(!q4->options.at(2)->selected);

    // A type the map lacks: the id stays, no type record.
    MainQuestion* missing = groups.at(6);
    QCOMPARE(missing->queTypeId, 9);
    QVERIFY(!missing->queType);
    QVERIFY(missing->subQuestions.first()->options.isEmpty());
    qDeleteAll(groups);
}

// Reads the groups of a section whole, with all their questions, once by one signal for each group
// and once into a list. Both ways give six groups for section 101.
void TstStoreReading::wholeGroups()
{
    QSignalSpy spy(store, &SqliteClass::sendQuickQuestion);
    QCOMPARE(store->selectQuickQuestion(101), 0);
    QList<MainQuestion*> emitted;
    for (const QList<QVariant>& args : qAsConst(spy))
        emitted << args.at(0).value<MainQuestion*>();
    QCOMPARE(emitted.size(), 6);
    IdList groupIds;
    for (MainQuestion* g : qAsConst(emitted))
        groupIds << g->groupId;
    // This order is not the one of the practice page. Group 1001, which holds questions 3 and 1,
    // comes first here, while on the page those two follow questions 5 and 4.
    QCOMPARE(groupIds, (IdList{1001, 1002, 1000, 1003, 1004, 1005}));
    MainQuestion* a3 = emitted.first();
    QCOMPARE(a3->subQuestions.size(), 2);
    QCOMPARE(a3->subQuestions.at(0)->queId, 3);
    QCOMPARE(a3->subQuestions.at(0)->groupId, 1001);
    // These records carry the time of the answer down to the millisecond, unlike those of the
    // practice page, where it is null.
    QCOMPARE(a3->subQuestions.at(0)->userTime, QDateTime::fromString("2024-02-28 08:00:00:000", "yyyy-MM-dd hh:mm:ss:zzz"));
    QCOMPARE(emitted.at(1)->subQuestions.first()->userAnswer, QStringLiteral("C"));
    QCOMPARE(emitted.at(1)->subQuestions.first()->userTime,
             QDateTime::fromString("2024-03-02 09:00:00:500", "yyyy-MM-dd hh:mm:ss:zzz"));
    // Group 1005 is still sent, with an empty list, so a receiver must not assume that there is a
    // first question.
    QVERIFY(emitted.last()->subQuestions.isEmpty());   // every question deleted
    qDeleteAll(emitted);

    QList<MainQuestion*> list;
    QCOMPARE(store->selectMainQuestionsByCateId(list, 101), 0);
    QCOMPARE(list.size(), 6);
    QCOMPARE(list.at(3)->subQuestions.size(), 2);
    QCOMPARE(list.at(3)->answerMode, 0);
    qDeleteAll(list);
    list.clear();
    // A second spy, since the first has already recorded six signals. A section without groups
    // returns 0 and sends nothing.
    QSignalSpy none(store, &SqliteClass::sendQuickQuestion);
    QCOMPARE(store->selectQuickQuestion(102), 0);
    QCOMPARE(none.count(), 0);
}

void TstStoreReading::singleGroupReads()
{
    QList<SubQuestion*> questions;
    QCOMPARE(store->selectGroupQuestions(questions, 1002, 1), 0);
    QCOMPARE(questions.size(), 1);
    // The answer C of question 4 is left out by this read, while its status 2 is kept. The two
    // need not go together in a record.
    QVERIFY(questions.first()->userAnswer.isEmpty());
    QCOMPARE(questions.first()->userStatus, 2);
    qDeleteAll(questions);

    MainQuestion* group = nullptr;
    QCOMPARE(store->selectGroupByCateListId(group, 1001, 101), 0);
    QVERIFY(group);
    QCOMPARE(group->subQuestions.size(), 2);
    QCOMPARE(group->subQuestions.at(0)->queId, 3);
    QCOMPARE(group->queTypeId, 3);
    delete group;
    group = nullptr;
    // Every question of group 1005 is deleted. Asked for singly, such a group gives 0 and a null
    // pointer, whereas selectQuickQuestion sends it without questions.
    QCOMPARE(store->selectGroupByCateListId(group, 1005, 101), 0);
    QVERIFY(!group);

    // The place is counted from 0 in the order of the practice page: 5, 4, 3, so place 2 is
    // question 3.
    QCOMPARE(store->selectQuestionByIndex(group, 101, 2), 0);
    QVERIFY(group);
    QCOMPARE(group->subQuestions.first()->queId, 3);
    delete group;
    group = nullptr;
    // Seven questions take the places 0 to 6. Place 7 is past the end, which gives 0 and a null
    // pointer, not an error.
    QCOMPARE(store->selectQuestionByIndex(group, 101, 7), 0);
    QVERIFY(!group);
}

// The number in the first column picks the signal and the call from the two arrays in reviewLists;
// the ids must come in exactly this order.
void TstStoreReading::reviewLists_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<IdList>("expected");

    // Oldest answer first; no time sorts first; deleted questions never listed.
    QTest::newRow("wrong") << 0 << IdList{30, 4, 6};
    // Seven questions, as many as selectDoneCount reports for the bank. Deleted ones are missing
    // from both.
    QTest::newRow("answered") << 1 << IdList{30, 8, 3, 5, 4, 6, 20};
    // Question 1 is a favourite without an answer time and therefore stands before question 30
    // from December 2023.
    QTest::newRow("favourites") << 2 << IdList{1, 30, 5};
    QTest::newRow("notes") << 3 << IdList{30, 4};
}

void TstStoreReading::reviewLists()
{
    QFETCH(int, list);
    QFETCH(IdList, expected);
    using Signal = void (SqliteClass::*)(int, MainQuestion*);
    // This array and ops below must keep the order of the table: 0 wrong, 1 answered, 2
    // favourites, 3 notes. Swapping entries in just one of them would leave the spy waiting on the
    // wrong signal.
    const Signal perList[] = {&SqliteClass::sendErrorQuestion, &SqliteClass::sendNewKnowQuestion,
                              &SqliteClass::sendCollectoQuestion, &SqliteClass::sendNoteQuestion};
    using Op = int (SqliteClass::*)(QString*);
    const Op ops[] = {&SqliteClass::selectErrorQuestions, &SqliteClass::selectNewKnowQuestions,
                      &SqliteClass::selectCollectQuestions, &SqliteClass::selectNoteQuestions};
    QSignalSpy spy(store, perList[list]);
    // Passing null is allowed for a caller that does not want the reason of a failure.
    QCOMPARE((store->*ops[list])(nullptr), 0);
    QList<MainQuestion*> groups;
    for (int i = 0; i < spy.count(); ++i) {
        // The first argument is a running number from 0 without gaps, so a receiver can use it as
        // the place in its list.
        QCOMPARE(spy.at(i).at(0).toInt(), i);
        groups << spy.at(i).at(1).value<MainQuestion*>();
    }
    for (MainQuestion* g : qAsConst(groups)) {
        QCOMPARE(g->subQuestions.size(), 1);
        // The review lists come without options; a caller that shows the question has to read them
        // separately.
        QVERIFY(g->subQuestions.first()->options.isEmpty());
    }
    QCOMPARE(takeQuestionIds(groups), expected);
}

void TstStoreReading::reviewListRecords()
{
    // Runs one review list and picks out the record of one question. The other records are deleted
    // on the way, a second match included, and the caller owns the one returned. If the question
    // is not in the list the result is null.
    auto first = [this](auto signal, auto op, int queId) {
        QSignalSpy spy(store, signal);
        (store->*op)(nullptr);
        MainQuestion* found = nullptr;
        for (const QList<QVariant>& args : qAsConst(spy)) {
            auto* g = args.at(1).value<MainQuestion*>();
            if (!found && g->subQuestions.first()->queId == queId)
                found = g;
            else
                delete g;
        }
        return std::unique_ptr<MainQuestion>(found);
    };

    // A wrong question opens without the earlier answer, with its group's stem.
    auto wrong = first(&SqliteClass::sendErrorQuestion, &SqliteClass::selectErrorQuestions, 6);
    QVERIFY(wrong);
    SubQuestion* q = wrong->subQuestions.first();
    QVERIFY(q->userAnswer.isEmpty());
    // Reset together with the answer, so the record looks like one that has not been answered,
    // although the list is made up of wrong ones.
    QCOMPARE(q->userStatus, 0);
    QCOMPARE(wrong->groupId, 1003);
    QCOMPARE(wrong->queTypeId, 7);
    QVERIFY(wrong->queType);
    QCOMPARE(q->userTime, QDateTime::fromString("2024-03-03 07:00:00:000", "yyyy-MM-dd hh:mm:ss:zzz"));

    auto shared = first(&SqliteClass::sendErrorQuestion, &SqliteClass::selectErrorQuestions, 4);
    QCOMPARE(shared->subQuestions.first()->prompt, QStringLiteral("解析四"));
    QCOMPARE(shared->subQuestions.first()->userNote, QStringLiteral("笔记四"));

    // Answered: status kept, stem only on the group.
    auto shown = first(&SqliteClass::sendNewKnowQuestion, &SqliteClass::selectNewKnowQuestions, 3);
    // Unlike in the list of wrong questions, the stored status stays in the record.
    QCOMPARE(shown->subQuestions.first()->userStatus, 1);
    QCOMPARE(shown->publicQueText, QStringLiteral("共用题干：患者，男，60岁。"));
    QVERIFY(shown->subQuestions.first()->stem.isEmpty());
    auto typeless = first(&SqliteClass::sendNewKnowQuestion, &SqliteClass::selectNewKnowQuestions, 8);
    QCOMPARE(typeless->queTypeId, 9);
    QVERIFY(!typeless->queType);

    // A favourite opens with its answer and flag; a note with its answer.
    auto fav = first(&SqliteClass::sendCollectoQuestion, &SqliteClass::selectCollectQuestions, 5);
    QCOMPARE(fav->subQuestions.first()->userAnswer, QStringLiteral("A"));
    QVERIFY(fav->subQuestions.first()->userFav);
    // Question 5 is in the list of answered ones, yet its status arrives as 0: this list keeps the
    // answer but not the status.
    QCOMPARE(fav->subQuestions.first()->userStatus, 0);
    auto note = first(&SqliteClass::sendNoteQuestion, &SqliteClass::selectNoteQuestions, 30);
    QCOMPARE(note->subQuestions.first()->userAnswer, QStringLiteral("B"));
    QVERIFY(note->subQuestions.first()->userFav);
    QCOMPARE(note->subQuestions.first()->userNote, QStringLiteral("笔记三十"));
}

void TstStoreReading::search_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<IdList>("expected");

    // Eleven of the twelve questions that are not deleted. Queries that match everything must
    // return exactly these.
    const IdList all{1, 3, 4, 5, 6, 7, 20, 21, 22, 30, 31};   // question 8's type has no row
    QTest::newRow("two hits, deleted one left out") << QStringLiteral("高血压") << IdList{4, 5};
    QTest::newRow("empty keyword") << QString() << all;
    QTest::newRow("quote") << QStringLiteral("it's") << IdList{20};
    // The quote and the comment mark are part of the text looked for. They find nothing, and they
    // neither end the statement nor make it fail.
    QTest::newRow("quote and comment") << QStringLiteral("x' --") << IdList{};
    // Percent and underscore keep their meaning in LIKE. Here the percent sign stands for any text
    // between 50 and 2; a lone underscore stands for any one character and so matches every
    // question.
    QTest::newRow("percent inside") << QStringLiteral("50%2") << IdList{20};
    QTest::newRow("percent alone") << QStringLiteral("%") << all;
    QTest::newRow("underscore") << QStringLiteral("_") << all;
    QTest::newRow("ASCII case ignored") << QStringLiteral("IT'S") << IdList{20};
    QTest::newRow("stem is not searched") << QStringLiteral("共用题干") << IdList{};
}

void TstStoreReading::search()
{
    QFETCH(QString, keyword);
    QFETCH(IdList, expected);
    QList<SearchHit> hits;
    QCOMPARE(store->searchQuestions(keyword, hits), 0);
    IdList ids;
    for (const SearchHit& hit : qAsConst(hits))
        ids << hit.queId;
    // The order of the hits is not part of this test, so both sides are compared in ascending
    // order.
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, expected);
    // Counted again after each keyword to show that a search changed nothing in the bank, above
    // all the ones with quotes.
    QCOMPARE(store->selectQueTotalCount(), 12);
}

// Looks at single fields: first a search hit, which joins question, section, type and stem, then
// the record of the user's state for one question.
void TstStoreReading::questionState()
{
    QList<SearchHit> hits;
    QCOMPARE(store->searchQuestions(QStringLiteral("首选检查"), hits), 0);
    QCOMPARE(hits.size(), 1);
    const SearchHit hit = hits.first();
    QCOMPARE(hit.cateName, QStringLiteral("第一节 高血压"));
    QCOMPARE(hit.queText, QStringLiteral("患者的首选检查是"));
    QCOMPARE(hit.queTypeName, QStringLiteral("A3型题"));
    QCOMPARE(hit.cateId, 101);
    QCOMPARE(hit.stem, QStringLiteral("共用题干：患者，男，60岁。"));
    QCOMPARE(hit.queId, 3);
    QCOMPARE(hit.queTypeId, 3);
    QCOMPARE(hit.prompt, QStringLiteral("解析三"));

    SubQuestion* state = nullptr;
    QCOMPARE(store->selectQueUserState(state, 4), 0);
    QVERIFY(state);
    QCOMPARE(state->queId, 4);
    QCOMPARE(state->answer, QStringLiteral("B"));
    QCOMPARE(state->userAnswer, QStringLiteral("C"));
    QCOMPARE(state->userStatus, 2);
    QCOMPARE(state->userNote, QStringLiteral("笔记四"));
    QCOMPARE(state->options.size(), 3);
    // The question text is not part of this read, so a caller cannot take the record for a
    // complete question.
    QVERIFY(state->queText.isEmpty());
    delete state;
    for (int id : {2, 999}) {   // deleted, missing: a fresh record
        // The previous record has been deleted, so the pointer is cleared before it is passed in
        // again. The call makes a new record each time, and it must be deleted even when nothing
        // was found.
        state = nullptr;
        QCOMPARE(store->selectQueUserState(state, id), 0);
        QVERIFY(state);
        QCOMPARE(state->queId, 0);
        QVERIFY(state->options.isEmpty());
        delete state;
    }
}

// The ids of the outline grow by appending digits to the id of the parent, and the filter is a
// LIKE pattern over them. This is how one call can read the top level or everything below an
// entry.
void TstStoreReading::outline()
{
    QCOMPARE(store->selectExamOutlineCount(), 7);
    QList<ExamOutlineData*> list;
    // The underscore stands for exactly one character, so entries such as 00101 are not matched.
    QCOMPARE(store->selectExamOutline(list, QStringLiteral("00_")), 0);
    QStringList ids;
    for (ExamOutlineData* e : qAsConst(list))
        ids << e->id;
    QCOMPARE(ids, (QStringList{"001", "002"}));
    QCOMPARE(list.first()->title, QStringLiteral("内科学"));
    qDeleteAll(list);
    list.clear();

    // Becomes 001%_ and asks for at least one more character after 001. That gives all levels
    // below the entry but not the entry itself.
    QCOMPARE(store->selectExamOutline(list, QStringLiteral("%1%_").arg("001")), 0);
    ids.clear();
    for (ExamOutlineData* e : qAsConst(list))
        ids << e->id;
    ids.sort();
    QCOMPARE(ids, (QStringList{"00101", "0010101", "0010102", "00102"}));
    for (ExamOutlineData* e : qAsConst(list)) {
        if (e->id == QLatin1String("0010101"))
            QCOMPARE(e->text, QStringLiteral("掌握"));
    }
    qDeleteAll(list);
    list.clear();

    QString content = QStringLiteral("kept");
    QCOMPARE(store->selectExamOutline(list, QStringLiteral("9%")), 0);
    QVERIFY(list.isEmpty());
    // A pattern without a match returns 0 and leaves the text as it was, so a caller that reuses a
    // variable has to clear it first.
    QCOMPARE(store->selectExamOutlineContent(content, QStringLiteral("9%")), 0);
    QCOMPARE(content, QStringLiteral("kept"));
    QCOMPARE(store->selectExamOutlineContent(content, QStringLiteral("0010101")), 0);
    QCOMPARE(content, QStringLiteral("<p>高血压要点</p>"));
}

void TstStoreReading::failuresAndCancelling()
{
    // A job asked to stop gives up between rows and hands out nothing more.
    class Job : public QThread
    {
    public:
        int result = -2;
        int emitted = 0;
        void run() override
        {
            // The same store as in the main thread; the read itself runs in this worker.
            SqliteClass* s = TestStore::shared();
            // Lives as long as run does. The connection below ends with it, so later signals of
            // the shared store do not reach a finished job.
            QObject receiver;
            // The direct connection makes the lambda run inside the read, in this thread. The
            // request to stop is therefore set before the next row; a queued call would have to
            // wait for an event loop that run does not start.
            QObject::connect(s, &SqliteClass::sendNewKnowQuestion, &receiver, [this](int, MainQuestion* g) {
                ++emitted;
                delete g;
                requestInterruption();
            }, Qt::DirectConnection);
            result = s->selectNewKnowQuestions();
        }
    } job;
    job.start();
    QVERIFY(job.wait(10000));
    // Being stopped counts as a failure, so a caller must not take the records received so far for
    // the whole list. One of the seven had been sent by then.
    QCOMPARE(job.result, -1);
    QCOMPARE(job.emitted, 1);

    // A closed connection: every read fails with the statement in the error.
    store->closeDB();
    QList<SectionRow> rows;
    QCOMPARE(store->selectChildCateStatistics(rows, 10), -1);
    QVERIFY(rows.isEmpty());
    QString why;
    QCOMPARE(store->selectChildCateStatistics(rows, 10, &why), -1);
    QVERIFY(why.startsWith(QStringLiteral("select cateId, cateName ,choose from tCate where faId = ? order by ord:")));
    QVERIFY(store->isQueTypeUsed(1));   // unreadable: the part is kept
    QCOMPARE(store->selectExamOutlineCount(), -1);
    QSignalSpy spy(store, &SqliteClass::sendQuestionBycateIdBycount);
    QCOMPARE(store->selectQuestionsByCateIdByCount(101, 0, 5), -1);
    // A failed page sends no signal, so a receiver that waits for one has to look at the return
    // code as well.
    QCOMPARE(spy.count(), 0);
    SubQuestion* state = nullptr;
    QCOMPARE(store->selectQueUserState(state, 4), -1);
    // On failure the pointer stays null, in contrast to a missing question, for which a fresh
    // record is returned.
    QVERIFY(!state);
}

// Each row names a call and a piece of the text its error must contain. The names are matched one
// by one in readsGiveTheirOwnReason, so a new row needs a branch there too.
void TstStoreReading::readsGiveTheirOwnReason_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("statement");   // a part of the failing statement
    QTest::newRow("search") << "search" << "c.queText LIKE";
    QTest::newRow("exam records") << "records" << "select V5,V2,V1 from ConfigTable";
    QTest::newRow("one exam record") << "record" << "select V3,V4 from ConfigTable";
    QTest::newRow("deleting a record") << "delete" << "delete from ConfigTable";
    // This row and the one for the outbox look for the name of the function in the message, not
    // for a piece of SQL.
    QTest::newRow("storing a record") << "insert" << "InsertExamTable::";
    QTest::newRow("outline") << "outline" << "select * FROM examOutline";
    QTest::newRow("outline content") << "content" << "select  content FROM examOutline";
    QTest::newRow("question state") << "state" << "select answer,userAnswer";
    QTest::newRow("options") << "options" << "from tQueOpt";
    QTest::newRow("section figures") << "figures" << "select a.cateId, a.cateName";
    QTest::newRow("next section") << "next" << "select faId from tCate";
    QTest::newRow("sections") << "children" << "select cateId, cateName from tCate";
    QTest::newRow("chapters with their choice") << "chosen" << "select cateId,cateName,choose from tCate";
    QTest::newRow("sections with figures") << "counted" << "select cateId, cateName ,choose from tCate";
    QTest::newRow("answered in a section") << "answered" << "and a.userStatus !='0'";
    QTest::newRow("right in a section") << "right" << "and a.userStatus = '3'";
    QTest::newRow("note") << "note" << "select userNote from tQue";
    QTest::newRow("one question") << "question" << "where tQue.queId = ?";
    QTest::newRow("groups of a section") << "groups" << "select * from tCateList where cateId = ?";
    QTest::newRow("question at a place") << "at" << "where tCateList.cateId = ? and";
    QTest::newRow("one group") << "group" << "where tCateList.cateListId = ? and";
    QTest::newRow("a question's journal") << "journal" << "from tQueLog where queId=? and type=?";
    QTest::newRow("question types") << "types" << "select * from tQueType";
    QTest::newRow("question text") << "text" << "select queText from tQue";
    QTest::newRow("last sibling") << "sibling" << "select faId from tCate";
    QTest::newRow("quick sections") << "quick" << "select cateId, cateName from tCate where faId = ?";
    QTest::newRow("outline size") << "outline count" << "select count(id) FROM examOutline";
    QTest::newRow("predicted options") << "yt options" << "from ytQueOpt";
    QTest::newRow("home summary") << "summary" << "select rowid from tQue";
    QTest::newRow("user data copy") << "copy" << "select Key,V1,V2,V3,V4,V5 from ConfigTable";
    QTest::newRow("outbox without a sender") << "outbox" << "sendOfflineRecords:";
}

// A failed read hands its own reason to its caller, without the log's mark;
// another call failing afterwards does not change it.
void TstStoreReading::readsGiveTheirOwnReason()
{
    QFETCH(QString, call);
    QFETCH(QString, statement);
    // With the connection closed, the very first statement of a call fails. For a call that runs
    // several, the table therefore names the first one: the walk to the next section, for
    // instance, fails while looking up its parent.
    store->closeDB();
    QString error;
    // Starts as success, so a name from the table that no branch below matches fails at the
    // comparison with -1 instead of passing unnoticed.
    int result = 0;
    QList<SearchHit> hits;
    QList<ExamRecordRow> records;
    QList<ExamOutlineData*> outline;
    QString report, counts, content;
    SubQuestion* state = nullptr;
    QList<QuestionOption*> options;
    if (call == "search")
        result = store->searchQuestions(QStringLiteral("高血压"), hits, &error);
    else if (call == "records")
        result = store->selectExamRecords(records, 1, &error);
    else if (call == "record")
        result = store->selectExamRecord(1, report, counts, &error);
    else if (call == "delete")
        result = store->deleteExamRecord(1, &error);
    else if (call == "insert")
        result = store->InsertExamTable(1, QStringLiteral("<p>r</p>"), QStringLiteral("1/1/0"), &error);
    else if (call == "outline")
        result = store->selectExamOutline(outline, QStringLiteral("00_"), &error);
    else if (call == "content")
        result = store->selectExamOutlineContent(content, QStringLiteral("001"), &error);
    else if (call == "state")
        result = store->selectQueUserState(state, 4, &error);
    else if (call == "options")
        result = store->selectQueOptions(options, 4, &error);
    // The branches are split into three chains, each after the variables it needs. Every name
    // appears in one chain only, so a single call is made for each row.
    SectionRow section;
    QList<SectionRow> sections;
    QString note;
    MainQuestion* question = nullptr;
    if (call == "figures")
        result = store->selectCateStatistics(section, 101, &error);
    else if (call == "next")
        result = store->selectNextCateInfo(101, section, &error);
    else if (call == "children")
        result = store->selectChildCate(sections, 10, &error);
    else if (call == "chosen")
        result = store->selectChildCateChoose(sections, 1, &error);
    else if (call == "counted")
        result = store->selectChildCateStatistics(sections, 10, &error);
    else if (call == "answered")
        result = store->selectDoneCountByCateId(101, &error);
    else if (call == "right")
        result = store->selectRightCountByCateId(101, &error);
    else if (call == "note")
        result = store->selectQueNote(4, note, &error);
    else if (call == "question")
        result = store->selectQuestionById(question, 4, &error);
    QList<MainQuestion*> groups;
    MainQuestion* group = nullptr;
    QString answer, text;
    int status = 0, fav = 0;
    BankSummary summary;
    if (call == "groups")
        result = store->selectMainQuestionsByCateId(groups, 101, &error);
    else if (call == "at")
        result = store->selectQuestionByIndex(group, 101, 0, &error);
    else if (call == "group")
        result = store->selectGroupByCateListId(group, 1001, 101, &error);
    else if (call == "journal")
        result = store->selectQueLog(answer, status, text, fav, 4, QStringLiteral("001"), &error);
    else if (call == "types")
        result = store->loadQueTypes(&error);
    else if (call == "text")
        result = store->selectQueText(text, 4, &error);
    else if (call == "sibling")
        result = store->selectLastSiblingCateId(101, &error);
    else if (call == "quick")
        result = store->selectQuickBackCate(10, &error);
    else if (call == "outline count")
        result = store->selectExamOutlineCount(&error);
    else if (call == "yt options")
        result = store->selectYtQueOptions(options, 4, &error);
    else if (call == "summary")
        result = store->countSummary(summary, &error);
    else if (call == "copy")
        result = store->copyUserData(QStringLiteral("nosuch/from.db"), QStringLiteral("nosuch/to.db"), &error);
    else if (call == "outbox")
        result = store->sendOfflineRecords(&error);
    QCOMPARE(result, -1);
    // Another call failing afterwards leaves the reason as it was.
    QString later;
    // Uses a string of its own. If the reasons were kept in one place in the store, this second
    // failure would replace the first, and the check for the statement would not find it.
    QCOMPARE(store->selectQueText(text, 1, &later), -1);
    QVERIFY2(error.contains(statement), qPrintable(error));
    QVERIFY2(!error.contains(QLatin1String("[Error:]")), qPrintable(error));
    // A failed read must hand out nothing: lists stay empty and pointers null, so a caller has no
    // records to free after -1.
    QVERIFY(groups.isEmpty() && !group);
    QVERIFY(hits.isEmpty() && records.isEmpty() && outline.isEmpty() && options.isEmpty() && !state);
    QVERIFY(sections.isEmpty() && section.cateId == 0 && !question);
}

QTEST_GUILESS_MAIN(TstStoreReading)
#include "tst_storereading.moc"
