/*
 * Checks the way of a question CSV into a bank and back out again. Small cases feed text straight
 * to CsvParser and QuestionImport and compare the problems they report by line; larger ones run
 * the tool's import and export commands in a temporary program folder. The banks made there are
 * read back through the shared store or through BankQuestions. Much of the second half concerns
 * question numbers: a later version of a bank has to keep the numbers of its questions, give new
 * ones higher numbers, and write nothing when it cannot tell which is which. Tests of a second
 * version therefore import the first one beforehand.
 */
#include "BankQuestions.h"
#include "BankToolRunner.h"
#include "ConfigFile.h"
#include "CsvParser.h"
#include "ExamOutlineData.h"
#include "MainQuestion.h"
#include "PredictedPaperRow.h"
#include "QuestionImport.h"
#include "QuestionOption.h"
#include "SectionRow.h"
#include "SqliteClass.h"
#include "StoreStatement.h"
#include "SubQuestion.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTextCodec>
#include <QtTest>

namespace {

// The 16 titles of the basic format: chapter, section, type, stem, options A to H, answer,
// explanation, group key and picture. Tests that need more columns replace the last title together
// with its line end, so the picture column must stay last.
const QByteArray kHeader = "章,节,题型,题干,A,B,C,D,E,F,G,H,答案,解析,组号,图片\n";

// A row of the question CSV from its filled columns; the rest stay empty.
QByteArray row(const QString& type, const QString& stem, const QStringList& options, const QString& answer,
               const QString& key = QString(), const QString& picture = QString(),
               const QString& section = QStringLiteral("第一节"))
{
    // The order must match kHeader. The chapter is fixed, so rows differ in place by their section
    // alone.
    QStringList fields{QStringLiteral("第一章"), section, type, stem};
    // Fills the eight option columns; value() gives an empty string past the end of the list. With
    // kFive, columns A to E are filled and F to H stay empty.
    for (int i = 0; i < 8; ++i)
        fields << options.value(i);
    fields << answer << QStringLiteral("解析") << key << picture;
    // Fields are joined without quoting. A caller whose text holds a comma or a line break has to
    // pass the quotes along, as groupsAndAnswers() does.
    return fields.join(QLatin1Char(',')).toUtf8() + '\n';
}

QStringList shown(const CsvParser& parser)
{
    QStringList out;
    for (const CsvParser::Record& record : parser.records())
        out << QString::number(record.line) + QLatin1Char(':') + record.fields.join(QLatin1Char('|'));
    return out;
}

QStringList shown(const QList<CsvParser::Problem>& problems)
{
    QStringList out;
    for (const CsvParser::Problem& problem : problems)
        out << QStringLiteral("line %1: %2").arg(problem.line).arg(problem.reason);
    return out;
}

// Reads a CSV body through both steps; the pictures that exist are "ok.png".
QStringList problemsOf(const QByteArray& csv, QuestionImport* import)
{
    // If parsing fails, the parser's problems are returned and the import is not touched.
    // Otherwise the result holds the import's problems, and an empty list means that the rows were
    // accepted.
    CsvParser parser;
    if (!parser.parse(csv))
        return shown(parser.problems());
    import->read(parser.records(), [](const QString& name) { return name == QLatin1String("ok.png"); });
    return shown(import->problems());
}

// Options for columns A to E, so E is the last valid answer letter and Z is not one.
const QStringList kFive{"甲", "乙", "丙", "丁", "戊"};

// Each question's number by its group's shared stem and its own text.
QHash<QString, int> numbersOf(const QString& bank)
{
    // A question without a shared stem gets a key that begins with the bar, such as "|新加的题". Texts
    // must differ within a bank, since a second insert under the same key replaces the first. A
    // bank that cannot be read is reported as a warning.
    BankQuestions questions;
    QString why;
    if (!BankQuestions::read(bank, ConfigFile::value(QStringLiteral("Data/DBKey")).toUtf8(), questions, &why))
        qWarning() << why;
    QHash<QString, int> numbers;
    for (const BankQuestions::Question& q : qAsConst(questions.questions))
        numbers.insert(q.sharedStem + QLatin1Char('|') + q.text, q.number);
    return numbers;
}

// The highest number the bank has given out, or -1 if it cannot be read. It can exceed the number
// of questions, because removed questions still count.
int topOf(const QString& bank)
{
    BankQuestions questions;
    QString why;
    return BankQuestions::read(bank, ConfigFile::value(QStringLiteral("Data/DBKey")).toUtf8(), questions, &why) ? questions.top : -1;
}

// Overwrites an existing file and returns false on a short write. It does not create folders, so
// the target's folder must exist.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What a student sees of a bank besides its questions, as the program's
// store reads it: the subject tree, the exam outline and the predicted
// papers with their questions.
QStringList contentsOf(const QString& bank)
{
    // Builds a list of plain strings so that two banks can be compared with one QCOMPARE and a
    // difference is readable. The bank's ordinary questions are left out, which lets an edited
    // question pass while the tree, outline and papers must stay equal.
    SqliteClass* store = TestStore::shared();
    QStringList shown;
    if (store->openDBWithKey(bank) != 2)
        return {QStringLiteral("cannot open %1").arg(bank)};
    QList<SectionRow> subjects;
    // Parent 0 yields the subjects; their cateId leads to the chapters and those to the sections.
    // A path is written at the third level, in the order the store returns, so a changed order
    // shows as a difference too.
    store->selectChildCate(subjects, 0);
    for (const SectionRow& subject : qAsConst(subjects)) {
        QList<SectionRow> chapters;
        store->selectChildCate(chapters, subject.cateId);
        for (const SectionRow& chapter : qAsConst(chapters)) {
            QList<SectionRow> sections;
            store->selectChildCate(sections, chapter.cateId);
            for (const SectionRow& section : qAsConst(sections))
                shown << subject.name + QLatin1Char('/') + chapter.name + QLatin1Char('/') + section.name;
        }
    }
    shown << QStringLiteral("outline entries: %1").arg(store->selectExamOutlineCount());
    QList<ExamOutlineData*> outline;
    store->selectExamOutline(outline, QStringLiteral("%"));
    for (const ExamOutlineData* entry : qAsConst(outline)) {
        QString content;
        // An entry's long content is fetched separately by its id and added to the same line.
        store->selectExamOutlineContent(content, entry->id);
        shown << entry->id + QLatin1Char('|') + entry->title + QLatin1Char('|') + entry->text + QLatin1Char('|') + content;
    }
    // selectExamOutline() hands over pointers to entries, which are released here after their text
    // has been copied.
    qDeleteAll(outline);
    for (const int level : {0, 1, 2}) {
        QList<PredictedPaperRow> papers;
        store->selectYtCate(papers, 0, level);
        for (const PredictedPaperRow& paper : qAsConst(papers))
            shown << QStringLiteral("paper of level %1: %2").arg(level).arg(paper.name);
    }
    // Closed first, since BankQuestions opens the same file itself.
    store->closeDB();
    BankQuestions papers;
    QString why;
    // With Papers the questions of the predicted papers are read in place of the ordinary ones. A
    // failure adds its reason to the list, so it shows up in the comparison.
    if (!BankQuestions::read(bank, ConfigFile::value(QStringLiteral("Data/DBKey")).toUtf8(), papers, &why, BankQuestions::Papers))
        shown << why;
    for (const BankQuestions::Question& q : qAsConst(papers.questions))
        shown << QString::number(q.number) + QLatin1Char('|') + q.contentKey();
    return shown;
}

// The example shipped with the sources, or an empty array if it cannot be read. Callers that go on
// to edit it depend on the exact texts inside.
QByteArray exampleCsv()
{
    QFile f(qEnvironmentVariable("KESTROVA_SOURCE_DIR") + QStringLiteral("/tools/bank/examples/questions.csv"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The slots that run the tool make a fresh TempProgramFolder, and with it a fresh key
// configuration, so bank versions such as v1 and v2 belong to one test run. The others work in
// memory.
class TstQuestionImport : public QObject
{
    Q_OBJECT

private slots:
    void csvRecords_data();
    void csvRecords();
    void csvProblems_data();
    void csvProblems();
    void badRows_data();
    void badRows();
    void groupsAndAnswers();
    void exampleOpensInTheStore();
    void shippedKeyIsWarnedOf();
    void refusedImportWritesNothing_data();
    void refusedImportWritesNothing();
    void hundredThousandRows();
    void numbersCarriedForward();
    void numbersThatCannotBeKept_data();
    void numbersThatCannotBeKept();
    void exportedBankKeepsNumbersWhenEdited();
    void nearTwinIsRefusedUnlessNew_data();
    void nearTwinIsRefusedUnlessNew();
    void exportedSampleKeepsItsOutlinePapersAndSubjects();
    void sideFileProblems_data();
    void sideFileProblems();
};

// Expected records have the form line:field|field, with the line on which the record starts.
void TstQuestionImport::csvRecords_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("records");
    QTest::newRow("plain") << QByteArray("a,b\nc,d\n") << QStringList{"1:a|b", "2:c|d"};
    QTest::newRow("no final line end") << QByteArray("a,b\nc,d") << QStringList{"1:a|b", "2:c|d"};
    // The three leading bytes are the UTF-8 byte order mark and must not end up in the first
    // title. The comma at the end of the second line makes a second, empty field.
    QTest::newRow("BOM and CRLF") << QByteArray("\xEF\xBB\xBF题,干\r\nc,\r\n") << QStringList{"1:题|干", "2:c|"};
    // Within quotes a comma is text and a doubled quote stands for one. The final three quotes are
    // therefore one literal quote followed by the closing one, which gives a,"b" as the first
    // field.
    QTest::newRow("quoted comma and quote") << QByteArray("\"a,\"\"b\"\"\",c\n") << QStringList{"1:a,\"b\"|c"};
    QTest::newRow("quoted newline counts lines") << QByteArray("\"x\ny\",z\r\nnext,1\n")
                                                  << QStringList{"1:x\ny|z", "3:next|1"};
    QTest::newRow("quoted CRLF kept as LF") << QByteArray("\"x\r\ny\"\r\n") << QStringList{"1:x\ny"};
    // Two commas separate three fields, even if none of them holds text.
    QTest::newRow("empty fields") << QByteArray(",,\n") << QStringList{"1:||"};
    QTest::newRow("empty quoted") << QByteArray("\"\",a\n") << QStringList{"1:|a"};
}

void TstQuestionImport::csvRecords()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, records);
    CsvParser parser;
    QVERIFY2(parser.parse(csv), qPrintable(shown(parser.problems()).join('\n')));
    QCOMPARE(shown(parser), records);
}

void TstQuestionImport::csvProblems_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("problems");   // beginnings of the reported lines
    QTest::newRow("unclosed quote names its first line")
        << QByteArray("a,b\n\"never closed,\nmore\n") << QStringList{"line 2: a quoted field is never closed"};
    QTest::newRow("text after closing quote") << QByteArray("ok\n\"a\"b,c\n") << QStringList{"line 2: text after a closing quote"};
    QTest::newRow("bare quote") << QByteArray("ok\nab\"c\n") << QStringList{"line 2: a quote inside an unquoted field"};
    const QByteArray gbk = QTextCodec::codecForName("GBK")->fromUnicode(QStringLiteral("第一章,题干"));
    QTest::newRow("GBK lines named") << QByteArray("章,节\nok,fine\n" + gbk + "\n好,好\n" + gbk + "\n")
                                     << QStringList{"line 3: not UTF-8", "line 5: not UTF-8"};
    // A row of several lines, all of them GBK: named once, by its first.
    const QByteArray gbkRow = QTextCodec::codecForName("GBK")->fromUnicode(QStringLiteral("第一章,\"题干\n第二行\n第三行\",解析"));
    QTest::newRow("GBK row of three lines") << QByteArray("章,节\n" + gbkRow + "\n" + gbkRow + "\n")
                                            << QStringList{"line 2: not UTF-8", "line 5: not UTF-8"};
    QTest::newRow("GBK past a broken quote") << QByteArray("a\n\"open\n" + gbk + "\n")
                                             << QStringList{"line 2: a quoted field is never closed", "line 3: not UTF-8"};
    // A character that starts with byte E7 takes three bytes in UTF-8; here the file ends after
    // two.
    QTest::newRow("cut UTF-8 sequence") << QByteArray("a\n\xE7\xAC") << QStringList{"line 2: not UTF-8"};
    // C0 AF spells a slash in two bytes where one is enough. UTF-8 forbids such longer forms, so a
    // strict decoder has to reject it.
    QTest::newRow("overlong form") << QByteArray("\xC0\xAF\n") << QStringList{"line 1: not UTF-8"};
}

