#pragma once

#include <QString>
#include <QStringList>

// How the question cells read letters, judge picks and size their rows.
// Nothing here touches a widget or the store.
class AnswerJudge
{
public:
    // Answer statuses as stored in tQue.userStatus and carried by the cells.
    enum Status { NotAnswered = 0, Shown = 1, Wrong = 2, Right = 3 };

    // Choice answer mode of a question type: 3, 4 and 6 pick several
    // letters (1); 10 and 15 keep `current`; the other ids from 1 to 15 pick
    // one (0); ids outside that range keep `current`.
    static int answerModeOfType(int typeId, int current);

    // The text without any blank (stored answers carry blanks between letters).
    static QString compact(const QString& text);

    // Picked letters in row order, each behind one blank: " A C".
    static QString joinPicks(const QStringList& letters);

    // A choice pick against the right answer, both compact or not: nothing
    // picked is 0; the same set of letters (order and repeats ignored) is 3;
    // anything else 2.
    static int choiceStatus(const QString& userAnswer, const QString& rightAnswer);

    // One letter (true/false, B1) against the right answer: blanks and
    // letter case ignored. Nothing chosen is 0, a match 3, else 2.
    static int letterStatus(const QString& chosen, const QString& rightAnswer);

    // True when the two letters are the same apart from blanks and case.
    static bool sameLetter(const QString& a, const QString& b);

    // Position of the first letter equal to `answer` (compared exactly), or
    // -1 when none is.
    static int matchingRow(const QStringList& letters, const QString& answer);

    // Rows a stored multiple-choice answer checks: for every letter of the
    // answer, the first row with that letter; letters without a row are skipped.
    static QList<int> rowsOfLetters(const QStringList& letters, const QString& answer);

    // Option index of a letter shortcut's key text ("C" is 2); -1 for a key
    // that is not a capital letter.
    static int shortcutIndex(const QString& keyText);

    // Height of an option row of a choice cell: h is the height of the last
    // image of the option text, length the length of the row text before
    // its images were converted. The numbered (exam paper) form lets long
    // texts grow.
    static int optionRowHeight(int imageHeight, int textLength, bool numbered);

    // Height of a line of the B1 option table, 0 for the table's default.
    static int b1OptionRowHeight(int imageHeight);

    // The accepted answers of a fill-in question ("甲||乙") as one line ("甲,乙").
    static QString fillInAnswerLine(const QString& rightAnswer);
};
