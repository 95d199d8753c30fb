#pragma once

#include <QList>
#include <QString>

class PaperPart;

// The rules of the mock-exam set-up page that need no window.
class MockExamSetup
{
public:
    // The fixed row name of a question type; empty for a type the page does
    // not list.
    static QString typeName(int typeId);
    // A stored count of 0 is offered as 5.
    static int shownCount(int storedCount);
    // An input's count: decimal digits; empty or beyond int gives 0.
    static int readCount(const QString& text);
    // True also for no parts at all.
    static bool allCountsZero(const QList<PaperPart*>& parts);
    // Tooltip of a section row; the name is bank text and is escaped.
    static QString sectionToolTip(const QString& name, const QString& questionCount);
};