void TstQuestionImport::csvProblems()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, problems);
    CsvParser parser;
    QVERIFY(!parser.parse(csv));
    const QStringList got = shown(parser.problems());
    // Sizes are compared first, so the loop below can index both lists. The expected texts are
    // beginnings, which leaves the advice at the end of a message free to change.
    QCOMPARE(got.size(), problems.size());
    for (int i = 0; i < got.size(); ++i)
        QVERIFY2(got.at(i).startsWith(problems.at(i)), qPrintable(got.at(i)));
}

void TstQuestionImport::badRows_data()
{
    QTest::addColumn<QByteArray>("body");        // rows after the titles (line 2 on)
    QTest::addColumn<QStringList>("problems");   // parts of the reported lines, in order
    const QByteArray a1 = row("A1型题", "题", kFive, "A");
    QTest::newRow("unknown type") << row("A9型题", "题", kFive, "A") << QStringList{"line 2: unknown question type A9型题"};
    // Three options make A to C valid answers, which puts D just past the end.
    QTest::newRow("answer not among the options")
        << a1 + row("A1型题", "题", {"甲", "乙", "丙"}, "D") << QStringList{"line 3: answer D is not among the options (A-C)"};
    QTest::newRow("two answers for A1") << row("A1型题", "题", kFive, "AB") << QStringList{"line 2: answer AB: this type has one answer"};
    // Letter case does not count, but the message repeats the answer as it was typed.
    QTest::newRow("letter twice") << row("X型题", "题", kFive, "AbA") << QStringList{"line 2: answer AbA names A twice"};
    QTest::newRow("no answer") << row("X型题", "题", kFive, "") << QStringList{"line 2: no answer"};
    // Options must fill the columns from A without a gap; otherwise the letters would no longer
    // match the columns they came from.
    QTest::newRow("option gap") << row("A1型题", "题", {"甲", "", "丙"}, "A") << QStringList{"line 2: option B is empty"};
    QTest::newRow("options on a free-text type") << row("简答题", "题", {"甲", "乙"}, "答")
                                                 << QStringList{"line 2: 简答题 takes no options"};
    QTest::newRow("A3 without a shared stem")
        << row("A3型题", "问一", kFive, "A", "g1") + row("A3型题", "问二", kFive, "B", "g1")
        << QStringList{"line 2: group g1 has no shared stem"};
    QTest::newRow("B1 without shared options")
        << row("B1型题", "问一", {}, "A", "b1") << QStringList{"line 2: group b1 has no shared options"};
    QTest::newRow("group key missing") << row("A4型题", "共用题干", {}, "") << QStringList{"line 2: A4型题 needs a group key"};
    // The head with its shared stem stands alone here, since the row after it is a single question
    // outside the group.
    QTest::newRow("shared stem without questions")
        << row("A3型题", "共用题干", {}, "", "g1") + a1 << QStringList{"line 2: group g1 has a shared stem but no questions"};
    QTest::newRow("group split over sections")
        << row("A3型题", "共用题干", {}, "", "g1") + row("A3型题", "问", kFive, "A", "g1", {}, "第二节")
        << QStringList{"line 2: group g1 has a shared stem but no questions",
                       "line 3: group g1 started in another chapter or section on line 2"};
    QTest::newRow("group key on a single type") << row("A1型题", "题", kFive, "A", "g1") << QStringList{"line 2: A1型题 takes no group key"};
    // Options x and y differ from the set of five in the head. The question is refused, and the
    // head then counts as having none.
    QTest::newRow("B1 question with other options")
        << row("B1型题", "", kFive, "", "b1") + row("B1型题", "问", {"x", "y"}, "A", "b1")
        << QStringList{"line 2: group b1 has a shared option set but no questions",
                       "line 3: a B1 question's options must be empty or those of its group b1"};
    QTest::newRow("missing picture") << row("A1型题", "题", kFive, "A", {}, "gone.png") << QStringList{"line 2: picture gone.png is missing"};
    // Pictures are given by bare file name, so a path is refused even though ok.png itself would
    // be found.
    QTest::newRow("picture with a path") << row("A1型题", "题", kFive, "A", {}, "../ok.png")
                                         << QStringList{"line 2: picture ../ok.png is not a file name of a png, jpg, jpeg, gif or bmp image"};
    QTest::newRow("jpeg is a picture") << row("A1型题", "题", kFive, "A", {}, "scan.jpeg")
                                       << QStringList{"line 2: picture scan.jpeg is missing"};
    QTest::newRow("wrong column count") << QByteArray("第一章,第一节,A1型题,题,甲,乙\n") << QStringList{"line 2: 6 columns, expected 16"};
    QTest::newRow("every bad row is named")
        << a1 + row("A1型题", "", kFive, "A") + a1 + row("判断题", "题", {}, "也许") + row("填空题", "题", {}, "")
        << QStringList{"line 3: no question text", "line 5: answer 也许 is not among the options", "line 6: no answer"};
    QTest::newRow("only titles") << QByteArray() << QStringList{"line 1: the file holds no questions"};
}

