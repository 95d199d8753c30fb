/*
 * Tests the exam's rules without showing a window: how questions are numbered, which parts a paper
 * gets and in what order, which moves between questions are allowed, the clock, the grading and
 * the notices on unanswered questions and short papers. Most tests come in pairs, where a function
 * ending in _data fills a table and the one of the same name runs once per row. The helpers at the
 * top build small papers from raw pointers, and each test that holds parts passes them to
 * freeParts at its end. Rule tests compare the decision together with its exact notice.
 */
#include "ExamClock.h"
#include "ExamGrading.h"
#include "ExamRules.h"
#include "LabelForm.h"
#include "MainQuestion.h"
#include "PaperAssembly.h"
#include "PaperNumbering.h"
#include "PaperPart.h"
#include "PaperShortfall.h"
#include "QuestionType.h"
#include "SubQuestion.h"

#include <QtTest>

#include <memory>

namespace {

// Numbers singles[0] single questions, then each list of group ids, then
// singles[1] single questions.
QStringList numberLists(const QList<QList<int>>& groupLists, const QList<int>& singles)
{
    // One numbering object serves the whole call, because the whole-number count runs on through
    // singles and groups alike; each call starts again at 1.
    PaperNumbering numbering;
    QStringList numbers;
    // value() gives 0 for a missing entry, so a list of one number means no singles after the
    // groups.
    for (int i = 0; i < singles.value(0); ++i)
        numbers << numbering.nextSingle();
    for (const QList<int>& list : groupLists)
        numbers << numbering.nextGroupList(list);
    for (int i = 0; i < singles.value(1); ++i)
        numbers << numbering.nextSingle();
    return numbers;
}

QList<int> typesOf(const QList<PaperPart*>& parts)
{
    QList<int> types;
    for (const PaperPart* p : parts)
        types << p->queTypeId;
    return types;
}

// The caller owns the part. Without a name it is called "T" and its type, such as "T3", which the
// shortfall notices below expect.
PaperPart* part(int type, int count = 1, const QString& name = QString())
{
    auto* p = new PaperPart;
    p->queTypeId = type;
    p->count = count;
    p->name = name.isEmpty() ? QStringLiteral("T%1").arg(type) : name;
    p->memo = QStringLiteral("memo %1").arg(type);
    return p;
}

// A part holding one question per answer status.
PaperPart* answeredPart(const QList<int>& statuses)
{
    // Each status gets a group of its own with a single question, so the part's count, its groups
    // and its questions all have the same number.
    PaperPart* p = part(1, statuses.size());
    for (int status : statuses) {
        auto* g = new MainQuestion;
        auto* q = new SubQuestion;
        q->userStatus = status;
        g->subQuestions << q;
        p->groups << g;
    }
    return p;
}

// The groups go first because the part holds the only list of them. Clearing at the end leaves the
// caller no dangling pointers.
void freeParts(QList<PaperPart*>& parts)
{
    for (PaperPart* p : parts) {
        qDeleteAll(p->groups);
        delete p;
    }
    parts.clear();
}

} // namespace

// Lets the enum be a table column and be read by QFETCH. The macro has to stand outside any
// namespace and before the first use of the type.
Q_DECLARE_METATYPE(ExamRules::Action)

class TstExamLogic : public QObject
{
    Q_OBJECT

private slots:
    void numbering_data();
    void numbering();
    void shortNumber_data();
    void shortNumber();
    void dialogueParts_data();
    void dialogueParts();
    void missingTypeNamedById();
    void mockPartsCopyUsableRows();
    void predictedOrder_data();
    void predictedOrder();
    void selectRules_data();
    void selectRules();
    void moveRules_data();
    void moveRules();
    void clockTexts_data();
    void clockTexts();
    void grading();
    void submitQuestion_data();
    void submitQuestion();
    void refusedEntryNamesUnfinishedPart_data();
    void refusedEntryNamesUnfinishedPart();
    void shortPartsAreNamed_data();
    void shortPartsAreNamed();
};

