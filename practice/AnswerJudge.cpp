/*
 * Works out answer modes, statuses, table rows and row heights from plain values, keeping no state
 * between calls. Judging takes two paths: several letters are compared as sets, a single letter as
 * a whole string. The two differ on letter case, so they are not interchangeable.
 */
#include "AnswerJudge.h"

#include <QSet>

int AnswerJudge::answerModeOfType(int typeId, int current)
{
    switch (typeId) {
    case 3:
    case 4:
    case 6:
        return 1;
    case 10:
    case 15:
        return current;
    default:
        break;
    }
    return (typeId >= 1 && typeId <= 15) ? 0 : current;
}

QString AnswerJudge::compact(const QString& text)
{
    QString result = text;
    result.remove(QLatin1Char(' '));
    return result;
}

QString AnswerJudge::joinPicks(const QStringList& letters)
{
    QString joined;
    for (const QString& letter : letters)
        joined += QLatin1Char(' ') + letter;
    return joined;
}

namespace {

// Blanks are dropped and repeats merge, so " A C" and "CAA" both give {A, C}.
QSet<QChar> letterSet(const QString& text)
{
    QSet<QChar> set;
    for (const QChar c : text) {
        if (!c.isSpace())
            set.insert(c);
    }
    return set;
}

} // namespace

int AnswerJudge::choiceStatus(const QString& userAnswer, const QString& rightAnswer)
{
    const QSet<QChar> picked = letterSet(userAnswer);
    if (picked.isEmpty())
        return NotAnswered;
    // Letter case counts here: "a" against "A" is Wrong, while letterStatus calls it Right.
    return picked == letterSet(rightAnswer) ? Right : Wrong;
}

bool AnswerJudge::sameLetter(const QString& a, const QString& b)
{
    return a.simplified().remove(QLatin1Char(' ')).compare(b.simplified().remove(QLatin1Char(' ')),
                                                            Qt::CaseInsensitive) == 0;
}

int AnswerJudge::letterStatus(const QString& chosen, const QString& rightAnswer)
{
    if (chosen.trimmed().isEmpty())
        return NotAnswered;
    return sameLetter(chosen, rightAnswer) ? Right : Wrong;
}

int AnswerJudge::matchingRow(const QStringList& letters, const QString& answer)
{
    return letters.indexOf(answer);
}

QList<int> AnswerJudge::rowsOfLetters(const QStringList& letters, const QString& answer)
{
    QList<int> rows;
    for (const QChar c : answer) {
        const int row = letters.indexOf(QString(c));
        // With rows A, B, C the answer "C AC" gives 2, 0: the order follows the answer, the blank
        // finds no row and the second C is already listed.
        if (row >= 0 && !rows.contains(row))
            rows << row;
    }
    return rows;
}

int AnswerJudge::shortcutIndex(const QString& keyText)
{
    if (keyText.isEmpty())
        return -1;
    const QChar c = keyText.at(0);
    if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
        return -1;
    return c.unicode() - 'A';
}

int AnswerJudge::optionRowHeight(int imageHeight, int textLength, bool numbered)
{
    if (imageHeight > 100)
        return imageHeight + 100;
    // An unnumbered row with a small image or none stays at 60 whatever its text length; a
    // numbered one goes on to the length test, where 29 characters give 60 and 30 give 100.
    if (!numbered && imageHeight <= 24)
        return 60;
    return textLength > 29 ? 100 : 60;
}

int AnswerJudge::b1OptionRowHeight(int imageHeight)
{
    if (imageHeight > 100)
        return imageHeight;
    if (imageHeight >= 1 && imageHeight <= 99)
        return 100;
    return 0;
}

QString AnswerJudge::fillInAnswerLine(const QString& rightAnswer)
{
    return rightAnswer.split(QStringLiteral("||"), Qt::KeepEmptyParts, Qt::CaseSensitive).join(QLatin1Char(','));
}
