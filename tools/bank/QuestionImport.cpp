/*
 * Checks the rows of a question CSV, builds a tree of chapters, sections and groups from them and
 * writes it to the bank's tables. read() takes the titles first, then hands the rows one by one to
 * readRow(), which adds a group head or a question to the tree or records problems by line. The
 * groups sit in one list, and the sections hold indexes into it. numbering() lists the questions
 * in the order in which write() and writePapers() insert them, and the caller passes their numbers
 * back in that order. The writers rely on a tree that read() accepted.
 */
#include "QuestionImport.h"

#include "BankSchema.h"
#include "RecordedStatement.h"
#include "StoreTransaction.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// One accepted spelling of a type with its id; several spellings may share an id, as those of 4
// do.
struct TypeName
{
    const char* name;
    int id;
};

// The names of tQueType, then the longer names the exam pages show.
const TypeName kTypeNames[] = {
    {"A1型题", 1}, {"A2型题", 2}, {"A3型题", 3}, {"A4型题", 4}, {"X型题", 6}, {"B1型题", 7},
    {"填空题", 10}, {"判断题", 11}, {"名词解释", 12}, {"简答题", 14}, {"病例分析题", 16},
    {"单项选择题(A1型题)", 1}, {"单项选择题(A2型题)", 2}, {"共用题干单选题(A3型题)", 3},
    {"案例分析题(A4型题)", 4}, {"案例分析题", 4}, {"多项选择题(X型题)", 6}, {"配伍题(B1型题)", 7},
};

// These types have options and are answered by letters. 判断题 (11) is among them, being kept as a
// choice between A and B; the remaining types take a free text as their answer.
bool isChoiceType(int type)
{
    return type == 1 || type == 2 || type == 3 || type == 4 || type == 6 || type == 7 || type == 11;
}

// The choice types 4 (A4) and 6 (X) are not in this list, so the answer AC is accepted for them
// but is a problem for an A1 question.
bool isSingleAnswerType(int type)
{
    return type == 1 || type == 2 || type == 3 || type == 7 || type == 11;
}

// A column past the end of the record reads as empty, which lets a row leave off its last column.
QString field(const CsvParser::Record& record, int column)
{
    return column < record.fields.size() ? record.fields.at(column).trimmed() : QString();
}

// A text with the picture's placeholder, on a line of its own.
QString withPicture(const QString& text, const QString& picture)
{
    // The text may already name the picture somewhere, as in "See [a.png] first"; no second
    // placeholder is added then.
    if (picture.isEmpty() || text.contains(QLatin1Char('[') + picture + QLatin1Char(']')))
        return text;
    return text + QStringLiteral("[%1]").arg(picture);
}

// A letter's place here is its option's index: B is 1. choiceAnswer() goes from letter to index
// and writeGroups() back again, so the string must cover the eight option columns.
const QString kOptionLetters = QStringLiteral("ABCDEFGH");

} // namespace

// Trims the name, turns full-width brackets into plain ones and ignores case, so 单项选择题（a1型题） gives
// 1. The result 0 means unknown; no entry of the table uses it.
int QuestionImport::typeId(const QString& name)
{
    QString text = name.trimmed();
    text.replace(QStringLiteral("（"), QStringLiteral("(")).replace(QStringLiteral("）"), QStringLiteral(")"));
    for (const TypeName& each : kTypeNames) {
        if (text.compare(QString::fromUtf8(each.name), Qt::CaseInsensitive) == 0)
            return each.id;
    }
    return 0;
}

// A3, A4 and B1, whose questions follow a head row with a group key. The export asks this too, so
// both sides agree on which types have heads.
bool QuestionImport::isGroupType(int type)
{
    return type == 3 || type == 4 || type == 7;
}

bool QuestionImport::isPictureName(const QString& name)
{
    static const QStringList extensions = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                           QStringLiteral("gif"), QStringLiteral("bmp")};
    // A bare file name: no folder, nothing hidden, no bracket that would end
    // the placeholder in the question text.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']'))
        || name.contains(QChar(0)))
        return false;
    // The part after the last dot counts, in upper or lower case: a.b.PNG passes, a.png.txt and a
    // name without a dot do not.
    return extensions.contains(QFileInfo(name).suffix().toLower());
}