void TstExamLogic::numbering_data()
{
    QTest::addColumn<QList<QList<int>>>("groups");
    QTest::addColumn<QList<int>>("singles");
    QTest::addColumn<QStringList>("expected");

    QStringList singles25;
    for (int i = 1; i <= 25; ++i)
        singles25 << QString::number(i);
    // The singles take 1 to 25. Within one list, the change of id from 7 to 9 starts the next
    // whole number and sets the fraction back to 01.
    QTest::newRow("25 singles, two groups of three in one list")
        << QList<QList<int>>{{7, 7, 7, 9, 9, 9}} << QList<int>{25}
        << singles25 + QStringList{"26.01", "26.02", "26.03", "27.01", "27.02", "27.03"};
    // A group of one still gets a fraction, "2.01", and uses up a whole number.
    QTest::newRow("one group per list, a group of one")
        << QList<QList<int>>{{7, 7, 7}, {8}, {9, 9}} << QList<int>{0}
        << QStringList{"1.01", "1.02", "1.03", "2.01", "3.01", "3.02"};
    // Ids are compared only within a list, so a second list starts a new number even when it
    // begins with the id the last one ended on.
    QTest::newRow("same group id in the next list starts a new number")
        << QList<QList<int>>{{7}, {7}} << QList<int>{0} << QStringList{"1.01", "2.01"};
    // One single before the group and two after: the group takes 2, and the singles go on with 3
    // and 4.
    QTest::newRow("singles after groups take the next whole number")
        << QList<QList<int>>{{4, 4}} << QList<int>{1, 2} << QStringList{"1", "2.01", "2.02", "3", "4"};

    // Large groups count on with integers: nothing drifts.
    QList<int> big;
    for (int i = 0; i < 120; ++i)
        big << 5;
    QStringList bigNumbers;
    // The fraction is padded to at least two digits, not cut to two: 1 gives "01" and 120 stays
    // "120".
    for (int i = 1; i <= 120; ++i)
        bigNumbers << QStringLiteral("%1.%2").arg(1000).arg(i, 2, 10, QLatin1Char('0'));
    QStringList singles999;
    for (int i = 1; i <= 999; ++i)
        singles999 << QString::number(i);
    // After 999 singles the group is number 1000 and runs from "1000.01" to "1000.120".
    QTest::newRow("a group of 120 after 999 singles")
        << QList<QList<int>>{big} << QList<int>{999} << singles999 + bigNumbers;
}

void TstExamLogic::numbering()
{
    QFETCH(QList<QList<int>>, groups);
    QFETCH(QList<int>, singles);
    QFETCH(QStringList, expected);
    QCOMPARE(numberLists(groups, singles), expected);
}

void TstExamLogic::shortNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("shown");
    // Only a zero that pads a one-digit fraction goes. "13.10" and "2.100" keep theirs, or
    // questions 1 and 10 of a group would look the same.
    QTest::newRow("one-digit fraction") << "13.01" << "13.1";
    QTest::newRow("nine") << "13.09" << "13.9";
    QTest::newRow("two digits stay") << "13.10" << "13.10";
    QTest::newRow("whole number") << "7" << "7";
    QTest::newRow("three digits") << "2.100" << "2.100";
}

void TstExamLogic::shortNumber()
{
    QFETCH(QString, number);
    QFETCH(QString, shown);
    QCOMPARE(LabelForm::shortNumber(number), shown);
}

