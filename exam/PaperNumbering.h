#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Question numbers running through a whole exam paper: a single question
// takes the next whole number (26); the questions of one group share the
// next whole number with a fraction of at least `fractionDigits` digits
// (26.01, 26.02 with two; 26.1 ... 26.9, 26.10 with one). Kept as integers,
// so groups of any size number right.
class PaperNumbering
{
public:
    explicit PaperNumbering(int fractionDigits = 2);

    // Starts again at 0: the next single question is 1.
    void reset();

    // The number of the next single question.
    QString nextSingle();
    // The numbers of one drawn list of a group type, given the group id of
    // each question in list order: a question whose group id equals the one
    // before it in the list continues that group, any other starts the next.
    QStringList nextGroupList(const QList<int>& groupIds);

    // The whole number last used.
    int whole() const;

private:
    int m_fractionDigits;
    int m_whole = 0;
};