// Heads are not counted: a group without questions adds 0.
int QuestionImport::questionCount() const
{
    int count = 0;
    for (const Group& group : m_groups)
        count += group.questions.size();
    return count;
}

void QuestionImport::problem(int line, const QString& reason)
{
    m_problems.append({line, reason});
}

// Finds the section, or makes it and its chapter at the end of their lists, so both keep the order
// in which the file first names them. A chapter is known by subject and name together: one name
// under two subjects gives two chapters. The reference points into a list and may not outlast the
// next change to the tree, so use it at once.
QuestionImport::Section& QuestionImport::section(const QString& subject, const QString& chapter, const QString& section)
{
    auto chapterAt = std::find_if(m_chapters.begin(), m_chapters.end(),
                                  [&](const Chapter& each) { return each.subject == subject && each.name == chapter; });
    if (chapterAt == m_chapters.end()) {
        m_chapters.append(Chapter{subject, chapter, {}});
        chapterAt = m_chapters.end() - 1;
    }
    QList<Section>& sections = chapterAt->sections;
    auto sectionAt = std::find_if(sections.begin(), sections.end(),
                                  [&](const Section& each) { return each.name == section; });
    if (sectionAt == sections.end()) {
        sections.append(Section{section, {}});
        sectionAt = sections.end() - 1;
    }
    return *sectionAt;
}

// Subjects come in the order of their first chapter, and the chapters of a subject in file order:
// chapters of the subjects X, Y, X give 0, 2, 1. numbering() and write() must both follow this
// order, or the numbers would land on other questions.
QList<int> QuestionImport::chapterOrder() const
{
    QStringList subjects;
    for (const Chapter& chapter : m_chapters) {
        if (!subjects.contains(chapter.subject))
            subjects << chapter.subject;
    }
    QList<int> order;
    for (const QString& subject : qAsConst(subjects)) {
        for (int c = 0; c < m_chapters.size(); ++c) {
            if (m_chapters.at(c).subject == subject)
                order << c;
        }
    }
    return order;
}

