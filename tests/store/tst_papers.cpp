/*
 * Builds a small question bank in a temporary folder and checks which questions the store draws
 * from it for a mock exam, a dialogue exam and a predicted paper. Before each test, init makes and
 * opens a fresh bank and keeps a snapshot of the stored answers, which cleanup compares with the
 * bank afterwards. The calls that draw questions return 0 and hand the records over through the
 * sendTalkQuesion signal, so a QSignalSpy has to be in place before the call. The lists in the
 * signal hold plain pointers, and the tests delete the records they receive.
 */
#include "JobsBank.h"
#include "MainQuestion.h"
#include "PaperPart.h"
#include "QuestionOption.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QSet>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Section 100 is chosen for the mock exam, section 101 is not.
// Type 1: groups 1..5 in 100 (one question each, answered wrong), group 6 in
// 100 whose only question is deleted, groups 7..9 in 101.
// Type 4: groups 40 (questions 401..403, ord 3,1,2, 402 deleted) and 41
// (411, 412) in 100; group 42 (421) in 101.
// Predicted paper 900 with groups of types 6, 1 and 4.
QStringList paperRows()
{
    QStringList rows{
        "insert into tQueType values (1, 'A1型题', '单选提示', 0, 0, 10), (4, 'A4型题', '案例提示', 0, 0, 2), "
        "(6, 'X型题', '多选提示', 0, 0, 5)",
        "insert into tCate (cateId, cateName, faId, choose) values (1, 'S', 0, '0'), (10, 'C', 1, '0'), "
        "(100, 'X', 10, '1'), (101, 'Y', 10, '0')",
    };
    // Question ids are ten times the group number: 10 to 50 lie in section 100, 60 is the deleted
    // one, and 70 to 90 lie in section 101. That leaves eight live questions of type 1 in the
    // bank, five of them in the chosen section. Each is stored as answered wrong, so a draw that
    // passed on the stored state would fail checkUnanswered.
    for (int g = 1; g <= 9; ++g) {
        rows << QStringLiteral("insert into tCateList values (%1, %2, 1, '', %1)").arg(g).arg(g <= 6 ? 100 : 101);
        rows << QStringLiteral("insert into tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, userStatus, "
                               "userAnswer) values (%1, %2, 'q%1', 'A', 'p', '%3', 1, '2', 'B')")
                    .arg(g * 10).arg(g).arg(g == 6 ? 1 : 0);
        rows << QStringLiteral("insert into tQueOpt (queId, optName, optText) values (%1, 'A', 'a'), (%1, 'B', 'b')")
                    .arg(g * 10);
    }
    // Ids and ord disagree in group 40: with 402 deleted, the live questions come as 403 (ord 2),
    // then 401 (ord 3), and both carry a stored answer. Each live question in tQue has an option,
    // because checkUnanswered asks for one; in ytQue, 9302 has none.
    rows << "insert into tCateList values (40, 100, 4, 'stem40', 1), (41, 100, 4, 'stem41', 2), (42, 101, 4, 'stem42', 3)"
         << "insert into tQue (queId, cateListId, queText, answer, IsDel, ord, userStatus, userAnswer) values "
            "(401, 40, 'a', 'A', '0', 3, '3', 'A'), (402, 40, 'b', 'A', '1', 1, '0', ''), "
            "(403, 40, 'c', 'A', '0', 2, '2', 'B'), (411, 41, 'd', 'A', '0', 1, '0', ''), "
            "(412, 41, 'e', 'A', '0', 2, '0', ''), (421, 42, 'f', 'A', '0', 1, '0', '')"
         << "insert into tQueOpt (queId, optName, optText) values (401, 'A', ''), (403, 'A', ''), (411, 'A', ''), "
            "(412, 'A', ''), (421, 'A', '')"
         << "insert into ytCate (cateId, cateName, faId) values (900, 'paper', 0)"
         << "insert into ytCateList values (91, 900, 6, '', 1), (92, 900, 1, '', 2), (93, 900, 4, 'ytstem', 3)"
         << "insert into ytQue (queId, cateListId, queText, answer, IsDel, ord, userAnswer) values "
            "(9101, 91, 'x', 'AB', '0', 1, 'A'), (9201, 92, 'y', 'A', '0', 1, ''), (9301, 93, 'z1', 'A', '0', 2, ''), "
            "(9302, 93, 'z0', 'A', '0', 1, ''), (9303, 93, 'gone', 'A', '1', 3, '')"
         << "insert into ytQueOpt (queId, optName, optText) values (9101, 'A', 'ya'), (9101, 'B', 'yb'), (9301, 'A', '')";
    return rows;
}

// Without the order by, SQL promises no row order, and two equal snapshots could compare as
// different.
const QString kUserState = QStringLiteral("select queId,userStatus,userAnswer from tQue order by queId");

// Gives the id of each record's first question, in the order of the records. Each record must hold
// a question, as first() needs a non-empty list.
QList<int> ids(const QList<MainQuestion*>& records)
{
    QList<int> out;
    for (const MainQuestion* r : records)
        out << r->subQuestions.first()->queId;
    return out;
}

