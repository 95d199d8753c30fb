#pragma once

#include <QString>

class SqliteClass;

// Fills `store`'s open connection (an empty bank that already has the
// sample schema and type rows) with a generated bank of the sample's shape:
// two subjects with chapters and sections, every question type, shared
// stems, B1 option sets, deleted questions, image placeholders, an exam
// outline three levels deep and predicted-question papers. The same count
// always gives the same bank.
class LargeBankGenerator
{
public:
    LargeBankGenerator(SqliteClass& store, int questions);

    // Runs inside one transaction; false with errorText() saying why.
    bool fill();
    QString errorText() const { return m_error; }

    int questionsWritten() const { return m_written; }

private:
    bool writeSubjects();
    bool writeGroup(int sectionId, int typeId, int ord, bool paper);
    bool writeOutline();
    bool writePapers();

    SqliteClass& m_store;
    int m_questions;
    int m_written = 0;
    QString m_error;
    int m_nextGroup = 1;
    int m_nextQuestion = 1;
    int m_nextOption = 1;
    int m_serial = 0;
};
