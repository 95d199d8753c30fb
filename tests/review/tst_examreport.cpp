/*
 * Checks the report written for an exam paper in three places: the viewer's text, the counts in
 * its label and the record stored in ConfigTable. A test opens a fresh bank in the shared store,
 * builds questions by hand and passes them to a ViewReport; cleanup() closes the bank afterwards.
 * The bank must be open before questions are built, because their types are looked up in the
 * store. It already holds record 9, so the first report stored gets number 10.
 */
#include "MainQuestion.h"
#include "PaperPart.h"
#include "QuestionOption.h"
#include "QuestionType.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "SubQuestion.h"
#include "TempProgramFolder.h"
#include "TestStore.h"
#include "ViewReport.h"
#include "ViewerBank.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTextEdit>
#include <QtTest>

namespace {

QuestionType* typeOf(int id)
{
    // Starts as null so that the pointer is never left uninitialised if the lookup doesn't set it.
    // Nothing here deletes the type.
    QuestionType* type = nullptr;
    TestStore::shared()->getQueType(type, id);
    return type;
}

// One exam question wrapped as the exam room holds it.
MainQuestion* examQuestion(int groupId, int typeId, const QString& stem, const QString& text, int status,
                           const QString& userAnswer, const QStringList& options = {})
{
    // The caller takes over the group: Paper deletes those placed in its parts, and a plain list
    // has to be cleared with qDeleteAll.
    auto* group = new MainQuestion;
    group->groupId = groupId;
    group->queTypeId = typeId;
    group->queType = typeOf(typeId);
    group->publicQueText = stem;
    auto* question = new SubQuestion;
    question->queText = text;
    question->answer = QStringLiteral("A");
    question->userAnswer = userAnswer;
    // The expected counts below show how the values are read: 3 is right, 2 is wrong, and 0 and 1
    // both count as not done in a paper's report.
    question->userStatus = status;
    for (const QString& option : options) {
        auto* o = new QuestionOption;
        // The first character is the option's name and the rest its text: "A甲" gives "A" and "甲".
        o->optName = option.left(1);
        o->optText = option.mid(1);
        question->options << o;
    }
    group->subQuestions << question;
    return group;
}

// Owns the parts and their groups, so they are freed even when a failed QCOMPARE leaves the test
// early. It must outlive the calls that are given its parts.
struct Paper
{
    QList<PaperPart*> parts;
    ~Paper()
    {
        for (PaperPart* part : parts) {
            qDeleteAll(part->groups);
            delete part;
        }
    }
    // The list holds pointers, so a part returned earlier stays valid when more are added.
    PaperPart* add()
    {
        parts << new PaperPart;
        return parts.last();
    }
};

QString textOf(ViewReport& viewer)
{
    // Plain text shows what a reader sees: markup that took effect is gone, while escaped markup
    // appears as typed.
    return viewer.findChild<QTextEdit*>(QStringLiteral("textEdit"))->toPlainText();
}

QString labelOf(ViewReport& viewer)
{
    // text() returns the label's source, so the font tags around the counts are part of the
    // comparison.
    return viewer.findChild<QLabel*>(QStringLiteral("label"))->text();
}

} // namespace