// Clears what an earlier read left, and goes on after a bad row so that one run reports the
// problems of the whole file. With wholeFile false, a head without questions and a file without
// rows are not problems.
bool QuestionImport::read(const QList<CsvParser::Record>& records, const PictureCheck& pictureExists, bool wholeFile)
{
    m_problems.clear();
    m_chapters.clear();
    m_groups.clear();
    m_pictures.clear();
    m_groupByKey.clear();
    m_groupPlace.clear();
    m_badGroups.clear();
    m_numbered = false;
    m_withSubjects = false;

    bool header = true;
    for (const CsvParser::Record& record : records) {
        const bool blank = std::all_of(record.fields.begin(), record.fields.end(),
                                       [](const QString& f) { return f.trimmed().isEmpty(); });
        // Blank rows are skipped before the header is looked for, so they may also stand above the
        // titles.
        if (blank)
            continue;
        if (header) {
            // Without the titles the first question would be taken for them.
            header = false;
            const QString first = field(record, ChapterColumn);
            if (m_kind == Papers) {
                if (first != QStringLiteral("试卷") && first.compare(QLatin1String("paper"), Qt::CaseInsensitive) != 0)
                    problem(record.line, QStringLiteral("the first line must hold the column titles (试卷,级别,题型,题干,A,...)"));
            } else if (first != QStringLiteral("章") && first.compare(QLatin1String("chapter"), Qt::CaseInsensitive) != 0) {
                problem(record.line, QStringLiteral("the first line must hold the column titles (章,节,题型,题干,A,...)"));
            }
            // A title may be Chinese, or English in whatever case; a missing column reads as empty
            // and matches neither.
            auto titled = [&](int column, const char* chinese, const char* english) {
                const QString title = field(record, column);
                return title == QString::fromUtf8(chinese) || title.compare(QLatin1String(english), Qt::CaseInsensitive) == 0;
            };
            // The titles alone decide whether there are number and subject columns, and with that
            // how many columns readRow() expects. A subject column counts only behind a number
            // column, and not for papers.
            m_numbered = titled(NumberColumn, "题号", "number");
            m_withSubjects = m_kind == Questions && m_numbered && titled(SubjectColumn, "科目", "subject");
            if (m_kind == Questions && titled(NumberColumn, "科目", "subject"))
                problem(record.line, QStringLiteral("the 科目 column comes after the 题号 column (which may be left empty)"));
            // The title line is not a question even when its titles are wrong; the rows after it
            // are still checked.
            continue;
        }
        readRow(record, pictureExists);
    }
    for (const Group& group : qAsConst(m_groups)) {
        // A head is accepted when it is read, since its questions come later. Only after the last
        // row is it known that none came.
        if (wholeFile && group.questions.isEmpty())
            problem(group.line, QStringLiteral("group %1 has a shared %2 but no questions")
                                    .arg(group.key, group.type == 7 ? QStringLiteral("option set") : QStringLiteral("stem")));
    }
    // Said only when nothing else is wrong, because a file whose rows were all refused has no
    // groups either.
    if (wholeFile && m_problems.isEmpty() && m_groups.isEmpty())
        problem(records.isEmpty() ? 1 : records.last().line, QStringLiteral("the file holds no questions"));
    // The group problems were added after those of the rows; sorting puts them back in the order
    // of the file.
    std::sort(m_problems.begin(), m_problems.end(),
              [](const CsvParser::Problem& a, const CsvParser::Problem& b) { return a.line < b.line; });
    return m_problems.isEmpty();
}

// Takes the options up to the last filled column; empty ones after it are no options. With A, B
// and D filled, last is 3 and the gap at index 2 is reported as option C.
bool QuestionImport::readOptions(const CsvParser::Record& record, QStringList* options)
{
    options->clear();
    int last = -1;
    for (int i = 0; i < 8; ++i) {
        if (!field(record, OptionAColumn + i).isEmpty())
            last = i;
    }
    for (int i = 0; i <= last; ++i) {
        const QString text = field(record, OptionAColumn + i);
        if (text.isEmpty()) {
            problem(record.line, QStringLiteral("option %1 is empty but a later option is filled").arg(kOptionLetters.at(i)));
            return false;
        }
        options->append(text);
    }
    return true;
}

// Turns the answer cell into sorted letters without separators: "c, a" for an X question with four
// options gives AC. An empty result means that the problem has been recorded, so the caller just
// gives up the row.
QString QuestionImport::choiceAnswer(const CsvParser::Record& record, int type, const QStringList& options)
{
    QString given = field(record, AnswerColumn);
    if (type == 11) {
        // A 判断题 may be answered in words. They become letters here, so the checks below are the
        // same for the choice types.
        if (given == QStringLiteral("正确") || given == QStringLiteral("对"))
            given = QStringLiteral("A");
        else if (given == QStringLiteral("错误") || given == QStringLiteral("错"))
            given = QStringLiteral("B");
    }
    QString letters;
    for (const QChar c : given) {
        // The two codes are the Chinese enumeration comma and the full-width comma.
        if (c.isSpace() || c == QLatin1Char(',') || c == QChar(0x3001) || c == QChar(0xFF0C))
            continue;
        const QChar letter = c.toUpper();
        const int index = kOptionLetters.indexOf(letter);
        // A letter from A to H still needs an option behind it: E with four options has index 4
        // and is refused.
        if (index < 0 || index >= options.size()) {
            problem(record.line, QStringLiteral("answer %1 is not among the options (%2)")
                                     .arg(given, options.isEmpty() ? QStringLiteral("none")
                                                                   : QStringLiteral("A-%1").arg(kOptionLetters.at(options.size() - 1))));
            return QString();
        }
        if (letters.contains(letter)) {
            problem(record.line, QStringLiteral("answer %1 names %2 twice").arg(given, letter));
            return QString();
        }
        letters.append(letter);
    }
    if (letters.isEmpty()) {
        problem(record.line, QStringLiteral("no answer"));
        return QString();
    }
    if (isSingleAnswerType(type) && letters.size() > 1) {
        problem(record.line, QStringLiteral("answer %1: this type has one answer only").arg(given));
        return QString();
    }
    // AC and CA are the same answer and are stored in one form.
    std::sort(letters.begin(), letters.end());
    return letters;
}