void TstQuestionImport::badRows()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, problems);
    QuestionImport import;
    // The body is put behind the titles here, which is why the expected line numbers start at 2.
    const QStringList got = problemsOf(kHeader + body, &import);
    QCOMPARE(got.size(), problems.size());
    for (int i = 0; i < got.size(); ++i)
        QVERIFY2(got.at(i).startsWith(problems.at(i)), qPrintable(got.join('\n')));
}

void TstQuestionImport::groupsAndAnswers()
{
    QuestionImport import;
    // The rows mix upper and lower case, a full-width comma, a quoted line break and a group that
    // is interrupted by another question. The assertions below follow them in the order of the
    // groups.
    const QByteArray csv = kHeader + row("A1型题", "题一", kFive, "c", {}, "ok.png")
                           + row("A3型题", "\"共用\n题干\"", {}, "", "g1", "ok.png")
                           + row("A3型题", "问一", kFive, "B", "g1")
                           + row("B1型题", "", kFive, "", "b1")
                           + row("X型题", "多选", kFive, "\"D, a，B\"")
                           + row("B1型题", "问甲", {}, "E", "b1")
                           + row("B1型题", "问乙", kFive, "A", "b1")
                           + row("判断题", "对错", {}, "错误")
                           + row("案例分析题", "病例", {}, "", "c1")
                           + row("案例分析题", "问", kFive, "ACE", "c1")
                           + row("填空题", "填", {}, "一||二", {}, {}, "第二节");
    QVERIFY2(problemsOf(csv, &import).isEmpty(), qPrintable(problemsOf(csv, &import).join('\n')));
    // The 11 rows hold 8 questions; the three group heads carry shared text or options and do not
    // count.
    QCOMPARE(import.questionCount(), 8);
    QCOMPARE(import.chapters().size(), 1);
    QCOMPARE(import.chapters().first().sections.size(), 2);
    // Two rows name ok.png, but it is listed once.
    QCOMPARE(import.pictures(), QStringList{"ok.png"});
    const QList<QuestionImport::Group>& groups = import.groups();
    // Four single questions and three groups with a shared head make 7.
    QCOMPARE(groups.size(), 7);
    // The picture's name is appended to the text in brackets, and for a head to the shared stem.
    QCOMPARE(groups.at(0).questions.first().text, QStringLiteral("题一[ok.png]"));
    // The answer was typed as a lower-case c.
    QCOMPARE(groups.at(0).questions.first().answer, QStringLiteral("C"));
    QCOMPARE(groups.at(1).sharedStem, QStringLiteral("共用\n题干[ok.png]"));
    QCOMPARE(groups.at(1).questions.size(), 1);
    // B1 questions carry their group's options, given or not; the group's
    // place is its head's, even with a question in between.
    QCOMPARE(groups.at(2).type, 7);
    QCOMPARE(groups.at(2).questions.size(), 2);
    QCOMPARE(groups.at(2).questions.at(0).options, kFive);
    // Typed as "D, a，B": blanks and both kinds of comma are skipped, letters become upper case,
    // and the result is sorted.
    QCOMPARE(groups.at(3).questions.first().answer, QStringLiteral("ABD"));
    // A true-or-false question has no options in the CSV. It receives these two, and its answer 错误
    // becomes the letter of the second, B.
    QCOMPARE(groups.at(4).questions.first().options, (QStringList{"正确", "错误"}));
    QCOMPARE(groups.at(4).questions.first().answer, QStringLiteral("B"));
    // 案例分析题 groups are stored under type 4.
    QCOMPARE(groups.at(5).type, 4);
    // The answer to a blank-filling question is free text and is kept as typed, separator
    // included.
    QCOMPARE(groups.at(6).questions.first().answer, QStringLiteral("一||二"));
}

