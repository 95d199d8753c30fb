/*
 * Builds a synthetic question bank through SQL inserts, all inside the transaction that fill()
 * opens. Three writers run in turn: the subject tree with its questions, the outline, then the
 * papers. Sections and papers both get their questions from writeGroup(), where a flag picks the
 * set of tables. Ids come from counters that run on across those calls, and the varying content is
 * computed from the counters with no random source, so the order of the calls decides what each
 * row holds. The first failing insert ends the run.
 */
#include "LargeBankGenerator.h"

#include "RecordedStatement.h"
#include "StoreTransaction.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Type of each group in turn; 3, 4 and 7 make groups of three questions.
const int kTypeCycle[] = {1, 1, 1, 2, 2, 6, 1, 3, 11, 10, 2, 4, 12, 1, 7, 14, 6, 16};
const int kGroupSize = 3;
const int kChaptersPerSubject = 10;
// A ceiling: the number of sections is rounded up from it, so no section receives more.
const int kQuestionsPerSection = 200;

const char* const kSubjects[] = {"生理学", "内科学"};
const char* const kLetters[] = {"A", "B", "C", "D", "E"};

// For these types writeGroup() puts kGroupSize questions under one list row; any other type gets a
// single question per row.
bool isGroupType(int type)
{
    return type == 3 || type == 4 || type == 7;
}

// Types 10, 12, 14 and 16 are left out: writeGroup() gives them a text answer and no option rows.
bool hasOptions(int type)
{
    return type == 1 || type == 2 || type == 3 || type == 4 || type == 6 || type == 7 || type == 11;
}

} // namespace

LargeBankGenerator::LargeBankGenerator(SqliteClass& store, int questions)
    : m_store(store),
      m_questions(std::max(1, questions))
{
}

bool LargeBankGenerator::fill()
{
    StoreTransaction tx(m_store);
    if (!tx.isActive()) {
        m_error = tx.errorText();
        return false;
    }
    // The writers hand m_error to their statements, so no text is set here. Returning at this
    // point skips commit().
    if (!writeSubjects() || !writeOutline() || !writePapers())
        return false;
    if (tx.commit())
        return true;
    m_error = tx.errorText();
    return false;
}

bool LargeBankGenerator::writeSubjects()
{
    // Both divisions round up. For 10000 questions: 50 sections, spread over 20 chapters, give 2.5
    // and so 3 per chapter, 60 sections in all.
    const int sections = std::max(1, (m_questions + kQuestionsPerSection - 1) / kQuestionsPerSection);
    const int perChapter = std::max(1, int(std::ceil(double(sections) / (2 * kChaptersPerSubject))));
    const QString insertCate = QStringLiteral(
        "insert into tCate (cateId, cateName, faId, ord, choose, cateLevel, memo, verNo, cateCode) "
        "values (?, ?, ?, ?, ?, ?, '', '1', ?)");

    // Runs on from section to section, so small sections do not all begin with the same types.
    int cycle = 0;
    for (int s = 0; s < 2; ++s) {
        const int subjectId = s + 1;
        if (!RecordedStatement(m_store, m_error, insertCate, {subjectId, QString::fromUtf8(kSubjects[s]), 0, subjectId,
                                         QStringLiteral("0"), 1, QStringLiteral("%1").arg(subjectId, 2, 10, QLatin1Char('0'))})
                 .exec())
            return false;
        for (int c = 1; c <= kChaptersPerSubject; ++c) {
            // Ids spell out the path: subject 1, chapter 2 is 102, and its section 3 is 102003.
            // Section ids stay distinct as long as a chapter has at most 1000 sections.
            const int chapterId = subjectId * 100 + c;
            // The first arg() fills both %1 markers with the chapter number; the second puts the
            // subject name into %2.
            if (!RecordedStatement(m_store, m_error, insertCate, {chapterId, QStringLiteral("第%1章 %2第%1章").arg(c).arg(QString::fromUtf8(kSubjects[s])),
                                             subjectId, c, QStringLiteral("0"), 2,
                                             QStringLiteral("%1.%2").arg(subjectId).arg(c)})
                     .exec())
                return false;
            for (int k = 1; k <= perChapter; ++k) {
                const int sectionId = chapterId * 1000 + k;
                if (!RecordedStatement(m_store, m_error, insertCate, {sectionId, QStringLiteral("第%1节 生成小节%2").arg(k).arg(sectionId),
                                                 chapterId, k, QStringLiteral("1"), 3,
                                                 QStringLiteral("%1.%2.%3").arg(subjectId).arg(c).arg(k)})
                         .exec())
                    return false;
                // Spread the questions evenly: each section takes its share.
                const int sectionIndex = (s * kChaptersPerSubject + c - 1) * perChapter + k;
                // A running total, not the section's own share, so rounding never adds up to lost
                // questions. With 10000 questions in 60 sections the targets are 166, 333, 500 and
                // so on, and the last is exactly 10000. The product is taken in 64 bits because it
                // can exceed an int. With very few questions the early targets are 0 and those
                // sections stay empty.
                const int target = int(qint64(m_questions) * sectionIndex / (2 * kChaptersPerSubject * perChapter));
                int ord = 0;
                while (m_written < target) {
                    int type = kTypeCycle[cycle++ % int(sizeof kTypeCycle / sizeof kTypeCycle[0])];
                    // A group of three would overshoot the target when only one or two questions
                    // are left, so a single one of type 1 takes its turn in the cycle.
                    if (isGroupType(type) && target - m_written < kGroupSize)
                        type = 1;
                    if (!writeGroup(sectionId, type, ++ord, false))
                        return false;
                }
            }
        }
    }
    return true;
}