void TstExamLogic::dialogueParts_data()
{
    // The kind picks the set of parts and their counts; hasType4 decides whether the case part is
    // of type 4 or of type 3.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("hasType4");
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("kind 0") << 0 << true << QList<int>{6, 4} << QList<int>{25, 8}
                            << QStringList{"多选题(X型题)", "案例分析题(A4型题)"};
    QTest::newRow("kind 1 without type 4") << 1 << false << QList<int>{1, 6, 3} << QList<int>{25, 15, 7}
                                           << QStringList{"单项选择题(A1型题)", "多选题(X型题)", "案例分析题(A3型题)"};
    QTest::newRow("kind 2") << 2 << true << QList<int>{1, 7, 4} << QList<int>{60, 10, 8}
                            << QStringList{"单项选择题(A1型题)", "配伍题(B1型题)", "案例分析题(A4型题)"};
    // A kind without a set of its own gives an empty list, not a default paper.
    QTest::newRow("kind 3 has no parts") << 3 << true << QList<int>{} << QList<int>{} << QStringList{};
}

void TstExamLogic::dialogueParts()
{
    QFETCH(int, kind);
    QFETCH(bool, hasType4);
    QFETCH(QList<int>, types);
    QFETCH(QList<int>, counts);
    QFETCH(QStringList, names);

    // Only the bracketed half of a part's name comes from here: "X型题" ends up in "多选题(X型题)".
    const QMap<int, QString> typeNames{{1, "A1型题"}, {3, "A3型题"}, {4, "A4型题"}, {6, "X型题"}, {7, "B1型题"}};
    QList<std::shared_ptr<QuestionType>> map;
    for (auto it = typeNames.begin(); it != typeNames.end(); ++it) {
        auto t = std::make_shared<QuestionType>();
        t->queTypeId = it.key();
        t->queTypeName = it.value();
        t->memo = QStringLiteral("说明%1").arg(it.key());
        map << t;
    }
    // The lookup hands out plain pointers, which stay valid because the shared pointers in the map
    // outlive the call.
    QList<PaperPart*> parts = PaperAssembly::dialogueParts(kind, hasType4, [&](int id) -> const QuestionType* {
        for (const auto& t : map) {
            if (t->queTypeId == id)
                return t.get();
        }
        return nullptr;
    });
    QCOMPARE(typesOf(parts), types);
    QList<int> gotCounts;
    QStringList gotNames;
    for (const PaperPart* p : parts) {
        gotCounts << p->count;
        gotNames << p->name;
        // The memo has to come from the type the part itself names, which shows that the lookup
        // was asked for the right id.
        QCOMPARE(p->memo, QStringLiteral("说明%1").arg(p->queTypeId));
    }
    QCOMPARE(gotCounts, counts);
    QCOMPARE(gotNames, names);
    freeParts(parts);
}

void TstExamLogic::missingTypeNamedById()
{
    // When the lookup finds nothing the part is still made: its id stands in the brackets in place
    // of the type name, and the memo stays empty.
    QList<PaperPart*> parts = PaperAssembly::dialogueParts(0, false, [](int) { return nullptr; });
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts.at(0)->name, QStringLiteral("多选题(6)"));
    QCOMPARE(parts.at(1)->name, QStringLiteral("案例分析题(3)"));
    QVERIFY(parts.at(1)->memo.isEmpty());
    freeParts(parts);
}

void TstExamLogic::mockPartsCopyUsableRows()
{
    // Type 2 is left out for its count of 0 and type 3 because the predicate turns it down, so 1
    // and 6 remain in their old order.
    QList<PaperPart*> rows{part(1, 5, "A1"), part(2, 0, "A2"), part(3, 2, "A3"), part(6, 4, "X")};
    // Type 3 has no group in the bank.
    QList<PaperPart*> parts = PaperAssembly::mockParts(rows, [](int type) { return type != 3; });
    QCOMPARE(typesOf(parts), (QList<int>{1, 6}));
    QCOMPARE(parts.at(1)->count, 4);
    QCOMPARE(parts.at(1)->name, QStringLiteral("X"));
    QCOMPARE(parts.at(1)->memo, QStringLiteral("memo 6"));
    // Copies: the rows stay as they were and are not shared.
    QVERIFY(parts.at(0) != rows.at(0));
    // A group added to the copy must not show up in the row. If both held it, the two freeParts
    // calls would delete it twice.
    parts.at(0)->groups << new MainQuestion;
    QVERIFY(rows.at(0)->groups.isEmpty());
    freeParts(parts);
    freeParts(rows);
}

