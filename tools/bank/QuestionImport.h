#pragma once

#include "BankQuestions.h"
#include "CsvParser.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class SqliteClass;

// Turns the records of a question CSV into chapters, sections, question
// groups and questions, checking every row; then writes them into an open,
// empty bank that has the schema and the question types. One row per
// question; the columns, in this order:
//   章, 节, 题型, 题干, A, B, C, D, E, F, G, H, 答案, 解析, 组号, 图片[, 题号]
// The first record holds the column titles; a 17th title 题号 says that the
// file keeps the question numbers itself. A group of a shared-stem type
// (A3, A4, B1) is the rows with one group key; its first row is the group's
// head and has no answer: the shared stem (A3, A4) or the shared options (B1).
// An 18th title 科目 (after 题号) names each row's top subject; without it
// the bank has one subject, the one write() is given.
// The predicted papers are read the same way from a file of their own,
// whose first two columns are 试卷 (the paper) and 级别 (its level, H_type).
class QuestionImport
{
public:
    enum Kind { Questions, Papers };
    enum Column {
        ChapterColumn, SectionColumn, TypeColumn, StemColumn, OptionAColumn, AnswerColumn = OptionAColumn + 8,
        ExplanationColumn, GroupKeyColumn, PictureColumn, ColumnCount, NumberColumn = ColumnCount, SubjectColumn
    };

    explicit QuestionImport(Kind kind = Questions) : m_kind(kind) {}

    struct Question
    {
        int line = 0;
        int number = 0;   // from the 题号 column; 0 when none
        QString text;
        QString answer;
        QString explanation;
        QStringList options;   // A, B, ... in order
    };
    struct Group
    {
        int line = 0;
        int type = 0;
        QString key;
        QString sharedStem;
        QStringList sharedOptions;   // B1
        QList<Question> questions;
    };
    struct Section
    {
        QString name;
        QList<int> groups;   // indexes into groups()
    };
    struct Chapter
    {
        QString subject;   // empty: the bank's one subject
        QString name;
        QList<Section> sections;
    };

    // Says whether a picture file named in a row exists.
    using PictureCheck = std::function<bool(const QString& name)>;

    // False when any row is bad; problems() then names each one. Without
    // `wholeFile` (the records before a broken line) only the rows are
    // checked, not whether every group and the file were completed.
    bool read(const QList<CsvParser::Record>& records, const PictureCheck& pictureExists, bool wholeFile = true);

    const QList<CsvParser::Problem>& problems() const { return m_problems; }
    const QList<Chapter>& chapters() const { return m_chapters; }
    const QList<Group>& groups() const { return m_groups; }
    const QStringList& pictures() const { return m_pictures; }
    int questionCount() const;
    // Whether the file has the 题号 column.
    bool numbered() const { return m_numbered; }
    // Every question with its place and content, in the order write()
    // stores them, for QuestionNumbers.
    QList<BankQuestions::Question> numbering() const;

    // The type id of a type name as the program shows it, or 0.
    static int typeId(const QString& name);
    static bool isGroupType(int type);
    // A picture name the import accepts: a file name of an image, no path.
    static bool isPictureName(const QString& name);

    // Writes the subjects (top categories; `subject` names the rows that
    // name none) with everything read into the open store, in one
    // transaction, the questions under `numbers` (in numbering() order),
    // `top` as the highest number given, `base` as the highest given before
    // them and `from` as the top of the bank they were carried from (0:
    // none). False with the reason in `error`.
    bool write(SqliteClass& store, const QString& subject, const QList<int>& numbers, int top, int base, int from,
               QString* error = nullptr) const;
    // Writes what a Papers import read as the bank's predicted papers, the
    // questions under `numbers` (in numbering() order).
    bool writePapers(SqliteClass& store, const QList<int>& numbers, QString* error = nullptr) const;

private:
    void problem(int line, const QString& reason);
    bool readRow(const CsvParser::Record& record, const PictureCheck& pictureExists);
    // Checks the option columns: filled from A without gaps.
    bool readOptions(const CsvParser::Record& record, QStringList* options);
    // The answer letters in option order, or empty after a problem.
    QString choiceAnswer(const CsvParser::Record& record, int type, const QStringList& options);
    // The section's place, made when it is new.
    Section& section(const QString& subject, const QString& chapter, const QString& section);
    // The chapters' indexes, those of each subject together, subjects in
    // the order they first appear: the order the questions are stored in.
    QList<int> chapterOrder() const;
    // Writes the groups of one section or paper (`parent`) with their
    // questions and options, through the statements of their tables.
    struct GroupWriter;
    bool writeGroups(const QList<int>& groups, int parent, GroupWriter& writer) const;

    QList<CsvParser::Problem> m_problems;
    QList<Chapter> m_chapters;
    QList<Group> m_groups;
    QStringList m_pictures;
    QHash<QString, int> m_groupByKey;
    QHash<QString, QString> m_groupPlace;   // key -> chapter and section
    QSet<QString> m_badGroups;              // keys whose first row was bad
    Kind m_kind = Questions;
    bool m_numbered = false;
    bool m_withSubjects = false;
};