// Takes one row as a group's head, a question of a group or a question on its own. The field
// checks come first and gather their problems, so one row may report several; after them the first
// problem ends the row. True means that the row has entered the tree.
bool QuestionImport::readRow(const CsvParser::Record& record, const PictureCheck& pictureExists)
{
    // The list also holds the problems of earlier rows, so the count tells whether this row added
    // one.
    const int before = m_problems.size();
    // The last column may be left off: the picture, the number of a file
    // that keeps them, or the subject.
    const int columns = ColumnCount + (m_numbered ? 1 : 0) + (m_withSubjects ? 1 : 0);
    if (record.fields.size() != columns && record.fields.size() != columns - 1) {
        QString titles = m_kind == Papers ? QStringLiteral("试卷,级别,题型,题干,A-H,答案,解析,组号,图片")
                                          : QStringLiteral("章,节,题型,题干,A-H,答案,解析,组号,图片");
        if (m_numbered)
            titles += QStringLiteral(",题号");
        if (m_withSubjects)
            titles += QStringLiteral(",科目");
        problem(record.line, QStringLiteral("%1 columns, expected %2 (%3)").arg(record.fields.size()).arg(columns).arg(titles));
        return false;
    }
    const QString subject = m_withSubjects ? field(record, SubjectColumn) : QString();
    const QString chapter = field(record, ChapterColumn);
    const QString sectionName = field(record, SectionColumn);
    const QString typeName = field(record, TypeColumn);
    const QString key = field(record, GroupKeyColumn);
    const QString picture = field(record, PictureColumn);
    if (chapter.isEmpty())
        problem(record.line, m_kind == Papers ? QStringLiteral("no paper") : QStringLiteral("no chapter"));
    if (m_kind == Papers) {
        // The level is what the paper list filters by: empty or a number.
        static const QRegularExpression level(QStringLiteral("^[0-9]{0,2}$"));
        if (!level.match(sectionName).hasMatch())
            problem(record.line, QStringLiteral("level %1 is not a number (1 senior, 2 deputy senior) or empty").arg(sectionName));
        const auto paper = std::find_if(m_chapters.cbegin(), m_chapters.cend(),
                                        [&](const Chapter& each) { return each.name == chapter; });
        // For papers the section holds the level. A second level would make a second section, and
        // writePapers() writes only the first. A chapter in the list has at least one section,
        // since section() adds the two together.
        if (paper != m_chapters.cend() && paper->sections.first().name != sectionName)
            problem(record.line, QStringLiteral("paper %1 is of level %2 on an earlier line").arg(chapter, paper->sections.first().name));
    } else if (sectionName.isEmpty()) {
        problem(record.line, QStringLiteral("no section"));
    }
    const int type = typeId(typeName);
    // What else a row must hold depends on its type, so without one the rest is not checked.
    if (type == 0) {
        problem(record.line, typeName.isEmpty() ? QStringLiteral("no question type")
                                                : QStringLiteral("unknown question type %1").arg(typeName));
        return false;
    }
    if (!picture.isEmpty()) {
        // The name is checked before pictureExists is asked, so the caller's check is given bare
        // image file names only.
        if (!isPictureName(picture))
            problem(record.line, QStringLiteral("picture %1 is not a file name of a png, jpg, jpeg, gif or bmp image").arg(picture));
        else if (!pictureExists(picture))
            problem(record.line, QStringLiteral("picture %1 is missing").arg(picture));
        else if (!m_pictures.contains(picture))
            m_pictures.append(picture);
    }
    const QString numberText = field(record, NumberColumn);
    int number = 0;
    if (!numberText.isEmpty()) {
        bool isNumber = false;
        number = numberText.toInt(&isNumber);
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
        // toInt() also takes a sign, so the pattern is needed to refuse +12; nine digits stay
        // within an int. 0 is refused because it stands for a question without a number.
        if (!isNumber || number < 1 || !digits.match(numberText).hasMatch())
            problem(record.line, QStringLiteral("number %1 is not a whole number from 1 to 999999999").arg(numberText));
    }
    QStringList options;
    // The return value is not needed here: a gap among the options has added a problem, which the
    // count below notices.
    readOptions(record, &options);
    if (m_problems.size() != before)
        return false;

    // The placeholder is added before the checks for an empty text, so a row with a picture and no
    // words passes them.
    const QString stem = withPicture(field(record, StemColumn), picture);
    const QString answerText = field(record, AnswerColumn);
    // The line breaks keep the parts apart: chapter AB with section C and chapter A with section
    // BC are two places.
    const QString place = subject + QLatin1Char('\n') + chapter + QLatin1Char('\n') + sectionName;

    // The head of a new group: its shared stem or shared options.
    if (isGroupType(type) && !m_groupByKey.contains(key) && !m_badGroups.contains(key)) {
        // Its questions are still checked, but not said again to lack a head.
        m_badGroups.insert(key);
        if (key.isEmpty()) {
            problem(record.line, QStringLiteral("%1 needs a group key").arg(typeName));
            return false;
        }
        // A first row with an answer is a question whose head is missing.
        if (!answerText.isEmpty()) {
            problem(record.line, type == 7 ? QStringLiteral("group %1 has no shared options: its first row must hold the "
                                                            "options A-E and no answer").arg(key)
                                           : QStringLiteral("group %1 has no shared stem: its first row must hold the "
                                                            "shared stem and no answer").arg(key));
            return false;
        }
        if (type == 7 && options.size() < 2) {
            problem(record.line, QStringLiteral("group %1 has no shared options").arg(key));
            return false;
        }
        if (number != 0) {
            problem(record.line, QStringLiteral("the head of group %1 is no question and takes no number").arg(key));
            return false;
        }
        // The options of A3 and A4 belong to the questions, and the head is there for the stem. A
        // B1 head may have no stem.
        if (type != 7 && (stem.isEmpty() || !options.isEmpty())) {
            problem(record.line, stem.isEmpty() ? QStringLiteral("group %1 has an empty shared stem").arg(key)
                                                : QStringLiteral("the shared stem of group %1 takes no options").arg(key));
            return false;
        }
        Group group;
        group.line = record.line;
        group.type = type;
        group.key = key;
        group.sharedStem = stem;
        // B1 questions each carry a copy of the group's options.
        group.sharedOptions = options;
        // The checks have passed. The returns before this line leave the key marked bad, so its
        // later rows are not taken for a head.
        m_badGroups.remove(key);
        m_groupByKey.insert(key, m_groups.size());
        m_groupPlace.insert(key, place);
        // The group is appended to m_groups just after this, so the size before that is its index.
        section(subject, chapter, sectionName).groups.append(m_groups.size());
        m_groups.append(group);
        return true;
    }
    if (!isGroupType(type) && !key.isEmpty()) {
        problem(record.line, QStringLiteral("%1 takes no group key (only A3, A4 and B1 questions share a stem)").arg(typeName));
        return false;
    }

    Question question;
    question.line = record.line;
    question.number = number;
    question.text = stem;
    question.explanation = field(record, ExplanationColumn);
    if (question.text.isEmpty()) {
        problem(record.line, QStringLiteral("no question text"));
        return false;
    }
    // -1 is a question outside a shared group, -2 one whose group has a bad head; other values are
    // an index in m_groups.
    int groupIndex = -1;
    if (isGroupType(type) && m_badGroups.contains(key)) {
        // A B1 question's answer is checked against its group's options.
        if (type == 7 && options.isEmpty())
            return false;
        // The row is still checked to its end, so that its own problems are reported in the same
        // run.
        groupIndex = -2;
    } else if (isGroupType(type)) {
        groupIndex = m_groupByKey.value(key);
        const Group& group = m_groups.at(groupIndex);
        // Groups are found by the key alone, so a key may serve one group in the whole file. A3-1
        // used again for a B1 question is refused here, and in another section by the next check.
        if (group.type != type) {
            problem(record.line, QStringLiteral("group %1 started as another type on line %2").arg(key).arg(group.line));
            return false;
        }
        if (m_groupPlace.value(key) != place) {
            problem(record.line, m_kind == Papers
                                     ? QStringLiteral("group %1 started in another paper on line %2").arg(key).arg(group.line)
                                     : QStringLiteral("group %1 started in another chapter or section on line %2").arg(key).arg(group.line));
            return false;
        }
        if (type == 7) {
            const QStringList& shared = group.sharedOptions;
            // A B1 row may repeat the group's options or leave them out. Its answer is then
            // checked against the shared ones, and it keeps a copy of them.
            if (!options.isEmpty() && options != shared) {
                problem(record.line, QStringLiteral("a B1 question's options must be empty or those of its group %1").arg(key));
                return false;
            }
            options = shared;
        }
    }
    // This has to come before the check for two options below. Options the file gives for a 判断题
    // are kept.
    if (type == 11 && options.isEmpty())
        options = QStringList{QStringLiteral("正确"), QStringLiteral("错误")};
    if (isChoiceType(type)) {
        if (options.size() < 2) {
            problem(record.line, QStringLiteral("%1 needs at least two options").arg(typeName));
            return false;
        }
        question.answer = choiceAnswer(record, type, options);
        if (question.answer.isEmpty())
            return false;
        question.options = options;
    } else {
        if (!options.isEmpty()) {
            problem(record.line, QStringLiteral("%1 takes no options").arg(typeName));
            return false;
        }
        // A free text, stored as it stands apart from the trimmed ends.
        question.answer = answerText;
        if (question.answer.isEmpty()) {
            problem(record.line, QStringLiteral("no answer"));
            return false;
        }
    }
    // The row is good in itself but has no group to join; the problem was recorded when the key
    // was marked bad.
    if (groupIndex == -2)
        return false;
    // A question on its own gets a group of one, without key or shared stem, so numbering() and
    // the writers deal with groups alone.
    if (groupIndex < 0) {
        Group group;
        group.line = record.line;
        group.type = type;
        group.questions.append(question);
        section(subject, chapter, sectionName).groups.append(m_groups.size());
        m_groups.append(group);
    } else {
        m_groups[groupIndex].questions.append(question);
    }
    return true;
}