void TstExamLogic::predictedOrder_data()
{
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("1 3 4") << QList<int>{1, 3, 4} << QList<int>{1, 4, 3};
    // The result equals letting each part of type 3 or 4 in turn trade places with the last one: 3
    // swaps with 7 and gives 1 2 7 4 6 3, then 4 swaps with 3 and gives 1 2 7 3 6 4.
    QTest::newRow("six types") << QList<int>{1, 2, 3, 4, 6, 7} << QList<int>{1, 2, 7, 3, 6, 4};
    QTest::newRow("case type last") << QList<int>{1, 4} << QList<int>{1, 4};
    QTest::newRow("only a case type") << QList<int>{3} << QList<int>{3};
    QTest::newRow("none") << QList<int>{} << QList<int>{};
}

void TstExamLogic::predictedOrder()
{
    QFETCH(QList<int>, types);
    QFETCH(QList<int>, expected);
    QList<PaperPart*> parts;
    for (int t : types)
        parts << part(t);
    // The list is reordered in place, so the same pointers are freed afterwards.
    PaperAssembly::reorderPredicted(parts);
    QCOMPARE(typesOf(parts), expected);
    freeParts(parts);
}

void TstExamLogic::selectRules_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("partType");
    // Answers are stored with a blank before each letter, as in " A C", so the rules have to count
    // letters and not the string's length.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("highest");
    QTest::addColumn<bool>("submitted");
    QTest::addColumn<int>("targetPart");
    QTest::addColumn<int>("targetIndex");
    QTest::addColumn<ExamRules::Action>("action");
    QTest::addColumn<QString>("notice");

    const QString multi = QStringLiteral("当前题型为多选题，必须选择两个及以上或者不选才能进入下一题。");
    // Parts of five questions; part 1 and later are open for case rules.
    QTest::newRow("same part") << 0 << 1 << 1 << "" << 0 << false << 0 << 4 << ExamRules::Show << "";
    // Moving to a later part is never done outright: the decision is EnterPart, which leaves it to
    // the caller to ask first.
    QTest::newRow("later part asks to enter") << 0 << 4 << 1 << " A" << 0 << false << 1 << 0 << ExamRules::EnterPart << "";
    QTest::newRow("earlier part refused") << 1 << 2 << 1 << " A" << 1 << false << 0 << 3 << ExamRules::Refuse
                                          << ExamRules::kNoWayBack;
    // A multiple-choice question, type 6, may be left with no letter or with two or more, but not
    // with exactly one.
    QTest::newRow("one letter, stored with blanks") << 0 << 1 << 6 << " B" << 0 << false << 0 << 2 << ExamRules::Refuse
                                                     << multi;
    QTest::newRow("two letters pass") << 0 << 1 << 6 << " A C" << 0 << false << 0 << 2 << ExamRules::Show << "";
    QTest::newRow("no letter passes") << 0 << 1 << 6 << "" << 0 << false << 0 << 2 << ExamRules::Show << "";
    // Index 4 is the last of five questions, and the one-letter rule does not hold the candidate
    // there.
    QTest::newRow("one letter at the part's end passes") << 0 << 4 << 6 << " B" << 0 << false << 0 << 0
                                                         << ExamRules::Show << "";
    // Types 3 and 4 are the case types: the question shown must be answered before another one of
    // its part can be opened.
    QTest::newRow("case unanswered") << 1 << 2 << 4 << "" << 1 << false << 1 << 3 << ExamRules::Refuse
                                     << "当前题型为不可回退,不能进入该题。";
    // Going from index 2 to 4 would pass over question 3, so it is refused although the current
    // question is answered.
    QTest::newRow("case two ahead") << 1 << 2 << 3 << " A" << 1 << false << 1 << 4 << ExamRules::Refuse
                                    << "前面还有未答的题，不能进入该题!";
    QTest::newRow("case one ahead") << 1 << 2 << 4 << " A" << 1 << false << 1 << 3 << ExamRules::Show << "";
    // The case rules do not bind in part 0, so even an unanswered question can be left for one two
    // places on.
    QTest::newRow("case in the first part is free") << 0 << 2 << 4 << "" << 0 << false << 0 << 4 << ExamRules::Show
                                                    << "";
    // They do not bind at index 0 either, so an unanswered first question can be left for index 3.
    QTest::newRow("case from its first question is free") << 1 << 0 << 4 << "" << 1 << false << 1 << 3
                                                           << ExamRules::Show << "";
    // The move goes back two parts and leaves a lone letter behind, each a reason to refuse before
    // submission.
    QTest::newRow("after submission anything goes") << 2 << 2 << 6 << " B" << 2 << true << 0 << 0 << ExamRules::Show
                                                    << "";
}