class TestExamReport : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { TestStore::shared()->closeDB(); }

    void twoPartPaperIsWrittenCountedAndStored()
    {
        TempProgramFolder folder;
        QVERIFY(ViewerBank::open(folder.path()));
        Paper paper;
        PaperPart* first = paper.add();
        first->groups << examQuestion(1, 1, QString(), QStringLiteral("题一<x>"), 3, QStringLiteral("A"),
                                      {QStringLiteral("A甲"), QStringLiteral("B乙<y>")})
                      << examQuestion(2, 1, QString(), QStringLiteral("题二"), 2, QStringLiteral("B"));
        PaperPart* second = paper.add();
        // Both entries carry group id 7 and the same stem, like two questions of one group.
        second->groups << examQuestion(7, 3, QStringLiteral("共用<题干>"), QStringLiteral("组一"), 1, QString())
                       << examQuestion(7, 3, QStringLiteral("共用<题干>"), QStringLiteral("组二"), 0, QString());

        ViewReport viewer(*TestStore::shared());
        viewer.showTalkExamReport(paper.parts, 1);

        // The shared stem appears once, before the first of its two questions, and numbering
        // starts again at (1) in the second part. Angle brackets in stems, questions and options
        // come out as full-width characters. The empty strings are blank lines.
        const QString expected = QStringList{
            QStringLiteral("A1说明"),
            QString(), QString(),
            QStringLiteral("\t(1) 题一＜x＞"),
            QStringLiteral("\t\tA.甲"), QString(),
            QStringLiteral("\t\tB.乙＜y＞"), QString(),
            QStringLiteral("\t\t正确答案：A 您的答案：A"), QString(),
            QString(), QString(),
            QStringLiteral("\t(2) 题二"),
            QStringLiteral("\t\t正确答案：A 您的答案：B"), QString(),
            QStringLiteral("A3说明"),
            QString(), QStringLiteral("共用＜题干＞"),
            QStringLiteral("\t(1) 组一"),
            QStringLiteral("\t\t正确答案：A 您的答案："), QString(),
            QStringLiteral("\t(2) 组二"),
            QStringLiteral("\t\t正确答案：A 您的答案："), QString(),
        }.join(QLatin1Char('\n'));
        QCOMPARE(textOf(viewer), expected);
        // The four statuses 3, 2, 1 and 0 give one right, one wrong and two not done.
        QCOMPARE(labelOf(viewer),
                 QStringLiteral("\t总题：4题  正确：1题  错误：<font color=\"#FF0000\">1</font>题 "
                                "未做:<font color=\"#FF0000\">2</font>题  "));

        // The stored record follows the highest number as a number (9 -> 10),
        // never the exam-date row's empty V5.
        QCOMPARE(ViewerBank::examRecords(*TestStore::shared()), (QStringList{QStringLiteral("9|1|5/3/1"), QStringLiteral("10|1|4/1/2")}));
        QList<ExamRecordRow> listed;
        QCOMPARE(TestStore::shared()->selectExamRecords(listed, 1), 0);
        QCOMPARE(listed.size(), 2);
        // This list has the higher number first, the reverse of examRecords(). The new record's
        // V4, 4/1/2, is total, right and not done.
        QCOMPARE(listed.first().number, QStringLiteral("10"));
        QVERIFY(listed.first().storedAt.isValid());
        QVERIFY(ViewerBank::examReport(*TestStore::shared(), 10).contains(QStringLiteral("共用＜题干＞")));
    }

    void userAnswerIsShownAndStoredLiterally()
    {
        TempProgramFolder folder;
        QVERIFY(ViewerBank::open(folder.path()));
        Paper paper;
        paper.add()->groups << examQuestion(1, 1, QString(), QStringLiteral("问"), 2,
                                            QStringLiteral("<b>粗</b><img src=\"x.png\">"));
        ViewReport viewer(*TestStore::shared());
        viewer.showTalkExamReport(paper.parts, 0);
        // Unlike the question's text, the user's answer keeps its ordinary angle brackets here, so
        // it has to be escaped rather than rewritten.
        QVERIFY(textOf(viewer).contains(QStringLiteral("您的答案：<b>粗</b><img src=\"x.png\">")));

        const QString stored = ViewerBank::examReport(*TestStore::shared(), 10);
        // The report is stored as HTML, so the typed tags must be saved as entities. A raw <b> or
        // a closing x.png"> in it would mean that the answer had become markup.
        QVERIFY(stored.contains(QStringLiteral("&lt;b&gt;粗&lt;/b&gt;")));
        QVERIFY(!stored.contains(QStringLiteral("<b>")));
        QVERIFY(!stored.contains(QStringLiteral("x.png\">")));
        // Reading the stored HTML back must give the answer exactly as it was typed.
        QTextDocument reread;
        reread.setHtml(stored);
        QVERIFY(reread.toPlainText().contains(QStringLiteral("<b>粗</b>")));
    }

    void modesDecideWhatIsStored_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("records");
        // Mode 0 is stored even when nothing was answered: statuses 0 and 1 are both not done,
        // hence 2/0/2. Modes 2 and 7 leave just the bank's own record.
        QTest::newRow("dialogue, nothing answered") << 0 << QStringList{"9|1|5/3/1", "10|0|2/0/2"};
        QTest::newRow("predicted paper") << 2 << QStringList{"9|1|5/3/1"};
        QTest::newRow("unknown mode") << 7 << QStringList{"9|1|5/3/1"};
    }

    void modesDecideWhatIsStored()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, records);
        TempProgramFolder folder;
        QVERIFY(ViewerBank::open(folder.path()));
        Paper paper;
        paper.add()->groups << examQuestion(1, 1, QString(), QStringLiteral("一"), 0, QString())
                            << examQuestion(2, 1, QString(), QStringLiteral("二"), 1, QString());
        ViewReport viewer(*TestStore::shared());
        viewer.showTalkExamReport(paper.parts, mode);
        QCOMPARE(ViewerBank::examRecords(*TestStore::shared()), records);
        // The text is written whatever the mode; the mode only decides about storing.
        QVERIFY(textOf(viewer).contains(QStringLiteral("\t(2) 二")));
    }

    void oddGroupsNeitherCrashNorCount()
    {
        TempProgramFolder folder;
        QVERIFY(ViewerBank::open(folder.path()));
        Paper paper;
        PaperPart* part = paper.add();
        // A group without questions must take no number, add nothing to the counts and not bring
        // up its type's tip.
        auto* empty = new MainQuestion;
        empty->groupId = 3;
        empty->queTypeId = 1;
        empty->queType = typeOf(1);
        // The bank has no type 99. The question is still reported, with an empty line where the
        // tip would be, and it counts as right.
        part->groups << empty << examQuestion(4, 99, QString(), QStringLiteral("无题型"), 3, QStringLiteral("A"));
        paper.add();   // a part without groups

        ViewReport viewer(*TestStore::shared());
        viewer.showTalkExamReport(paper.parts, 1);
        QCOMPARE(textOf(viewer), QStringLiteral("\n\n\t(1) 无题型\n\t\t正确答案：A 您的答案：A\n"));
        // Only the question of group 4 is counted, so the record reads 1/1/0.
        QCOMPARE(ViewerBank::examRecords(*TestStore::shared()).last(), QStringLiteral("10|1|1/1/0"));

        ViewReport emptyPaper(*TestStore::shared());
        // An empty paper in mode 0 still makes a record, numbered 11 after the one above, with
        // zero counts.
        emptyPaper.showTalkExamReport({}, 0);
        QCOMPARE(ViewerBank::examRecords(*TestStore::shared()).last(), QStringLiteral("11|0|0/0/0"));
    }

    void failedInsertIsReported()
    {
        TempProgramFolder folder;
        QVERIFY(ViewerBank::open(folder.path()));
        QVERIFY(ViewerBank::exec(*TestStore::shared(), QStringLiteral("drop table ConfigTable")));
        ViewReport viewer(*TestStore::shared());
        // With the table gone, mode 1 tries to insert and returns -1. Mode 2 stores nothing, so it
        // returns 0 and never meets the missing table.
        QCOMPARE(viewer.saveExamRecord(1), -1);
        QCOMPARE(viewer.saveExamRecord(2), 0);
    }

    void earlierReportCountsRightAndWrongOnly()
    {
        TempProgramFolder folder;
        QVERIFY(ViewerBank::open(folder.path()));
        QList<MainQuestion*> groups{examQuestion(1, 1, QStringLiteral("干"), QStringLiteral("一"), 3, QStringLiteral("A")),
                                    examQuestion(2, 1, QString(), QStringLiteral("二"), 1, QStringLiteral("<b>"),
                                                 {QStringLiteral("A甲")})};
        ViewReport viewer(*TestStore::shared());
        viewer.showExamReport(groups);
        // The groups are deleted before the checks, so the viewer's text and counts must not
        // depend on them any more.
        qDeleteAll(groups);
        // In this report the user's answer gets full-width brackets too, whereas
        // showTalkExamReport() keeps the ordinary ones.
        QCOMPARE(textOf(viewer), QStringLiteral("A1说明\n干\n\t(1) 一\n\t\t正确答案：A 您的答案：A\n\n\n"
                                                "\t(2) 二\n\t\tA.甲\n\t\t正确答案：A 您的答案：＜b＞\n"));
        // Whatever is not right counts as wrong here: the second question has status 1, which a
        // paper's report would list as not done.
        QCOMPARE(labelOf(viewer), QStringLiteral("\t 总题：2题  正确：1题  错误：<font color=\"#FF0000\">1</font>题  "));
        // For the same reason the last figure of the stored 2/1/0 is 0.
        QCOMPARE(ViewerBank::examRecords(*TestStore::shared()).last(), QStringLiteral("10|1|2/1/0"));
    }
};

QTEST_MAIN(TestExamReport)
#include "tst_examreport.moc"
