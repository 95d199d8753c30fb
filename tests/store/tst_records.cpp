/*
 * Checks the plain record types of the question store: their start values, the answer mode that
 * follows from a question type, and that deleting a group frees its questions and their options.
 * For the last, the program replaces the global operator new and delete with versions that keep a
 * count of live objects. The test compares that count before building a tree, with the tree in
 * place and after deleting its root.
 */
#include "ExamOutlineData.h"
#include "MainQuestion.h"
#include "PaperPart.h"
#include "QuestionOption.h"
#include "QuestionType.h"
#include "SubQuestion.h"

#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <new>

// Live objects made with operator new in this program: the records are made
// that way, Qt's containers and strings are not, so a record tree that frees
// itself brings the figure back to where it started.
static std::atomic<long> g_liveNews{0};

// malloc(0) may return null, which would look like a failure, so at least one byte is asked for.
// The count rises only once the memory is there.
void* operator new(std::size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    ++g_liveNews;
    return p;
}

// Deleting null is legal and must not lower the count.
void operator delete(void* p) noexcept
{
    if (p) {
        --g_liveNews;
        std::free(p);
    }
}

// Compilers may call this sized form instead; forwarding keeps each release counted once.
void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}

class TstRecords : public QObject
{
    Q_OBJECT

private slots:
    void startValues();
    void answerMode_data();
    void answerMode();
    void deletingAGroupFreesEverything_data();
    void deletingAGroupFreesEverything();
};

void TstRecords::startValues()
{
    const MainQuestion group;
    QCOMPARE(group.groupId, 0);
    QCOMPARE(group.queTypeId, 0);
    QVERIFY(group.publicQueText.isEmpty());
    QVERIFY(group.subQuestions.isEmpty());
    QVERIFY(!group.queType);
    QCOMPARE(group.answerMode, 0);

    const SubQuestion question;
    // Empty but not null: QString tells the two apart.
    QVERIFY(!question.prompt.isNull());
    QVERIFY(question.prompt.isEmpty());
    QVERIFY(question.userTime.isNull());
    QCOMPARE(question.userStatus, 0);
    QVERIFY(!question.userFav && !question.isDel);

    const QuestionOption option;
    QVERIFY(!option.selected);
    const ExamOutlineData outline;
    QVERIFY(outline.title.isEmpty() && outline.id.isEmpty() && outline.text.isEmpty());
}

void TstRecords::answerMode_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<int>("mode");
    for (int id : {1, 2, 7, 11, 12, 14, 16, 0, -3, 99})
        QTest::addRow("type %d", id) << id << 0;
    // Mode and grouping are separate: 6 has mode 1 but is no group type, while 7 is a group type
    // with mode 0.
    for (int id : {3, 4, 6})
        QTest::addRow("type %d", id) << id << 1;
    for (int id : {10, 15})
        QTest::addRow("type %d", id) << id << 3;
}

void TstRecords::answerMode()
{
    QFETCH(int, typeId);
    QFETCH(int, mode);
    MainQuestion group;
    // 7 is none of the expected modes, so setQueType must also write a 0.
    group.answerMode = 7;
    group.setQueType(typeId);
    QCOMPARE(group.answerMode, mode);
    QCOMPARE(group.queTypeId, 0);   // left to the loaders
    QCOMPARE(MainQuestion::isGroupType(typeId), typeId == 3 || typeId == 4 || typeId == 7);
}

void TstRecords::deletingAGroupFreesEverything_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("options");
    QTest::newRow("empty group") << 0 << 0;
    QTest::newRow("two questions of three options") << 2 << 3;
    QTest::newRow("questions without options") << 4 << 0;
}

void TstRecords::deletingAGroupFreesEverything()
{
    QFETCH(int, questions);
    QFETCH(int, options);
    QuestionType borrowed;
    // Taken after borrowed exists, so the figures cover the tree alone.
    const long before = g_liveNews.load();
    auto* group = new MainQuestion;
    group->queType = &borrowed;
    for (int q = 0; q < questions; ++q) {
        auto* question = new SubQuestion;
        question->queText = QStringLiteral("题%1").arg(q);
        for (int o = 0; o < options; ++o) {
            auto* option = new QuestionOption;
            option->optName = QString(QChar('A' + o));
            question->options.append(option);
        }
        group->subQuestions.append(question);
    }
    // Two questions of three options make 1 + 2 + 6 = 9 objects. The cast gives QCOMPARE the same
    // type on both sides.
    QCOMPARE(g_liveNews.load() - before, long(1 + questions + questions * options));
    delete group;
    QCOMPARE(g_liveNews.load(), before);
    QCOMPARE(borrowed.queTypeId, 0);   // the borrowed type is untouched
}

QTEST_GUILESS_MAIN(TstRecords)
#include "tst_records.moc"