void TstExamLogic::selectRules()
{
    QFETCH(int, part);
    QFETCH(int, index);
    QFETCH(int, partType);
    QFETCH(QString, answer);
    QFETCH(int, highest);
    QFETCH(bool, submitted);
    QFETCH(int, targetPart);
    QFETCH(int, targetIndex);
    QFETCH(ExamRules::Action, action);
    QFETCH(QString, notice);
    ExamRules::Position at;
    at.part = part;
    at.index = index;
    // Part size and part count are the same for each row, so index 4 is a part's last question and
    // part 2 the paper's last part.
    at.partSize = 5;
    at.partType = partType;
    at.answer = answer;
    at.partCount = 3;
    at.highestEntered = highest;
    at.submitted = submitted;
    const ExamRules::Decision d = ExamRules::select(at, targetPart, targetIndex);
    QCOMPARE(d.action, action);
    // In these rows a notice goes with Refuse and no other action, so the comparison also catches
    // a stray text on an allowed move.
    QCOMPARE(d.notice, notice);
}

void TstExamLogic::moveRules_data()
{
    // Chooses between the two functions under test: true calls next, false calls previous.
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("partType");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("highest");
    QTest::addColumn<bool>("submitted");
    QTest::addColumn<ExamRules::Action>("action");
    QTest::addColumn<QString>("notice");

    QTest::newRow("next within part") << true << 0 << 0 << 1 << "" << 0 << false << ExamRules::ShowNext << "";
    QTest::newRow("next, one letter") << true << 0 << 0 << 6 << " A" << 0 << false << ExamRules::Refuse
                                      << "当前题型为多选题，必须选择两个及以上或者不选才能进入下一题。";
    // Unlike a jump by the answer card, the step forward is held back even from a case part's
    // first question.
    QTest::newRow("next, case unanswered") << true << 1 << 0 << 3 << "" << 1 << false << ExamRules::Refuse
                                           << "当前题型为不可回退，此题还未答，不能进入下一题";
    QTest::newRow("next at a part's end enters") << true << 0 << 4 << 1 << "" << 0 << false << ExamRules::EnterPart
                                                 << "";
    // Index 4 in part 2 is the end of the paper, so the next step is handing it in.
    QTest::newRow("next at the paper's end submits") << true << 2 << 4 << 1 << "" << 2 << false << ExamRules::Submit
                                                     << "";
    QTest::newRow("submitted: paper's end does nothing") << true << 2 << 4 << 1 << "" << 2 << true
                                                         << ExamRules::Nothing << "";
    // Once submitted, the next part opens at its first question without the step of entering it.
    QTest::newRow("submitted: next part shown") << true << 0 << 4 << 4 << "" << 2 << true
                                                << ExamRules::ShowNextPartFirst << "";
    QTest::newRow("previous within part") << false << 0 << 3 << 1 << "" << 0 << false << ExamRules::ShowPrevious
                                          << "";
    // The letter stands here without its usual blank and must still count as exactly one.
    QTest::newRow("previous, one letter") << false << 0 << 3 << 6 << "B" << 0 << false << ExamRules::Refuse
                                          << "当前题型为多选题，必须选择两个及以上或者不选才能进入上一题。";
    // Answering does not open the way back: in a case part the step to the previous question is
    // refused either way.
    QTest::newRow("previous in a case part") << false << 1 << 3 << 4 << " A" << 1 << false << ExamRules::Refuse
                                             << "当前题型为不可回退，不能返回上一题";
    QTest::newRow("previous at the first question") << false << 0 << 0 << 1 << "" << 0 << false << ExamRules::Nothing
                                                    << "";
    // At a part's first question the rule does not refuse by itself but returns a request for the
    // part before.
    QTest::newRow("previous into the part before") << false << 1 << 0 << 1 << "" << 1 << false
                                                   << ExamRules::RequestPreviousPart << "";
    QTest::newRow("submitted: previous in a case part") << false << 1 << 3 << 4 << "" << 1 << true
                                                        << ExamRules::ShowPrevious << "";
}