// Every record: one question, unanswered, with its options.
void checkUnanswered(const QList<MainQuestion*>& records)
{
    for (const MainQuestion* r : records) {
        QCOMPARE(r->subQuestions.size(), 1);
        const SubQuestion* q = r->subQuestions.first();
        QCOMPARE(q->userStatus, 0);
        QVERIFY(q->userAnswer.isEmpty());
        QVERIFY(!q->isDel);
        QVERIFY(!q->options.isEmpty());
    }
}

} // namespace

class TstPapers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void mockExamSingles_data();
    void mockExamSingles();
    void mockExamGroups_data();
    void mockExamGroups();
    void dialogueExam();
    void predictedPaper();
    void nothingChosen();

private:
    TempProgramFolder* m_folder = nullptr;
    QStringList m_before;
};

void TstPapers::init()
{
    m_folder = new TempProgramFolder;
    const QString file = m_folder->filePath(QStringLiteral("MedicalDB.db"));
    QString error;
    QVERIFY2(JobsBank::create(file, paperRows(), &error), qPrintable(error));
    QVERIFY(JobsBank::open(file));
    // rows() is given no file name, so the snapshot can be taken only once the bank is open.
    m_before = JobsBank::rows(kUserState);
}

void TstPapers::cleanup()
{
    // Drawing never writes.
    QCOMPARE(JobsBank::rows(kUserState), m_before);
    // The comparison above still reads the bank, so its folder goes only afterwards.
    delete m_folder;
    m_folder = nullptr;
}

void TstPapers::mockExamSingles_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expected");

    QTest::newRow("fewer than there are") << 3 << 3;
    QTest::newRow("all of them") << 5 << 5;
    // Group 6 has only a deleted question: it gives nothing and takes no place.
    QTest::newRow("more than there are") << 20 << 5;
    // Asking for nothing still brings one signal, with an empty list.
    QTest::newRow("none") << 0 << 0;
}

void TstPapers::mockExamSingles()
{
    QFETCH(int, count);
    QFETCH(int, expected);

    SqliteClass* store = TestStore::shared();
    QSignalSpy papers(store, &SqliteClass::sendTalkQuesion);
    QCOMPARE(store->selectTalkExamQuestions(count, 1), 0);
    // One signal carries the whole paper: argument 0 is the question type, argument 1 the list of
    // records.
    QCOMPARE(papers.count(), 1);
    QCOMPARE(papers.at(0).at(0).toInt(), 1);
    const auto records = papers.at(0).at(1).value<QList<MainQuestion*>>();
    QCOMPARE(records.size(), expected);
    checkUnanswered(records);
    const QList<int> drawn = ids(records);
    // A set drops repeats, so equal sizes mean that no question was drawn twice.
    QCOMPARE(QSet<int>(drawn.begin(), drawn.end()).size(), drawn.size());
    for (int id : drawn)
        QVERIFY2(id >= 10 && id <= 50, "drawn outside the chosen section");
    for (const MainQuestion* r : records) {
        QCOMPARE(r->queTypeId, 1);
        QCOMPARE(r->cateId, 100);
        QVERIFY(r->queType);
        QCOMPARE(r->queType->queTypeName, QStringLiteral("A1型题"));
    }
    qDeleteAll(records);
}

void TstPapers::mockExamGroups_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("groups");

    // The count is in groups, not questions: 1 gives two records, 2 gives four, and 9 is cut to
    // the two groups of section 100.
    QTest::newRow("one group") << 1 << 1;
    QTest::newRow("both groups") << 2 << 2;
    QTest::newRow("more than there are") << 9 << 2;
}

void TstPapers::mockExamGroups()
{
    QFETCH(int, count);
    QFETCH(int, groups);

    SqliteClass* store = TestStore::shared();
    QSignalSpy papers(store, &SqliteClass::sendTalkQuesion);
    QCOMPARE(store->selectTalkExamQuestions(count, 4), 0);
    QCOMPARE(papers.count(), 1);
    const auto records = papers.at(0).at(1).value<QList<MainQuestion*>>();
    checkUnanswered(records);

    // Whole groups, consecutive, each in its order with its stem.
    const QMap<int, QList<int>> wanted{{40, {403, 401}}, {41, {411, 412}}};
    QList<int> seen;
    int i = 0;
    // Each pass takes one whole group, so with both groups drawn i goes 0, 2, 4. The groups may
    // come in either order, but one that is split, repeated or out of its own order fails, and so
    // does group 42 from the section not chosen.
    while (i < records.size()) {
        const int group = records.at(i)->groupId;
        QVERIFY(wanted.contains(group));
        QVERIFY(!seen.contains(group));
        seen << group;
        for (int id : wanted.value(group)) {
            QCOMPARE(records.at(i)->groupId, group);
            QCOMPARE(records.at(i)->subQuestions.first()->queId, id);
            QCOMPARE(records.at(i)->publicQueText, QStringLiteral("stem%1").arg(group));
            QCOMPARE(records.at(i)->subQuestions.first()->groupId, group);
            ++i;
        }
    }
    QCOMPARE(seen.size(), groups);
    qDeleteAll(records);
}