// Lists the questions flat, each with the type, stem and place it has from its group; number is 0
// where the file gave none. The order is binding: the third entry of the numbers given to write()
// or writePapers() goes to the third question here.
QList<BankQuestions::Question> QuestionImport::numbering() const
{
    QList<BankQuestions::Question> list;
    for (int c : chapterOrder()) {
        const Chapter& chapter = m_chapters.at(c);
        for (const Section& section : chapter.sections) {
            for (int index : section.groups) {
                const Group& group = m_groups.at(index);
                for (const Question& question : group.questions) {
                    BankQuestions::Question q;
                    q.number = question.number;
                    q.line = question.line;
                    q.type = group.type;
                    q.chapter = chapter.name;
                    q.section = section.name;
                    q.sharedStem = group.sharedStem;
                    q.text = question.text;
                    q.options = question.options;
                    q.answer = question.answer;
                    q.explanation = question.explanation;
                    list.append(q);
                }
            }
        }
    }
    return list;
}

// The insert statements of one set of tables (the chapter tree's or the
// papers') and the ids given so far. Group and option ids are the bank's
// own: no record refers to them, so they follow the file's order in every
// version.
struct QuestionImport::GroupWriter
{
    // Keeps a reference to numbers, which must outlive the writer. The prefix picks the tables: t
    // gives tQue, yt gives ytQue.
    GroupWriter(SqliteClass& store, QString& why, const QString& prefix, const QList<int>& numbers)
        : group(store, why, QStringLiteral("insert into %1CateList (cateListId, cateId, queTypeId, publicQueText, ord) "
                                           "values (?, ?, ?, ?, ?)").arg(prefix))
        , question(store, why, QStringLiteral("insert into %1Que (queId, cateListId, queText, answer, prompt, IsDel, ord, "
                                              "difficulty, keyPoint) values (?, ?, ?, ?, ?, '0', ?, 1, '')").arg(prefix))
        , option(store, why, QStringLiteral("insert into %1QueOpt (queId, optId, optName, optText) values (?, ?, ?, ?)").arg(prefix))
        , numbers(numbers)
    {
    }