void TstExamLogic::moveRules()
{
    QFETCH(bool, forward);
    QFETCH(int, part);
    QFETCH(int, index);
    QFETCH(int, partType);
    QFETCH(QString, answer);
    QFETCH(int, highest);
    QFETCH(bool, submitted);
    QFETCH(ExamRules::Action, action);
    QFETCH(QString, notice);
    ExamRules::Position at;
    at.part = part;
    at.index = index;
    at.partSize = 5;
    at.partType = partType;
    at.answer = answer;
    at.partCount = 3;
    at.highestEntered = highest;
    at.submitted = submitted;
    const ExamRules::Decision d = forward ? ExamRules::next(at) : ExamRules::previous(at);
    QCOMPARE(d.action, action);
    QCOMPARE(d.notice, notice);
}

void TstExamLogic::clockTexts_data()
{
    QTest::addColumn<int>("kind");
    // One tick is one second, so 3599 ticks read 00:59:59 and one more turns the hour.
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("timeUp");
    QTest::newRow("start") << 0 << 0 << "考试时间：02:00:00      已用时间：00:00:00" << false;
    QTest::newRow("1") << 0 << 1 << "考试时间：02:00:00      已用时间：00:00:01" << false;
    QTest::newRow("59:59") << 1 << 3599 << "考试时间：02:00:00      已用时间：00:59:59" << false;
    QTest::newRow("3600") << 0 << 3600 << "考试时间：02:00:00      已用时间：01:00:00" << false;
    // 7200 ticks are the full two hours, and time is up on that very tick, not on the one after
    // it.
    QTest::newRow("7200") << 0 << 7200 << "考试时间：02:00:00      已用时间：02:00:00" << true;
    QTest::newRow("kind 2, 1") << 2 << 1 << "考试时间：01:30:00      已用时间：00:00:01" << false;
    // Kind 2 has a shorter exam: 90 minutes, or 5400 ticks.
    QTest::newRow("kind 2, 5400") << 2 << 5400 << "考试时间：01:30:00      已用时间：01:30:00" << true;
}

void TstExamLogic::clockTexts()
{
    QFETCH(int, kind);
    QFETCH(int, ticks);
    QFETCH(QString, text);
    QFETCH(bool, timeUp);
    ExamClock clock(kind);
    bool up = false;
    for (int i = 0; i < ticks; ++i) {
        // Checked ahead of each tick, so a clock that reports the end one tick early fails here.
        // With no ticks the loop is skipped and up stays false.
        QVERIFY(!up);
        up = clock.tick();
    }
    QCOMPARE(clock.text(), text);
    QCOMPARE(up, timeUp);
    QCOMPARE(clock.remainingSeconds(), clock.totalSeconds() - ticks);
}