void TstQuestionImport::exampleOpensInTheStore()
{
    TempProgramFolder folder;
    BankToolRunner tool;
    const QString example = qEnvironmentVariable("KESTROVA_SOURCE_DIR") + QStringLiteral("/tools/bank/examples/questions.csv");
    QVERIFY2(QFile::exists(example), qPrintable(example));
    // The output folder data does not exist beforehand; the import creates it and puts the
    // pictures into images/ next to the bank.
    QCOMPARE(tool.run({"import", example, "-o", "data/MedicalDB.db", "--subject", "示例科目", "--code", "DEMO1"}), 0);
    QVERIFY2(tool.err.isEmpty(), qPrintable(tool.err));
    QVERIFY(QFile::exists(folder.filePath("data/images/ecg-example.png")));
    QVERIFY(!QFile::exists(folder.filePath("data/MedicalDB.db.building")));

    SqliteClass* store = TestStore::shared();
    QCOMPARE(store->openDB(folder.filePath("data"), ConfigFile::value("Data/DBKey"), 0), 2);
    QString value, memo;
    QCOMPARE(store->selectSysConfig("sysTypeISN", value, memo), 0);
    QCOMPARE(memo, QStringLiteral("示例科目"));
    // The code given with --code is stored between two K letters under sysTypeISN, with the
    // subject's name as memo, and unchanged under sysKeMu.
    QCOMPARE(value, QStringLiteral("KDEMO1K"));
    QCOMPARE(store->selectSysConfig("sysKeMu", value, memo), 0);
    QCOMPARE(value, QStringLiteral("DEMO1"));
    // Every question type of the program is in the example.
    QCOMPARE(tool.count("select count(distinct queTypeId) from tCateList where queTypeId in (1,2,3,4,6,7,10,11,12,14,16)"), 11);
    // The store's own total must agree with a plain count of the table.
    QCOMPARE(store->selectQueTotalCount(), tool.count("select count(*) from tQue"));
    QVERIFY(tool.count("select count(*) from tQue") >= 18);

    // The groups read back as the practice pages read them.
    QVERIFY(store->loadQueTypes() >= 0);
    // count() returns the first value of the query's first row, so it can serve to fetch an id
    // too: here the section of a B1 group.
    int b1Section = tool.count("select cateId from tCateList where queTypeId = 7");
    QList<MainQuestion*> groups;
    QCOMPARE(store->selectMainQuestionsByCateId(groups, b1Section), 0);
    bool sawB1 = false;
    for (MainQuestion* group : qAsConst(groups)) {
        if (group->queTypeId != 7)
            continue;
        sawB1 = true;
        // A B1 group shares one option set among several questions, so the example must hold at
        // least two. The options were given once, at the head, and each question must carry all
        // five.
        QVERIFY(group->subQuestions.size() >= 2);
        for (SubQuestion* question : qAsConst(group->subQuestions)) {
            QCOMPARE(question->options.size(), 5);
            QCOMPARE(question->options.first()->optName, QStringLiteral("A"));
        }
    }
    qDeleteAll(groups);
    // Without this flag the loop would pass even if the section returned no B1 group at all.
    QVERIFY(sawB1);
    QCOMPARE(tool.count("select count(*) from tCateList where queTypeId in (3, 4) and publicQueText = ''"), 0);
    // SQLite's LIKE gives brackets no special meaning, so this matches the literal picture marker.
    // It stands in one group's shared stem.
    QCOMPARE(tool.count("select count(*) from tCateList where publicQueText like '%[ecg-example.png]%'"), 1);
    store->closeDB();
}

// A bank made with the key of the default Config.ini opens in every copy of
// the program: the import says so, and still makes it.
void TstQuestionImport::shippedKeyIsWarnedOf()
{
    TempProgramFolder folder;
    const QString source = qEnvironmentVariable("KESTROVA_SOURCE_DIR");
    // Read from the default configuration itself, so the test keeps working if that key is
    // replaced.
    const QString shipped = QSettings(source + QStringLiteral("/tools/default-config.ini"), QSettings::IniFormat)
                                .value(QStringLiteral("Data/DBKey"))
                                .toString();
    QVERIFY(!shipped.isEmpty());
    QVERIFY(BankToolRunner::writeKeyConfig(folder.filePath("shipped"), shipped));
    const QString example = source + QStringLiteral("/tools/bank/examples/questions.csv");
    BankToolRunner tool;
    QCOMPARE(tool.run({"import", example, "-o", "bank/MedicalDB.db", "--config", "shipped"}), 0);
    // The exit code is 0 and the bank exists, so this text on standard error is a warning and not
    // a refusal.
    QVERIFY2(tool.err.startsWith(QStringLiteral("banktool: warning: the bank key ([Data] DBKey) is the one every copy")),
             qPrintable(tool.err));
    QVERIFY(QFile::exists(folder.filePath("bank/MedicalDB.db")));
}

void TstQuestionImport::refusedImportWritesNothing_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("reported");
    QTest::newRow("bad row") << QByteArray(kHeader + row("A1型题", "题", kFive, "A") + row("A1型题", "题", kFive, "Z"))
                             << "line 3: answer Z is not among the options";
    QTest::newRow("GBK file") << QByteArray(kHeader + QTextCodec::codecForName("GBK")->fromUnicode(
                                                          QString::fromUtf8(row("A1型题", "题", kFive, "A"))))
                              << "line 2: not UTF-8";
    QTest::newRow("GBK line and other faults")
        << QByteArray(kHeader + row("A1型题", "题", kFive, "Z")
                      + QTextCodec::codecForName("GBK")->fromUnicode(QString::fromUtf8(row("A1型题", "题", kFive, "A")))
                      + row("A1型题", "题", kFive, "A") + row("X型题", "题", kFive, "") + row("A1型题", "题", kFive, "A", {}, "gone.png"))
        << "line 2: answer Z is not among the options (A-E)\nline 3: not UTF-8 text (byte 0xb5; a GBK or other local "
           "encoding? save the file as \"CSV UTF-8\")\nline 5: no answer\nline 6: picture gone.png is missing\nbanktool: ";
    QTest::newRow("broken quote") << QByteArray(kHeader + "\"第一章,x\n") << "line 2: a quoted field is never closed";
    // The broken quote ends the readable part of the file, but the row before it is still checked
    // and its fault reported first.
    QTest::newRow("bad row before a broken quote")
        << QByteArray(kHeader + row("A1型题", "题", kFive, "Z") + "\"第一章,x\n")
        << "line 2: answer Z is not among the options (A-E)\nline 3: a quoted field is never closed";
    // The row is well formed, but no ok.png was put beside the CSV in this folder.
    QTest::newRow("missing picture") << QByteArray(kHeader + row("A1型题", "题", kFive, "A", {}, "ok.png"))
                                     << "line 2: picture ok.png is missing";
}

