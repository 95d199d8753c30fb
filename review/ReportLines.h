#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class MainQuestion;
class PaperPart;
class QuestionOption;

// The texts of the exam report and of the quick-memorisation listing, one
// entry per paragraph of the viewer. Every entry is plain text: the viewer
// never reads it as markup. Texts of the bank have "<" and ">" turned into
// their full-width forms, so that a report looks the same whatever it holds.
class ReportLines
{
public:
    struct Counts
    {
        int right = 0;
        int wrong = 0;
        int notDone = 0;
        int total() const { return right + wrong + notDone; }
    };

    // The type and group of the line written last; -1 before any.
    struct Position
    {
        int lastType = -1;
        int lastGroup = -1;
    };

    static QString fullWidth(QString text);
    // One option as the practice page shows it, letter and text: "A.2倍".
    static QString optionText(const QuestionOption* option);

    // The report of a graded paper: the first question of every group, with
    // its options, the right answer and the user's. Numbers restart at 1 in
    // each part; groups without a question are skipped.
    static QStringList examReport(const QList<PaperPart*>& parts, Position& position, Counts& counts);
    // The earlier form for a plain list of groups, numbered through the list;
    // only status 3 counts as right, every other status as wrong.
    static QStringList earlierExamReport(const QList<MainQuestion*>& groups, Position& position, Counts& counts);

    // One group of the quick-memorisation listing, its questions numbered
    // from 1; `questions` grows by the group's questions.
    static QStringList quickGroup(const MainQuestion* group, int& lastType, int& questions);
    // True when a text of the group holds an image placeholder.
    static bool holdsImage(const MainQuestion* group);

    static QString countsText(int total, int right, int notDone);
    static QString examSummary(const Counts& counts);
    static QString earlierExamSummary(int total, int right);
    // The summary of a stored record's counts ("total/right/not done").
    static QString storedSummary(const QString& counts);
    static QString quickSummary(int total);

private:
    // The type line of a group when its type differs from `lastType`, which
    // then takes the group's type. A type missing from the map writes none.
    static void typeLine(const MainQuestion* group, int& lastType, const QString& indent, QStringList& lines);
};