void TstExamLogic::grading()
{
    // Grading counts 3 as right, 2 as wrong, and both 0 and 1 as not answered. The statuses 3 2 0
    // 1 and 3 3 give three right, one wrong and two unanswered.
    QList<PaperPart*> parts{answeredPart({3, 2, 0, 1}), answeredPart({3, 3})};
    const ExamGrading::Counts counts = ExamGrading::grade(parts);
    QCOMPARE(counts.right, 3);
    QCOMPARE(counts.wrong, 1);
    QCOMPARE(counts.notAnswered, 2);
    // This count leaves out just the status 0, so the question with status 1 is included: 6 - 1 =
    // 5, against the four that grading calls right or wrong.
    QCOMPARE(ExamGrading::answeredCount(parts), 5);
    QCOMPARE(ExamGrading::questionCount(parts), 6);
    QCOMPARE(ExamGrading::resultText(counts), QStringLiteral("本次共[6]题\n正确: 3题  错误: 1题  未答: 2题"));
    // Card states are numbered differently from statuses: right 3 becomes 2, wrong 2 becomes 1,
    // and the two unanswered statuses become 0.
    QCOMPARE(ExamGrading::gradedCardState(3), 2);
    QCOMPARE(ExamGrading::gradedCardState(2), 1);
    QCOMPARE(ExamGrading::gradedCardState(1), 0);
    QCOMPARE(ExamGrading::gradedCardState(0), 0);
    QCOMPARE(ExamGrading::progressText(6, 5), QStringLiteral("试题总数：6题      已答：5题"));
    freeParts(parts);
}

void TstExamLogic::submitQuestion_data()
{
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("text");
    // With nothing open the plain question is asked, without empty brackets.
    QTest::newRow("all answered") << QStringList{} << "您确定要提交试卷吗?";
    // The numbers are joined by a comma and a blank, and 项 follows only the last one, inside the
    // brackets.
    QTest::newRow("3, 5, 7") << QStringList{"3", "5", "7"} << "您有[3, 5, 7项]没有选择答案.确定要提交试卷吗?";
    QTest::newRow("one") << QStringList{"5"} << "您有[5项]没有选择答案.确定要提交试卷吗?";
    QTest::newRow("group numbers last") << QStringList{"12", "30.2", "30.3"}
                                        << "您有[12, 30.2, 30.3项]没有选择答案.确定要提交试卷吗?";
}

void TstExamLogic::submitQuestion()
{
    QFETCH(QStringList, numbers);
    QFETCH(QString, text);
    QCOMPARE(ExamGrading::submitQuestion(numbers), text);
}

void TstExamLogic::refusedEntryNamesUnfinishedPart_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("target");
    // One flag for each part before the target, so the list is as long as the target's index.
    QTest::addColumn<QList<bool>>("unfinished");
    QTest::addColumn<bool>("currentUnanswered");
    // The index of the part to name in the refusal, or -1 when nothing stands in the way.
    QTest::addColumn<int>("named");

    QTest::newRow("next part, all done") << 0 << 1 << QList<bool>{false} << false << -1;
    QTest::newRow("next part, a grey number") << 0 << 1 << QList<bool>{true} << false << 0;
    // The question on screen counts separately: its part is named even though its flag says
    // finished.
    QTest::newRow("next part, shown question open") << 0 << 1 << QList<bool>{false} << true << 0;
    // Two parts ahead from an open part: the candidate's own part is named,
    // not the untouched one between.
    QTest::newRow("two ahead from an open part") << 0 << 2 << QList<bool>{true, true} << false << 0;
    QTest::newRow("two ahead, shown question open") << 0 << 2 << QList<bool>{false, true} << true << 0;
    QTest::newRow("two ahead from a finished part") << 0 << 2 << QList<bool>{false, true} << false << 1;
    // The search starts at part 1 and stops before part 4, and the first unfinished part it meets
    // is 2.
    QTest::newRow("three ahead from the second part") << 1 << 4 << QList<bool>{false, false, true, true} << false << 2;
    // Parts 0 and 1 are unfinished too, but they lie before the current one and are passed over.
    QTest::newRow("earlier parts are not named") << 2 << 3 << QList<bool>{true, true, true} << false << 2;
    // Part 0 has none before it, so even an open question names nothing.
    QTest::newRow("first part is never entered") << 0 << 0 << QList<bool>{} << true << -1;
}