    RecordedStatement group;
    RecordedStatement question;
    RecordedStatement option;
    const QList<int>& numbers;   // the questions' numbers, in numbering() order
    // The counters run on across groups and sections, so one writer has to serve a whole write; a
    // second one would start again at the first id.
    int nextGroup = 1;
    // An index into numbers, not an id, so it starts at 0.
    int nextQuestion = 0;
    int nextOption = 1;
};

// Writes the groups, given by their indexes in m_groups, under the category parent. The places
// (ord) start at 1 for each call and each group, while the ids run on in the writer: two questions
// with 4 and 5 options take the option ids 1 to 4 and 5 to 9. Stops at the first insert that
// fails.
bool QuestionImport::writeGroups(const QList<int>& groups, int parent, GroupWriter& writer) const
{
    for (int g = 0; g < groups.size(); ++g) {
        const Group& group = m_groups.at(groups.at(g));
        const int groupId = writer.nextGroup++;
        if (!writer.group.exec({groupId, parent, group.type, group.sharedStem, g + 1}))
            return false;
        for (int q = 0; q < group.questions.size(); ++q) {
            const Question& question = group.questions.at(q);
            // Each question uses up one entry, so numbers needs as many entries as there are
            // questions.
            const int questionId = writer.numbers.value(writer.nextQuestion++);
            if (!writer.question.exec({questionId, groupId, question.text, question.answer, question.explanation, q + 1}))
                return false;
            for (int o = 0; o < question.options.size(); ++o) {
                // The letter comes from the option's place, so the stored answer AC means the
                // first and the third option.
                if (!writer.option.exec({questionId, writer.nextOption++, QString(kOptionLetters.at(o)), question.options.at(o)}))
                    return false;
            }
        }
    }
    return true;
}