void TstPapers::dialogueExam()
{
    SqliteClass* store = TestStore::shared();
    QSignalSpy papers(store, &SqliteClass::sendTalkQuesion);

    // Whole bank, one emission per question, chapters' choice ignored.
    QCOMPARE(store->selectRandomTalkQuestions(20, 1), 0);
    // Twenty are asked for and eight are live: groups 1 to 5 and 7 to 9. As all of them are drawn,
    // the checks for 60 and 70 below do not depend on chance.
    QCOMPARE(papers.count(), 8);
    QList<int> drawn;
    for (const QList<QVariant>& emitted : qAsConst(papers)) {
        const auto records = emitted.at(1).value<QList<MainQuestion*>>();
        QCOMPARE(records.size(), 1);
        checkUnanswered(records);
        drawn << ids(records);
        qDeleteAll(records);
    }
    QVERIFY(!drawn.contains(60));
    QVERIFY(drawn.contains(70));

    // Groups of the whole bank, one emission per group.
    papers.clear();
    // The spy keeps earlier emissions until it is cleared, and the records of the first round are
    // already deleted, so their pointers must not be met again.
    QCOMPARE(store->selectTalkQuestionsByType(5, 4), 0);
    // Groups 40, 41 and 42, the last one from the section that is not chosen.
    QCOMPARE(papers.count(), 3);
    for (const QList<QVariant>& emitted : qAsConst(papers)) {
        const auto records = emitted.at(1).value<QList<MainQuestion*>>();
        checkUnanswered(records);
        QVERIFY(!records.isEmpty());
        const int group = records.first()->groupId;
        for (const MainQuestion* r : records)
            QCOMPARE(r->groupId, group);
        qDeleteAll(records);
    }
}

void TstPapers::predictedPaper()
{
    SqliteClass* store = TestStore::shared();
    QList<PaperPart*> parts;
    QCOMPARE(store->selectYtQueTypes(parts, 900), 0);
    QCOMPARE(parts.size(), 3);
    // The paper stores its groups with types 6, 1 and 4, yet the parts come in rising order of
    // type id.
    QCOMPARE(parts.at(0)->queTypeId, 1);
    QCOMPARE(parts.at(1)->queTypeId, 4);
    QCOMPARE(parts.at(2)->queTypeId, 6);
    QCOMPARE(parts.at(2)->name, QStringLiteral("X型题"));
    QCOMPARE(parts.at(2)->memo, QStringLiteral("多选提示"));
    qDeleteAll(parts);

    QSignalSpy papers(store, &SqliteClass::sendTalkQuesion);
    QCOMPARE(store->selectYtQuestions(900, 4), 0);
    QCOMPARE(papers.count(), 1);
    auto records = papers.at(0).at(1).value<QList<MainQuestion*>>();
    // 9303 is deleted, and ord puts 9302 (1) before 9301 (2). checkUnanswered would not fit here,
    // as 9302 has no options.
    QCOMPARE(ids(records), QList<int>({9302, 9301}));
    QCOMPARE(records.first()->publicQueText, QStringLiteral("ytstem"));
    QCOMPARE(records.at(1)->subQuestions.first()->options.size(), 1);
    qDeleteAll(records);

    papers.clear();
    QCOMPARE(store->selectYtQuestions(900, 6), 0);
    records = papers.at(0).at(1).value<QList<MainQuestion*>>();
    QCOMPARE(records.size(), 1);
    const SubQuestion* q = records.first()->subQuestions.first();
    // 9101 is stored with the answer A, which the draw must blank.
    QVERIFY(q->userAnswer.isEmpty());
    QCOMPARE(q->options.size(), 2);
    QCOMPARE(q->options.at(1)->optText, QStringLiteral("yb"));
    qDeleteAll(records);
}

void TstPapers::nothingChosen()
{
    // An update yields no rows, hence the empty list. Section 100 was the only one chosen, so now
    // none is.
    QCOMPARE(JobsBank::rows("update tCate set choose = '0'"), QStringList());
    m_before = JobsBank::rows(kUserState);
    SqliteClass* store = TestStore::shared();
    QSignalSpy papers(store, &SqliteClass::sendTalkQuesion);
    QCOMPARE(store->selectTalkExamQuestions(5, 1), 0);
    QCOMPARE(store->selectTalkExamQuestions(2, 4), 0);
    // Having nothing to draw is no error: each call returns 0 and still sends its signal.
    QCOMPARE(papers.count(), 2);
    QVERIFY(papers.at(0).at(1).value<QList<MainQuestion*>>().isEmpty());
    QVERIFY(papers.at(1).at(1).value<QList<MainQuestion*>>().isEmpty());
}

// This main makes a QCoreApplication, so no display is needed. The Q_OBJECT class lives in a .cpp,
// so moc's output has to be included after it.
QTEST_GUILESS_MAIN(TstPapers)
#include "tst_papers.moc"