void TstExamLogic::refusedEntryNamesUnfinishedPart()
{
    QFETCH(int, current);
    QFETCH(int, target);
    QFETCH(QList<bool>, unfinished);
    QFETCH(bool, currentUnanswered);
    QFETCH(int, named);
    QCOMPARE(ExamRules::refusedEntryPart(current, target, unfinished, currentUnanswered), named);
}

void TstExamLogic::shortPartsAreNamed_data()
{
    // Per part: type, count asked, group ids drawn (0: a single question).
    QTest::addColumn<QList<QList<int>>>("parts");
    QTest::addColumn<QString>("note");
    const QString head = QStringLiteral("所选章节的题目不够，本试卷少于设置的题量：\n");
    // Type 3 asks for one group and gets three questions that share id 7, which is one group, so
    // nothing is short.
    QTest::newRow("everything drawn") << QList<QList<int>>{{1, 2, 0, 0}, {3, 1, 7, 7, 7}} << QString();
    QTest::newRow("more drawn than asked") << QList<QList<int>>{{1, 1, 0, 0}} << QString();
    // Only the short part gets a line; type 6 received the one question it asked for and is not
    // mentioned.
    QTest::newRow("fewer questions") << QList<QList<int>>{{1, 15, 0, 0, 0}, {6, 1, 0}}
                                     << head + QStringLiteral("T1：设置15题，实际3题");
    // Groups count once however many questions they bring.
    QTest::newRow("fewer groups") << QList<QList<int>>{{3, 3, 7, 7, 7, 9, 9}}
                                  << head + QStringLiteral("T3：设置3组，实际2组");
    // Lines follow the order of the paper. A part that drew nothing carries an extra remark, and
    // the unit is 组 for group types and 题 for the others.
    QTest::newRow("none of a type") << QList<QList<int>>{{1, 2, 0, 0}, {7, 2}, {2, 5, 0}}
                                    << head + QStringLiteral("T7：设置2组，实际0组（本试卷没有此题型）\nT2：设置5题，实际1题");
}

void TstExamLogic::shortPartsAreNamed()
{
    QFETCH(QList<QList<int>>, parts);
    QFETCH(QString, note);
    QList<PaperPart*> paper;
    for (const QList<int>& spec : parts) {
        // The first two numbers of a spec are type and count, so the drawn ids start at index 2; a
        // spec of just two numbers is a part that drew nothing.
        PaperPart* p = part(spec.at(0), spec.at(1));
        for (int i = 2; i < spec.size(); ++i) {
            // Each drawn question gets an entry of its own, and questions of one group share only
            // the id. Ids 7 7 7 9 9 are therefore five entries but two groups.
            auto* g = new MainQuestion;
            g->groupId = spec.at(i);
            g->subQuestions << new SubQuestion;
            p->groups << g;
        }
        paper << p;
    }
    // Decides whether a part is counted by distinct group ids or by single questions.
    const auto isGroup = [](int type) { return type == 3 || type == 4 || type == 7; };
    // When no part is short, the text must be wholly empty, without the heading line.
    QCOMPARE(PaperShortfall::text(PaperShortfall::lines(paper, isGroup)), note);
    freeParts(paper);
}

QTEST_MAIN(TstExamLogic)
#include "tst_examlogic.moc"