// Writes subjects, chapters and sections as three levels of tCate, the groups below the sections,
// and the three number settings, in one transaction. The only commit is at the end, so a return
// before it leaves the transaction uncommitted. The ids start at 1 whatever the tables already
// hold.
bool QuestionImport::write(SqliteClass& store, const QString& subject, const QList<int>& numbers, int top, int base,
                           int from, QString* error) const
{
    QString ignored;
    // The reason goes to a local string when the caller passes no error.
    QString& why = error ? *error : ignored;
    StoreTransaction tx(store);
    if (!tx.isActive()) {
        why = tx.errorText();
        return false;
    }
    RecordedStatement category(store, why, QStringLiteral(
        "insert into tCate (cateId, cateName, faId, ord, choose, cateLevel, memo, verNo, cateCode) "
        "values (?, ?, ?, ?, ?, ?, '', '1', ?)"));
    GroupWriter writer(store, why, QStringLiteral("t"), numbers);

    // Category ids are the bank's own too.
    int nextCategory = 1;
    int subjectId = 0;
    int subjects = 0;
    int c = 0;   // the chapter's place within its subject
    QString current;
    for (int index : chapterOrder()) {
        const Chapter& chapter = m_chapters.at(index);
        // current starts empty, and so is the subject of a file without the 科目 column. Without the
        // test for 0 the first chapter of such a file would get no subject above it.
        if (subjects == 0 || chapter.subject != current) {
            current = chapter.subject;
            // One counter serves the three levels, parents first: a subject takes 1, its first
            // chapter 2, that chapter's two sections 3 and 4, and the next chapter 5.
            subjectId = nextCategory++;
            ++subjects;
            // Chapters are counted within their subject, so their places and codes start again.
            c = 0;
            // Chapters without a subject go under the name the caller gave. The codes are 01 for
            // the first subject, 1.1 for its first chapter and 1.1.2 for the second section of
            // that.
            if (!category.exec({subjectId, current.isEmpty() ? subject : current, 0, subjects, QStringLiteral("0"), 1,
                                QStringLiteral("%1").arg(subjects, 2, 10, QLatin1Char('0'))}))
                return false;
        }
        const int chapterId = nextCategory++;
        if (!category.exec({chapterId, chapter.name, subjectId, c + 1, QStringLiteral("0"), 2,
                            QStringLiteral("%1.%2").arg(subjects).arg(c + 1)}))
            return false;
        for (int s = 0; s < chapter.sections.size(); ++s) {
            const Section& section = chapter.sections.at(s);
            const int sectionId = nextCategory++;
            // Sections start chosen for the mock exam.
            if (!category.exec({sectionId, section.name, chapterId, s + 1, QStringLiteral("1"), 3,
                                QStringLiteral("%1.%2.%3").arg(subjects).arg(c + 1).arg(s + 1)}))
                return false;
            if (!writeGroups(section.groups, sectionId, writer))
                return false;
        }
        ++c;
    }
    RecordedStatement insertConfig(store, why, QStringLiteral("insert into sysConfig (key, value, memo) values (?, ?, '')"));
    // The old values are deleted first, so that the inserts do not add a second row for a key.
    // This is part of the same transaction, so the settings and the questions they go with are
    // committed together.
    if (!RecordedStatement(store, why, QStringLiteral("delete from sysConfig where key in (?, ?, ?)"),
                        {BankSchema::kSysQueNumberTop, BankSchema::kSysQueNumberBase, BankSchema::kSysQueNumberFrom})
             .exec()
        || !insertConfig.exec({BankSchema::kSysQueNumberTop, QString::number(top)})
        || !insertConfig.exec({BankSchema::kSysQueNumberBase, QString::number(base)})
        || !insertConfig.exec({BankSchema::kSysQueNumberFrom, QString::number(from)}))
        return false;
    if (tx.commit())
        return true;
    why = tx.errorText();
    return false;
}

