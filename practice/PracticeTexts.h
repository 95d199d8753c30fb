#pragma once

#include <QDateTime>
#include <QString>

// Texts of question practice that do not need a window.
class PracticeTexts
{
public:
    // Summary of the chapter report. Mode 1 (the chapter's last section)
    // names the chapter; modes 0 and 2 do not.
    static QString chapterReport(int mode, const QString& chapter, int total, int right, int answered);

    // Last practice time of a section row, in Chinese; a null time gives "".
    static QString lastPractice(const QDateTime& time);

    // "总题数:%1" of the practice page's header.
    static QString totalLabel(const QString& total);
};
