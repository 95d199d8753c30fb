/*
 * Checks how picked answers are judged and shown, one data table to a test: a `_data` slot fills
 * the rows and the slot of the same name fetches them by column name and compares. The statuses
 * used are 3 for right, 2 for wrong and 0 for nothing picked. Row heights, shortcut keys, the
 * fill-in answer line and the note dialog's colours are pinned the same way, by plain values. The
 * tests share no state, so they can run in whatever order or alone.
 */
#include "AnswerJudge.h"
#include "NoteDialog.h"

#include <QtTest>

class TstAnswerJudge : public QObject
{
    Q_OBJECT

private slots:
    void choiceStatus_data();
    void choiceStatus();
    void letterStatus_data();
    void letterStatus();
    void answerModeOfType_data();
    void answerModeOfType();
    void rowsOfAnswers();
    void shortcutIndex_data();
    void shortcutIndex();
    void optionRowHeight_data();
    void optionRowHeight();
    void b1OptionRowHeight_data();
    void b1OptionRowHeight();
    void fillInAnswerLine_data();
    void fillInAnswerLine();
    void noteDialogColour();
};

void TstAnswerJudge::choiceStatus_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("status");

    // The user's side carries a blank before a letter, which is the form joinPicks() builds: {"A",
    // "C"} becomes " A C". The right answer comes with or without blanks.
    QTest::newRow("single right") << " B" << "B" << 3;
    QTest::newRow("single wrong") << " A" << "B" << 2;
    QTest::newRow("blanks in the right answer") << " A C" << "A C" << 3;
    // Answers compare as sets of letters: " A C" matches "CA" and "ACA", since order and repeats
    // do not count, while a missing or an extra letter gives 2.
    QTest::newRow("letters in another order") << " A C" << "CA" << 3;
    QTest::newRow("repeated letter") << " A C" << "ACA" << 3;
    QTest::newRow("one letter short") << " A" << "AC" << 2;
    QTest::newRow("one letter too many") << " A B C" << "AC" << 2;
    // An empty pick is 0 even against an empty right answer; a plain comparison of the two strings
    // would call that one right.
    QTest::newRow("nothing picked") << "" << "AC" << 0;
    QTest::newRow("nothing picked, nothing stored") << "" << "" << 0;
    QTest::newRow("only blanks") << "  " << "A" << 0;
    // Case matters here, unlike in letterStatus(), where "B" against "b" is right.
    QTest::newRow("letter case counts") << " a" << "A" << 2;
}

void TstAnswerJudge::choiceStatus()
{
    QFETCH(QString, user);
    QFETCH(QString, right);
    QFETCH(int, status);
    QCOMPARE(AnswerJudge::choiceStatus(user, right), status);
    // Judging has to give the same status once both strings have gone through compact(), so
    // callers may pass either form.
    QCOMPARE(AnswerJudge::choiceStatus(AnswerJudge::compact(user), AnswerJudge::compact(right)), status);
}

void TstAnswerJudge::letterStatus_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("status");

    QTest::newRow("same") << "B" << "B" << 3;
    QTest::newRow("lower-case right answer") << "B" << "b" << 3;
    QTest::newRow("lower-case choice") << "a" << "A" << 3;
    QTest::newRow("blanks around") << " B " << "B" << 3;
    QTest::newRow("other letter") << "A" << "B" << 2;
    QTest::newRow("nothing") << "" << "B" << 0;
}

void TstAnswerJudge::letterStatus()
{
    QFETCH(QString, chosen);
    QFETCH(QString, right);
    QFETCH(int, status);
    QCOMPARE(AnswerJudge::letterStatus(chosen, right), status);
}

void TstAnswerJudge::answerModeOfType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("mode");

    // Types 1, 2, 7 and 11 give mode 0 and types 3, 4 and 6 give mode 1. Their rows start from the
    // opposite mode, so a function that just returned `current` would fail. Types 10, 15 and 16
    // hand back the mode passed in.
    QTest::newRow("A1") << 1 << 1 << 0;
    QTest::newRow("A2") << 2 << 1 << 0;
    QTest::newRow("A3") << 3 << 0 << 1;
    QTest::newRow("A4") << 4 << 0 << 1;
    QTest::newRow("X") << 6 << 0 << 1;
    QTest::newRow("B1") << 7 << 1 << 0;
    QTest::newRow("fill-in keeps") << 10 << 1 << 1;
    QTest::newRow("15 keeps") << 15 << 0 << 0;
    QTest::newRow("true/false") << 11 << 1 << 0;
    QTest::newRow("outside keeps") << 16 << 1 << 1;
}

void TstAnswerJudge::answerModeOfType()
{
    QFETCH(int, type);
    QFETCH(int, current);
    QFETCH(int, mode);
    QCOMPARE(AnswerJudge::answerModeOfType(type, current), mode);
}