// Writes one ytCate row for each paper and its groups directly below it. It walks m_chapters as it
// stands: papers have no subject, so chapterOrder() gives the same order and the numbers fit.
bool QuestionImport::writePapers(SqliteClass& store, const QList<int>& numbers, QString* error) const
{
    QString ignored;
    QString& why = error ? *error : ignored;
    StoreTransaction tx(store);
    if (!tx.isActive()) {
        why = tx.errorText();
        return false;
    }
    RecordedStatement paperRow(store, why, QStringLiteral("insert into ytCate (cateId, cateName, faId, ord, H_type) values (?, ?, 0, ?, ?)"));
    // A paper's groups are shown in the order of their ids.
    GroupWriter writer(store, why, QStringLiteral("yt"), numbers);
    for (int p = 0; p < m_chapters.size(); ++p) {
        const Chapter& paper = m_chapters.at(p);
        // One level a paper: its one section.
        const Section& only = paper.sections.first();
        // The paper's id and its place are both p + 1. An empty level is stored as 0, which the
        // export writes out and read() accepts again.
        if (!paperRow.exec({p + 1, paper.name, p + 1, only.name.isEmpty() ? QStringLiteral("0") : only.name})
            || !writeGroups(only.groups, p + 1, writer))
            return false;
    }
    if (tx.commit())
        return true;
    why = tx.errorText();
    return false;
}