// The existing bank stays as it was and nothing is left beside it.
void TstQuestionImport::refusedImportWritesNothing()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, reported);
    TempProgramFolder folder;
    QVERIFY(QDir().mkpath(folder.filePath("data")));
    // A few plain bytes take the place of the old bank. The import has no need to read them, and
    // an unwanted write would be plain to see.
    QFile old(folder.filePath("data/MedicalDB.db"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the bank before");
    old.close();
    QFile in(folder.filePath("questions.csv"));
    QVERIFY(in.open(QIODevice::WriteOnly));
    in.write(csv);
    in.close();

    BankToolRunner tool;
    QCOMPARE(tool.run({"import", "questions.csv", "-o", "data/MedicalDB.db"}), 1);
    QVERIFY2(tool.err.startsWith(reported), qPrintable(tool.err));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the bank before"));
    // The listing has to hold the old file alone, which rules out both a leftover working copy and
    // an images folder.
    QCOMPARE(QDir(folder.filePath("data")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"MedicalDB.db"});
}

void TstQuestionImport::hundredThousandRows()
{
    TempProgramFolder folder;
    const int rows = 100000;
    {
        // The block closes the file, and so writes out its buffer, before the tool reads it.
        QFile csv(folder.filePath("big.csv"));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        // A spreadsheet's "CSV UTF-8": a BOM and CRLF line ends.
        QByteArray text = "\xEF\xBB\xBF" + kHeader;
        text.replace("\n", "\r\n");
        csv.write(text);
        for (int i = 0; i < rows; ++i) {
            // The stem contains a quoted line break. Integer division puts 1000 questions into a
            // section: 0 to 999 go to 第0节, 99000 to 99999 to 第99节, which makes 100 sections.
            QByteArray line = row("A1型题", QStringLiteral("\"题目%1\n第二行\"").arg(i), kFive, "C", {}, {},
                                  QStringLiteral("第%1节").arg(i / 1000));
            // This also turns the line break inside the quoted stem into CRLF, the case checked by
            // the last count below.
            line.replace("\n", "\r\n");
            csv.write(line);
        }
    }
    BankToolRunner tool;
    QCOMPARE(tool.run({"import", "big.csv", "-o", "big.db", "--subject", "大题库"}), 0);
    QCOMPARE(TestStore::shared()->openDBWithKey(folder.filePath("big.db")), 2);
    QCOMPARE(tool.count("select count(*) from tQue"), rows);
    // Rows at level 3 are the sections, and 100000 / 1000 gives 100. More would mean that the same
    // section had been created again for later rows.
    QCOMPARE(tool.count("select count(*) from tCate where cateLevel = 3"), rows / 1000);
    // The C++ escape puts a real carriage return into the pattern. None may be left, since a
    // quoted CRLF is stored as a single line feed.
    QCOMPARE(tool.count("select count(*) from tQue where queText like '%\r%'"), 0);
    TestStore::shared()->closeDB();
}

// A school's second version: rows for earlier sections added at the end,
// a group removed, a section renamed, an answer corrected. Every question
// of the first version keeps its number; the new ones get numbers above
// every number given, the removed group's included.
void TstQuestionImport::numbersCarriedForward()
{
    TempProgramFolder folder;
    QByteArray csv = exampleCsv();
    QVERIFY(!csv.isEmpty());
    QVERIFY(writeFile(folder.filePath("questions.csv"), csv));
    // The example names this picture, and the import looks for it beside the CSV.
    QFile::copy(qEnvironmentVariable("KESTROVA_SOURCE_DIR") + QStringLiteral("/tools/bank/examples/ecg-example.png"),
                folder.filePath("ecg-example.png"));
    BankToolRunner tool;
    QCOMPARE(tool.run({"import", "questions.csv", "-o", "v1/MedicalDB.db"}), 0);
    const QHash<QString, int> first = numbersOf(folder.filePath("v1/MedicalDB.db"));
    // A first import numbers from 1 without gaps, so the highest number equals the count, 18.
    QCOMPARE(topOf(folder.filePath("v1/MedicalDB.db")), first.size());

    // The last group (the highest numbers) goes.
    const int cut = csv.indexOf("第二章 血液循环,第二节 心电图,案例分析题");
    // indexOf() gives -1 if the example no longer contains this group, and truncating there would
    // make the test meaningless.
    QVERIFY(cut > 0);
    const QString removed = QStringLiteral("（共用题干）女，70岁。心悸、气短1周，心电图示心房颤动。|心房颤动的心电图特征有");
    QVERIFY(first.contains(removed));
    // Cutting comes before the rows are appended below, since truncate() drops everything behind
    // the cut.
    csv.truncate(cut);
    csv.replace("第二节 心电图,", "第二节 心电图学,");
    csv.replace(",ABD,心肌标志物", ",AB,心肌标志物");
    // The three rows hold two questions, as the middle one is the head of group A3-2. They stand
    // at the end of the file but belong to sections near its start.
    csv += "第一章 细胞的基本功能,第一节 细胞膜的物质转运,A1型题,新加的题,甲,乙,丙,丁,戊,,,,C,,,\n"
           "第一章 细胞的基本功能,第二节 细胞的电活动,A3型题,新的共用题干,,,,,,,,,,,A3-2,\n"
           "第一章 细胞的基本功能,第二节 细胞的电活动,A3型题,新的小题,甲,乙,丙,丁,戊,,,,A,,A3-2,\n";
    QVERIFY(writeFile(folder.filePath("questions.csv"), csv));
    // Imported as before, every later number would move.
    QCOMPARE(tool.run({"import", "questions.csv", "-o", "plain/MedicalDB.db"}), 0);
    QVERIFY(numbersOf(folder.filePath("plain/MedicalDB.db")).value(QStringLiteral("|神经细胞静息电位的形成主要是由于"))
            != first.value(QStringLiteral("|神经细胞静息电位的形成主要是由于")));

    tool.out.clear();
    QCOMPARE(tool.run({"import", "questions.csv", "-o", "v2/MedicalDB.db", "--numbers-from", "v1/MedicalDB.db"}), 0);
    // The renamed section's questions count as changed: their place is.
    QVERIFY2(tool.out.contains(QStringLiteral("numbers kept from %1: 14 unchanged, 3 changed (15-17), 2 new (19-20), "
                                              "1 removed (18)").arg(folder.filePath("v1/MedicalDB.db"))),
             qPrintable(tool.out));
    const QHash<QString, int> second = numbersOf(folder.filePath("v2/MedicalDB.db"));
    for (auto it = first.constBegin(); it != first.constEnd(); ++it) {
        // value() gives 0 for a question that is missing, and numbers start at 1, so a lost
        // question fails here as well.
        if (it.key() != removed)
            QCOMPARE(second.value(it.key()), it.value());
    }
    QCOMPARE(first.value(removed), first.size());
    QCOMPARE(second.value(QStringLiteral("|新加的题")), first.size() + 1);
    QCOMPARE(second.value(QStringLiteral("新的共用题干|新的小题")), first.size() + 2);
    QVERIFY(!second.values().contains(first.value(removed)));

    // The same file again from the second version: nothing moves, and the
    // next new question still goes above the removed one's number.
    csv += "第二章 血液循环,第一节 心脏的泵血功能,A1型题,第三版的题,甲,乙,丙,,,,,,B,,,\n";
    QVERIFY(writeFile(folder.filePath("questions.csv"), csv));
    // The numbers come from v2, which no longer contains question 18 but has given out numbers up
    // to 20. The new question therefore becomes 21.
    QCOMPARE(tool.run({"import", "questions.csv", "-o", "v3/MedicalDB.db", "--numbers-from", "v2/MedicalDB.db"}), 0);
    const QHash<QString, int> third = numbersOf(folder.filePath("v3/MedicalDB.db"));
    QCOMPARE(third.value(QStringLiteral("|第三版的题")), first.size() + 3);
    for (auto it = second.constBegin(); it != second.constEnd(); ++it)
        QCOMPARE(third.value(it.key()), it.value());

    // A file that keeps its own numbers: given ones stay, an empty one is
    // given the next above all.
    QByteArray numbered = kHeader;
    numbered.replace("图片\n", "图片,题号\n");
    // 甲题 brings number 7 and 丙题 number 3. 乙题 has none and gets 8, one above the highest given, not
    // one of the free numbers below. The B1 head has an empty number because it is no question.
    numbered += "第一章,第一节,A1型题,甲题,甲,乙,,,,,,,A,,,,7\n"
                "第一章,第一节,A1型题,乙题,甲,乙,,,,,,,B,,,,\n"
                "第一章,第一节,B1型题,,甲,乙,丙,,,,,,,,b,,\n"
                "第一章,第一节,B1型题,丙题,,,,,,,,,C,,b,,3\n";
    QVERIFY(writeFile(folder.filePath("numbered.csv"), numbered));
    QCOMPARE(tool.run({"import", "numbered.csv", "-o", "n/MedicalDB.db"}), 0);
    const QHash<QString, int> own = numbersOf(folder.filePath("n/MedicalDB.db"));
    QCOMPARE(own.value(QStringLiteral("|甲题")), 7);
    QCOMPARE(own.value(QStringLiteral("|乙题")), 8);
    QCOMPARE(own.value(QStringLiteral("|丙题")), 3);
    // The highest number is 8 although the bank holds just three questions.
    QCOMPARE(topOf(folder.filePath("n/MedicalDB.db")), 8);
}

void TstQuestionImport::numbersThatCannotBeKept_data()
{
    QTest::addColumn<QByteArray>("published");   // the first version's file
    QTest::addColumn<QByteArray>("next");        // the second version's file
    QTest::addColumn<QString>("reported");
    QByteArray numberedHeader = kHeader;
    numberedHeader.replace("图片\n", "图片,题号\n");
    // Adds the number column to a finished row, with 0 standing for an empty cell. It replaces
    // each line feed it finds, so it suits rows without a quoted line break.
    auto numbered = [](QByteArray row, int number) {
        return row.replace("\n", "," + (number ? QByteArray::number(number) : QByteArray()) + "\n");
    };
    const QByteArray a = row("A1型题", "同样的题", kFive, "A");
    const QByteArray b = row("A1型题", "另一题", kFive, "B");
    QTest::newRow("two alike, both kept") << kHeader + a + b + a << kHeader + b + a + a
                                          << "line 3: the same question on lines 3, 4 is questions 1, 3";
    // One of two equal questions was removed; whether number 1 or 2 survives cannot be decided
    // from the text.
    QTest::newRow("two alike, one kept") << kHeader + a + a << kHeader + a
                                         << "line 2: the same question on line 2 is questions 1, 2";
    QTest::newRow("number given twice") << kHeader + a + b << numberedHeader + numbered(a, 9) + numbered(b, 9)
                                        << "line 3: number 9 is given on line 2 too";
    // The published bank holds numbers 1 and 5. Number 3 lies below the highest one but belongs to
    // no question there, so it may have been used before and cannot be given to b.
    QTest::newRow("a removed question's number")
        << numberedHeader + numbered(a, 1) + numbered(b, 5) << numberedHeader + numbered(a, 1) + numbered(b, 3)
        << "line 3: number 3 is not a question of the published bank";
    // The head of a B1 group carries just the shared options, so a number on it would belong to
    // nothing.
    QTest::newRow("number on a group head")
        << kHeader + a << numberedHeader + numbered(row("B1型题", "", kFive, "", "b1"), 4) + numbered(row("B1型题", "问", {}, "A", "b1"), 0)
        << "line 2: the head of group b1 is no question";
}

// Refused with the lines named; nothing is written.
void TstQuestionImport::numbersThatCannotBeKept()
{
    QFETCH(QByteArray, published);
    QFETCH(QByteArray, next);
    QFETCH(QString, reported);
    TempProgramFolder folder;
    BankToolRunner tool;
    QVERIFY(writeFile(folder.filePath("v1.csv"), published));
    // The first version has to import cleanly, so that the refusal below comes from the second
    // file alone.
    QCOMPARE(tool.run({"import", "v1.csv", "-o", "v1/MedicalDB.db"}), 0);
    QVERIFY(writeFile(folder.filePath("v2.csv"), next));
    QCOMPARE(tool.run({"import", "v2.csv", "-o", "v2/MedicalDB.db", "--numbers-from", "v1/MedicalDB.db"}), 1);
    QVERIFY2(tool.err.startsWith(reported), qPrintable(tool.err));
    QVERIFY(tool.err.contains(QStringLiteral("nothing written")));
    QVERIFY(!QFileInfo::exists(folder.filePath("v2/MedicalDB.db")));
}

// The published bank written back as a CSV with its numbers: imported again
// it is the same bank, and a corrected typo stays its question. Edited in
// the school's own file, the import says which new question is the
// removed one's near twin.
void TstQuestionImport::exportedBankKeepsNumbersWhenEdited()
{
    TempProgramFolder folder;
    const QByteArray csv = exampleCsv();
    QVERIFY(writeFile(folder.filePath("questions.csv"), csv));
    QVERIFY(QFile::copy(qEnvironmentVariable("KESTROVA_SOURCE_DIR") + QStringLiteral("/tools/bank/examples/ecg-example.png"),
                        folder.filePath("ecg-example.png")));
    BankToolRunner tool;
    QCOMPARE(tool.run({"import", "questions.csv", "-o", "v1/MedicalDB.db"}), 0);
    QCOMPARE(tool.run({"export", "v1/MedicalDB.db", "-o", "school/exported.csv"}), 0);
    QVERIFY2(tool.out.contains(QStringLiteral("exported 18 questions")), qPrintable(tool.out));
    QVERIFY(QFileInfo(folder.filePath("school/ecg-example.png")).isFile());
    QFile exported(folder.filePath("school/exported.csv"));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QByteArray copy = exported.readAll();
    // The export starts with a byte order mark, so that spreadsheets recognise UTF-8, and adds the
    // number and subject columns behind the 16 basic ones.
    QVERIFY(copy.startsWith("\xEF\xBB\xBF章,节,题型,题干,A,B,C,D,E,F,G,H,答案,解析,组号,图片,题号,科目\n"));

    // As it stands: every question keeps its number and all it shows.
    tool.out.clear();
    // The picture was exported next to the CSV, so this import finds it without the original
    // folder.
    QCOMPARE(tool.run({"import", "school/exported.csv", "-o", "same/MedicalDB.db", "--numbers-from", "v1/MedicalDB.db"}), 0);
    QVERIFY2(tool.out.contains(QStringLiteral("18 unchanged, 0 changed, 0 new, 0 removed")), qPrintable(tool.out));
    BankQuestions before, after;
    QString why;
    const QByteArray key = ConfigFile::value(QStringLiteral("Data/DBKey")).toUtf8();
    QVERIFY(BankQuestions::read(folder.filePath("v1/MedicalDB.db"), key, before, &why));
    QVERIFY(BankQuestions::read(folder.filePath("same/MedicalDB.db"), key, after, &why));
    // The sizes are compared before both lists are indexed together. Comparing by position also
    // demands that the questions keep their order.
    QCOMPARE(after.questions.size(), before.questions.size());
    for (int i = 0; i < before.questions.size(); ++i) {
        QCOMPARE(after.questions.at(i).number, before.questions.at(i).number);
        QCOMPARE(after.questions.at(i).contentKey(), before.questions.at(i).contentKey());
    }
    QVERIFY(QFileInfo(folder.filePath("same/images/ecg-example.png")).isFile());

    // One character corrected in the exported file: changed, same number.
    const int number = numbersOf(folder.filePath("v1/MedicalDB.db")).value(QStringLiteral("|神经细胞静息电位的形成主要是由于"));
    QVERIFY(number > 0);
    // Without this check a changed example would make the replacement do nothing, and the test
    // would fail later for a less obvious reason.
    QVERIFY(copy.contains("神经细胞静息电位的形成主要是由于"));
    copy.replace("神经细胞静息电位的形成主要是由于", "神经细胞静息电位的形成主要是因为");
    QVERIFY(writeFile(folder.filePath("school/exported.csv"), copy));
    tool.out.clear();
    QCOMPARE(tool.run({"import", "school/exported.csv", "-o", "fixed/MedicalDB.db", "--numbers-from", "v1/MedicalDB.db"}), 0);
    // The row still carries its number in the 题号 column, so the new wording is matched to the old
    // question and counts as changed, not as one removed and one new.
    QVERIFY2(tool.out.contains(QStringLiteral("17 unchanged, 1 changed (%1), 0 new, 0 removed").arg(number)), qPrintable(tool.out));
    QVERIFY(!tool.out.contains(QStringLiteral("warning")));

}

void TstQuestionImport::nearTwinIsRefusedUnlessNew_data()
{
    QTest::addColumn<bool>("asNew");
    QTest::newRow("as the school wrote it") << false;
    QTest::newRow("told it is new") << true;
}

// The school's own file, without numbers, with one character corrected: a
// new question and a removed one that are most likely one. Imported, its
// students' records would stay hidden under the old number: refused in
// Chinese, naming both numbers, the line and the way, and nothing written,
// unless the school says the question is new.
void TstQuestionImport::nearTwinIsRefusedUnlessNew()
{
    QFETCH(bool, asNew);
    TempProgramFolder folder;
    QByteArray csv = exampleCsv();
    QVERIFY(writeFile(folder.filePath("questions.csv"), csv));
    QVERIFY(QFile::copy(qEnvironmentVariable("KESTROVA_SOURCE_DIR") + QStringLiteral("/tools/bank/examples/ecg-example.png"),
                        folder.filePath("ecg-example.png")));
    BankToolRunner tool;
    QCOMPARE(tool.run({"import", "questions.csv", "-o", "v1/MedicalDB.db"}), 0);
    const int number = numbersOf(folder.filePath("v1/MedicalDB.db")).value(QStringLiteral("|神经细胞静息电位的形成主要是由于"));
    QVERIFY(number > 0);
    // This CSV has no number column, so the text is what links a row to its published question,
    // and the edit breaks that link.
    csv.replace("神经细胞静息电位的形成主要是由于", "神经细胞静息电位的形成主要是因为");
    QVERIFY(writeFile(folder.filePath("questions.csv"), csv));
    const int line = csv.left(csv.indexOf("神经细胞静息电位的形成主要是因为")).count('\n') + 1;
    QStringList arguments{"import", "questions.csv", "-o", "v2/MedicalDB.db", "--numbers-from", "v1/MedicalDB.db"};
    if (asNew)
        arguments << "--as-new";
    tool.out.clear();
    tool.err.clear();
    QCOMPARE(tool.run(arguments), asNew ? 0 : 1);
    QCOMPARE(QFileInfo::exists(folder.filePath("v2/MedicalDB.db")), asNew);
    if (asNew) {
        // The published bank ends at 18, so the question taken as new becomes 19 and the old
        // number is retired.
        QVERIFY2(tool.out.contains(QStringLiteral("1 new (19), 1 removed (%1)").arg(number)), qPrintable(tool.out));
        QVERIFY2(tool.out.contains(QStringLiteral("第 %1 行的新题（第 19 题）与删除的第 %2 题几乎相同，按 --as-new 作为新题导入")
                                       .arg(line).arg(number)),
                 qPrintable(tool.out));
        // What follows describes the refusal and does not apply to the accepted import.
        return;
    }
    QVERIFY2(tool.err.startsWith(QStringLiteral("错误：第 %1 行的新题（第 19 题）与删除的第 %2 题几乎相同").arg(line).arg(number)),
             qPrintable(tool.err));
    // The refusal offers two ways out: writing the old number into the named line, which keeps the
    // question's identity, or --as-new, which gives it up.
    QVERIFY2(tool.err.contains(QStringLiteral("给第 %1 行填上 %2").arg(line).arg(number)), qPrintable(tool.err));
    QVERIFY2(tool.err.contains(QStringLiteral("--as-new")) && tool.err.contains(QStringLiteral("nothing written")),
             qPrintable(tool.err));
}

// The sample bank corrected the documented way: exported, one row edited,
// imported with the published bank's numbers. The new bank keeps the two
// subjects with their own chapters in order, the exam outline and the
// predicted papers, each paper question under its number.
void TstQuestionImport::exportedSampleKeepsItsOutlinePapersAndSubjects()
{
    TempProgramFolder folder;
    BankToolRunner tool;
    QCOMPARE(tool.run({"create-sample", "v1"}), 0);
    const QStringList before = contentsOf(folder.filePath("v1/MedicalDB.db"));
    // Makes sure that the snapshot holds real contents. Two banks that failed in a similar way
    // would otherwise say little about what was kept.
    QVERIFY2(before.contains(QStringLiteral("outline entries: 19")), qPrintable(before.join('\n')));
    QVERIFY2(before.contains(QStringLiteral("内科学/第二章 呼吸系统疾病/第三节 肺炎")), qPrintable(before.join('\n')));

    QCOMPARE(tool.run({"export", "v1/MedicalDB.db", "-o", "school/questions.csv"}), 0);
    QVERIFY2(tool.out.contains(QStringLiteral("exported the exam outline (19 entries)")), qPrintable(tool.out));
    QVERIFY2(tool.out.contains(QStringLiteral("exported 2 predicted papers (24 questions)")), qPrintable(tool.out));
    QFile exported(folder.filePath("school/questions.csv"));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QByteArray csv = exported.readAll();
    exported.close();
    QVERIFY(csv.contains("钠泵每分解1分子ATP，可以"));
    csv.replace("钠泵每分解1分子ATP，可以", "钠泵每分解一分子ATP，可以");
    // The edit goes into the questions file alone. The outline and the papers lie beside it in
    // files of their own and are picked up by the import.
    QVERIFY(writeFile(folder.filePath("school/questions.csv"), csv));

    tool.out.clear();
    QCOMPARE(tool.run({"import", "school/questions.csv", "-o", "v2/MedicalDB.db", "--numbers-from", "v1/MedicalDB.db"}), 0);
    // 94 and 1 make the sample's 95 questions. The changed one is number 111002, so numbers that
    // do not simply count from 1 are carried over as well.
    QVERIFY2(tool.out.contains(QStringLiteral("94 unchanged, 1 changed (111002), 0 new, 0 removed")), qPrintable(tool.out));
    QVERIFY2(tool.out.contains(QStringLiteral("exam outline: 19 entries")), qPrintable(tool.out));
    QVERIFY2(tool.out.contains(QStringLiteral("predicted papers: 2 papers, 24 questions")), qPrintable(tool.out));
    // contentsOf() leaves out the ordinary questions, so the corrected stem does not disturb this
    // comparison.
    QCOMPARE(contentsOf(folder.filePath("v2/MedicalDB.db")), before);

    // Exported again, then imported from a bank without papers: the
    // papers' file of the earlier export does not come along.
    QVERIFY(writeFile(folder.filePath("plain.csv"), exampleCsv()));
    QVERIFY(QFile::copy(qEnvironmentVariable("KESTROVA_SOURCE_DIR") + QStringLiteral("/tools/bank/examples/ecg-example.png"),
                        folder.filePath("ecg-example.png")));
    QCOMPARE(tool.run({"import", "plain.csv", "-o", "plain/MedicalDB.db"}), 0);
    // Writes to the same name as the first export. This bank has neither outline nor papers, so
    // the side files left there must go; the next import of questions.csv would otherwise add them
    // to the wrong bank.
    QCOMPARE(tool.run({"export", "plain/MedicalDB.db", "-o", "school/questions.csv"}), 0);
    QVERIFY(!QFileInfo::exists(folder.filePath("school/questions.papers.csv")));
    QVERIFY(!QFileInfo::exists(folder.filePath("school/questions.outline.csv")));
}

void TstQuestionImport::sideFileProblems_data()
{
    QTest::addColumn<QString>("file");      // written beside a good questions.csv, or in its place
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problem");   // the start of the first reported line
    const QByteArray outline = "编号,标题,要求,内容\n";
    QTest::newRow("outline id a spreadsheet took for a number")
        << "questions.outline.csv" << outline + "001,总论,,\n10101,细胞,掌握,<p>x</p>\n"
        << "questions.outline.csv line 3: id 10101 is not 00 followed by digits";
    QTest::newRow("outline id twice") << "questions.outline.csv" << outline + "001,总论,,\n001,又一个,,\n"
                                      << "questions.outline.csv line 3: id 001 is given on line 2 too";
    QTest::newRow("outline entry without a title") << "questions.outline.csv" << outline + "001,,,\n"
                                                   << "questions.outline.csv line 2: no title";
    QTest::newRow("outline without titles") << "questions.outline.csv" << QByteArray("001,总论,,\n")
                                            << "questions.outline.csv line 1: the first line must hold the column titles";
    const QByteArray papers = "试卷,级别,题型,题干,A,B,C,D,E,F,G,H,答案,解析,组号,图片,题号\n";
    QTest::newRow("paper of two levels")
        << "questions.papers.csv"
        << papers + "卷一,1,A1型题,题一,甲,乙,,,,,,,A,,,,\n卷一,2,A1型题,题二,甲,乙,,,,,,,B,,,,\n"
        << "questions.papers.csv line 3: paper 卷一 is of level 1 on an earlier line";
    QTest::newRow("paper level not a number")
        << "questions.papers.csv" << papers + "卷一,高级,A1型题,题一,甲,乙,,,,,,,A,,,,\n"
        << "questions.papers.csv line 2: level 高级 is not a number";
    // Numbers must be unique within the papers' file too; the second 9 is reported together with
    // the line of the first.
    QTest::newRow("paper number given twice")
        << "questions.papers.csv"
        << papers + "卷一,1,A1型题,题一,甲,乙,,,,,,,A,,,,9\n卷一,1,A1型题,题二,甲,乙,,,,,,,B,,,,9\n"
        << "questions.papers.csv line 3: number 9 is given on line 2 too";
    // A questions file under the papers' name is recognised by its titles, before its rows are
    // read.
    QTest::newRow("paper row of the questions' kind")
        << "questions.papers.csv" << QByteArray(kHeader) + row("A1型题", "题", kFive, "A")
        << "questions.papers.csv line 1: the first line must hold the column titles (试卷,级别,";
    QByteArray subjectFirst = kHeader;
    subjectFirst.replace("图片\n", "图片,科目,题号\n");
    // The row gets 内科 and an empty number in the same order as the titles, so its columns fit and
    // the order of the titles is what gets refused.
    QTest::newRow("subject column before the numbers")
        << "questions.csv" << subjectFirst + row("A1型题", "题", kFive, "A").replace("\n", ",内科,\n")
        << "line 1: the 科目 column comes after the 题号 column";
}

// A bad row of the outline's or the papers' file is named with its file
// and line, beside those of the questions, and nothing is written.
void TstQuestionImport::sideFileProblems()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);
    TempProgramFolder folder;
    QVERIFY(writeFile(folder.filePath("questions.csv"), kHeader + row("A1型题", "题", kFive, "A")));
    // Written after the good questions file, so the case that names questions.csv itself replaces
    // it; the other cases add a file beside it that the import finds by its name.
    QVERIFY(writeFile(folder.filePath(file), text));
    BankToolRunner tool;
    QCOMPARE(tool.run({"import", "questions.csv", "-o", "bank/MedicalDB.db"}), 1);
    QVERIFY2(tool.err.startsWith(problem), qPrintable(tool.err));
    // The questions are valid in the cases with a side file, so this also shows that a faulty
    // outline or paper holds back the whole bank.
    QVERIFY2(tool.err.contains(QStringLiteral("nothing written")), qPrintable(tool.err));
    QVERIFY(!QFileInfo::exists(folder.filePath("bank/MedicalDB.db")));
}

// No window system is needed, as the tests use a QCoreApplication. The moc output is included
// below because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TstQuestionImport)
#include "tst_questionimport.moc"