void TstAnswerJudge::rowsOfAnswers()
{
    const QStringList letters = {"A", "B", "C", "D"};
    QCOMPARE(AnswerJudge::matchingRow(letters, "C"), 2);
    QCOMPARE(AnswerJudge::matchingRow(letters, "Z"), -1);
    // A row matches by its whole text, so a two-letter answer finds none.
    QCOMPARE(AnswerJudge::matchingRow(letters, "AC"), -1);
    // Rows come in the order of the answer's letters: C is row 2 and A is row 0. In the next check
    // the unknown Z is skipped and the second A adds nothing.
    QCOMPARE(AnswerJudge::rowsOfLetters(letters, "CA"), (QList<int>{2, 0}));
    QCOMPARE(AnswerJudge::rowsOfLetters(letters, "AZA"), (QList<int>{0}));
    QCOMPARE(AnswerJudge::joinPicks({"A", "C"}), QStringLiteral(" A C"));
}

void TstAnswerJudge::shortcutIndex_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("index");
    QTest::newRow("A") << "A" << 0;
    QTest::newRow("M") << "M" << 12;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("digit") << "1" << -1;
}

void TstAnswerJudge::shortcutIndex()
{
    QFETCH(QString, key);
    QFETCH(int, index);
    QCOMPARE(AnswerJudge::shortcutIndex(key), index);
}

void TstAnswerJudge::optionRowHeight_data()
{
    QTest::addColumn<int>("image");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("practice");
    QTest::addColumn<int>("numbered");

    // Text counts as long from 30 characters on, and without an image that matters to numbered
    // options alone: 60 grows to 100 there and stays 60 in practice.
    QTest::newRow("short text") << 0 << 10 << 60 << 60;
    QTest::newRow("long text") << 0 << 30 << 60 << 100;
    QTest::newRow("long text, 29") << 0 << 29 << 60 << 60;
    // An image of 24 is treated like none, while 25 with long text lifts both heights to 100. A
    // tall image sets the height itself: 150 gives 250, which is 100 more.
    QTest::newRow("small image, long text") << 24 << 40 << 60 << 100;
    QTest::newRow("image 25, long text") << 25 << 30 << 100 << 100;
    QTest::newRow("image 100, short text") << 100 << 5 << 60 << 60;
    QTest::newRow("tall image") << 150 << 5 << 250 << 250;
}

void TstAnswerJudge::optionRowHeight()
{
    QFETCH(int, image);
    QFETCH(int, length);
    QFETCH(int, practice);
    QFETCH(int, numbered);
    QCOMPARE(AnswerJudge::optionRowHeight(image, length, false), practice);
    QCOMPARE(AnswerJudge::optionRowHeight(image, length, true), numbered);
}

void TstAnswerJudge::b1OptionRowHeight_data()
{
    QTest::addColumn<int>("image");
    QTest::addColumn<int>("height");
    QTest::newRow("no image") << 0 << 0;
    QTest::newRow("60") << 60 << 100;
    QTest::newRow("exactly 100") << 100 << 0;
    QTest::newRow("140") << 140 << 140;
}

void TstAnswerJudge::b1OptionRowHeight()
{
    QFETCH(int, image);
    QFETCH(int, height);
    QCOMPARE(AnswerJudge::b1OptionRowHeight(image), height);
}

void TstAnswerJudge::fillInAnswerLine_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("line");
    // The separator is the double bar; a single one belongs to the answer. An empty part stays as
    // an empty place, so the parts after it keep their positions.
    QTest::newRow("three parts") << "甲||乙||丙" << "甲,乙,丙";
    QTest::newRow("one part") << "甲|乙" << "甲|乙";
    QTest::newRow("empty part kept") << "甲||||丙" << "甲,,丙";
}

void TstAnswerJudge::fillInAnswerLine()
{
    QFETCH(QString, answer);
    QFETCH(QString, line);
    QCOMPARE(AnswerJudge::fillInAnswerLine(answer), line);
}

void TstAnswerJudge::noteDialogColour()
{
    // Hovering adds 20 to red and green and leaves blue and alpha alone: 80,153 becomes 100,173.
    // The next line shows the cap, with 255 staying 255 while 127 becomes 147.
    QVERIFY(NoteDialog::saveButtonStyle("80,153,2,255").contains("QPushButton:hover{background-color: rgba(100,173,2,255);}"));
    QVERIFY(NoteDialog::saveButtonStyle("255,127,167,255").contains("rgba(255,147,167,255)"));
    QVERIFY(NoteDialog::saveButtonStyle("80,153,2,255").contains("background-color: rgba(80,153,2,255);}"));
}

QTEST_MAIN(TstAnswerJudge)
#include "tst_answerjudge.moc"