// Writes one list row, then its questions, each followed by its options. The ids are taken from
// the members before each insert, and papers continue the numbering of the bank, so an id used in
// one set of tables does not recur in the other.
bool LargeBankGenerator::writeGroup(int categoryId, int typeId, int ord, bool paper)
{
    const QString listTable = paper ? QStringLiteral("ytCateList") : QStringLiteral("tCateList");
    const QString queTable = paper ? QStringLiteral("ytQue") : QStringLiteral("tQue");
    const QString optTable = paper ? QStringLiteral("ytQueOpt") : QStringLiteral("tQueOpt");
    const int groupId = m_nextGroup++;
    const int size = isGroupType(typeId) ? kGroupSize : 1;
    QString stem;
    // Only types 3 and 4 carry a shared stem; for type 7 the group shares its options instead, and
    // the stem stays empty.
    if (typeId == 3 || typeId == 4)
        stem = QStringLiteral("（共用题干）患者，男，%1岁。生成病例%2，以下%3题共用本题干。")
                   .arg(30 + groupId % 50).arg(groupId).arg(size);

    if (!RecordedStatement(m_store, m_error, QStringLiteral("insert into %1 (cateListId, cateId, queTypeId, publicQueText, ord) "
                                       "values (?, ?, ?, ?, ?)").arg(listTable),
                        {groupId, categoryId, typeId, stem, ord})
             .exec())
        return false;

    for (int q = 0; q < size; ++q) {
        const int queId = m_nextQuestion++;
        // Keeps pace with queId, since both advance once per question. It drives the image
        // markers, answers, deletions and difficulty below.
        ++m_serial;
        QString text = QStringLiteral("生成题目%1：关于第%2组的第%3问，下列说法正确的是").arg(queId).arg(groupId).arg(q + 1);
        // Question 97 gets the first image and question 89 the second; a multiple of both, such as
        // 8633, gets only the first.
        if (m_serial % 97 == 0)
            text += QStringLiteral("[xindiantu1.png]");
        else if (m_serial % 89 == 0)
            text += QStringLiteral("[dongzuodianwei.png]");
        QString answer;
        switch (typeId) {
        case 6:
            answer = QStringLiteral("AC");
            break;
        case 4:
            answer = (m_serial % 2) ? QStringLiteral("ABD") : QStringLiteral("B");
            break;
        case 11:
            answer = (m_serial % 2) ? QStringLiteral("A") : QStringLiteral("B");
            break;
        case 10:
            answer = QStringLiteral("填空答案%1").arg(queId);
            break;
        case 12:
        case 14:
        case 16:
            answer = QStringLiteral("参考答案：要点一；要点二；要点三。");
            break;
        default:
            // Serial 5 gives A, 6 gives B, and 9 gives E, always one of the five options written
            // below.
            answer = QString::fromLatin1(kLetters[m_serial % 5]);
            break;
        }
        // Every 50th question is marked deleted, counted across bank and papers together.
        const QString isDel = (m_serial % 50 == 0) ? QStringLiteral("1") : QStringLiteral("0");
        if (!RecordedStatement(m_store, m_error, QStringLiteral("insert into %1 (queId, cateListId, queText, answer, prompt, IsDel, ord, "
                                           "difficulty, keyPoint) values (?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(queTable),
                            {queId, groupId, text, answer,
                             QStringLiteral("解析%1：本题考查生成知识点，正确答案为%2。").arg(queId).arg(answer),
                             isDel, q + 1, 1 + m_serial % 3, QStringLiteral("知识点%1").arg(groupId % 40)})
                 .exec())
            return false;
        if (!paper)
            ++m_written;   // deleted questions count towards the size too

        if (!hasOptions(typeId))
            continue;
        QStringList texts;
        if (typeId == 11) {
            texts << QStringLiteral("正确") << QStringLiteral("错误");
        } else {
            for (int o = 0; o < 5; ++o) {
                // B1 questions each carry a copy of the group's shared options.
                texts << (typeId == 7 ? QStringLiteral("共用选项%1-%2").arg(groupId).arg(o + 1)
                                      : QStringLiteral("选项%1-%2").arg(queId).arg(o + 1));
            }
        }
        // optId runs on over all questions, while the letter restarts at A for each. kLetters has
        // five entries, so texts must not grow beyond five.
        for (int o = 0; o < texts.size(); ++o) {
            if (!RecordedStatement(m_store, m_error, QStringLiteral("insert into %1 (queId, optId, optName, optText) values (?, ?, ?, ?)")
                                    .arg(optTable),
                                {queId, m_nextOption++, QString::fromLatin1(kLetters[o]), texts.at(o)})
                     .exec())
                return false;
        }
    }
    return true;
}

bool LargeBankGenerator::writeOutline()
{
    const QString insert = QStringLiteral("insert into examOutline (id, title, requirement, content) values (?, ?, ?, ?)");
    for (int s = 1; s <= 2; ++s) {
        // Each level adds two digits to its parent's id: 001, then 00101, then 0010101. Parents
        // are inserted before their children.
        const QString top = QStringLiteral("%1").arg(s, 3, 10, QLatin1Char('0'));
        const QString name = QString::fromUtf8(kSubjects[s - 1]);
        if (!RecordedStatement(m_store, m_error, insert, {top, name, QString(), QStringLiteral("<h3>%1</h3>").arg(name)}).exec())
            return false;
        for (int u = 1; u <= 5; ++u) {
            const QString unit = top + QStringLiteral("%1").arg(u, 2, 10, QLatin1Char('0'));
            if (!RecordedStatement(m_store, m_error, insert, {unit, QStringLiteral("单元%1").arg(u), QString(),
                                         QStringLiteral("<h3>单元%1</h3><p>本单元的概述。</p>").arg(u)})
                     .exec())
                return false;
            for (int e = 1; e <= 4; ++e) {
                const QString entry = unit + QStringLiteral("%1").arg(e, 2, 10, QLatin1Char('0'));
                if (!RecordedStatement(m_store, m_error, insert, {entry, QStringLiteral("细目%1.%2").arg(u).arg(e),
                                             e % 2 ? QStringLiteral("掌握") : QStringLiteral("熟悉"),
                                             QStringLiteral("<h3>细目%1.%2</h3><ul><li>要点</li></ul>").arg(u).arg(e)})
                         .exec())
                    return false;
            }
        }
    }
    return true;
}

// Writes one root and six papers beneath it, two for each of three levels. These questions come on
// top of the requested count, as writeGroup() leaves m_written alone for papers.
bool LargeBankGenerator::writePapers()
{
    const QString insert = QStringLiteral("insert into ytCate (cateId, cateName, faId, ord, H_type) values (?, ?, ?, ?, ?)");
    if (!RecordedStatement(m_store, m_error, insert, {1, QStringLiteral("考前预测卷"), 0, 1, QStringLiteral("0")}).exec())
        return false;
    const int typesOfPaper[] = {1, 2, 3, 4, 6, 7};
    for (int level = 1; level <= 3; ++level) {
        for (int p = 1; p <= 2; ++p) {
            // Gives 111, 112, 121, 122, 131 and 132, clear of the root's id 1.
            const int paperId = 100 + level * 10 + p;
            if (!RecordedStatement(m_store, m_error, insert, {paperId, QStringLiteral("预测卷%1（级别%2）").arg(p).arg(level), 1,
                                         (level - 1) * 2 + p, QString::number(level)})
                     .exec())
                return false;
            int ord = 0;
            for (int type : typesOfPaper) {
                // Each paper gets 30 single questions and six groups of three, 48 questions in
                // all.
                const int groups = isGroupType(type) ? 2 : 10;
                for (int g = 0; g < groups; ++g) {
                    if (!writeGroup(paperId, type, ++ord, true))
                        return false;
                }
            }
        }
    }
    return true;
}
